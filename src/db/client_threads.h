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

// A program's exit status, returned from main. An attempt still under way
// then (a port that never answers, a slow TLS handshake, a second session no
// longer needed) may be inside the client library (its TLS) while the exit
// tears the library down, which would crash the program at its very end: the
// process then ends at once, with that status, without the exit-time
// clean-up of the libraries (what it wrote is closed and flushed already).
int ExitStatusAfterConnectAttempts(int status);

class ClientThread {
public:
    ClientThread();   // nothing before PrepareClientThreads
    ~ClientThread();  // the library's state of this thread is freed
    ClientThread(const ClientThread &) = delete;
    ClientThread &operator=(const ClientThread &) = delete;

private:
    bool started_ = false;
};
