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

// A connection attempt left to its own thread (the wait for it was given
// up) counts from its start to the end of its thread.
void ConnectAttemptStarted();
void ConnectAttemptEnded();

// Held by a program's main: on its way out it waits, up to the connect
// time-out, for the attempts left to their threads, so that none is still
// inside the client library (its TLS, say) while the process tears the
// library down, which would crash the program at its very end.
class LeftConnectAttemptsWait {
public:
    LeftConnectAttemptsWait() = default;
    ~LeftConnectAttemptsWait();
    LeftConnectAttemptsWait(const LeftConnectAttemptsWait &) = delete;
    LeftConnectAttemptsWait &operator=(const LeftConnectAttemptsWait &) = delete;
};

class ClientThread {
public:
    ClientThread();   // nothing before PrepareClientThreads
    ~ClientThread();  // the library's state of this thread is freed
    ClientThread(const ClientThread &) = delete;
    ClientThread &operator=(const ClientThread &) = delete;

private:
    bool started_ = false;
};
