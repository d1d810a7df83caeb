#pragma once

#include <QString>
#include <condition_variable>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>

#include "db/connection_settings.h"

class TZConnection;

// A second session of the same login, working on a thread of its own while
// the caller goes on with its own session: it connects with the caller's
// connection's settings as they are at the start, runs `work` on it and
// disconnects. Stopping it tells the server to stop the statement it runs,
// as a cancelled statement is stopped (TZConnection::WhileStatementRuns),
// and waits for the thread: it never outlives the object.
class TZBackgroundSession {
public:
    TZBackgroundSession(const TZConnection &like, std::function<void(TZConnection &)> work);
    ~TZBackgroundSession();  // Stop()
    TZBackgroundSession(const TZBackgroundSession &) = delete;
    TZBackgroundSession &operator=(const TZBackgroundSession &) = delete;

    // Waits for the work to end, calling keepWaiting about every 20 ms, so
    // that a window can keep painting. Returning false (or raising) stops
    // the work and raises EZStatementCancelled (or what it raised). Then
    // raises what the work raised, if anything.
    void Wait(const std::function<bool()> &keepWaiting);
    void Stop();

private:
    void RequestStop();  // the work's statements see it within 20 ms
    void Run(const ConnectionSettings &settings, const QString &libraryLocation,
             const std::function<void(TZConnection &)> &work);

    std::mutex mutex_;
    std::condition_variable ended_;
    bool done_ = false;
    bool stopping_ = false;
    std::exception_ptr failure_;
    std::thread thread_;
};
