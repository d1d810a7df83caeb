#pragma once

#include <QString>

// Sessions on several threads at once. The client library's process-wide
// set-up must not run on two threads at once: PrepareClientThreads runs it
// once, before any worker starts, and keeps the library loaded. Each worker
// then holds a ClientThread for as long as it uses sessions, for the
// library's state of that thread. Each thread keeps to its own connections.
//
// Raises the load errors of the library at libraryLocation, and the error of
// a set-up that fails.
void PrepareClientThreads(const QString &libraryLocation);

class ClientThread {
public:
    ClientThread();   // nothing before PrepareClientThreads
    ~ClientThread();  // the library's state of this thread is freed
    ClientThread(const ClientThread &) = delete;
    ClientThread &operator=(const ClientThread &) = delete;

private:
    bool started_ = false;
};
