/*
 * Runs work on a second connection in its own thread and passes the stop request one way and the
 * outcome the other. One mutex guards the stop flag, the done flag and the stored failure. Run
 * publishes the outcome, Wait blocks until it is there, and Stop sets the flag and joins.
 */
#include "db/background_session.h"

#include "db/client_threads.h"
#include "db/connection.h"
#include "db/errors.h"
#include "db/internal/statement_wait.h"

TZBackgroundSession::TZBackgroundSession(const TZConnection &like, std::function<void(TZConnection &)> work) {
    // Settings and library path are captured on the calling thread, so the worker never reads
    // `like`.
    thread_ = std::thread([this, settings = ConnectionSettings::Of(like), library = like.LibraryLocation,
                           work = std::move(work)] { Run(settings, library, work); });
}

TZBackgroundSession::~TZBackgroundSession() {
    Stop();
}

void TZBackgroundSession::Run(const ConnectionSettings &settings, const QString &libraryLocation,
                              const std::function<void(TZConnection &)> &work) {
    std::exception_ptr failure;
    try {
        // Declared before the connection so that it is destroyed after it: the session closes
        // while the thread's library state still exists.
        const ClientThread clientThread;
        TZConnection connection;
        settings.ApplyTo(connection);
        connection.LibraryLocation = libraryLocation;
        // Each statement runs while this thread watches for a stop.
        connection.WhileStatementRuns = [this] {
            const std::lock_guard lock(mutex_);
            return !stopping_;
        };
        {
            const std::lock_guard lock(mutex_);
            if (stopping_) throw EZStatementCancelled();
        }
        connection.Connect();
        work(connection);
    } catch (...) {
        // An exception leaving the thread function would terminate the process, so it is kept for
        // Wait to rethrow.
        failure = std::current_exception();
    }
    const std::lock_guard lock(mutex_);
    failure_ = failure;
    done_ = true;
    ended_.notify_all();
}

void TZBackgroundSession::Wait(const std::function<bool()> &keepWaiting) {
    // The wait of a statement, on the end of the work; giving up asks the
    // work to stop, which its statement's own wait then carries out.
    const bool cancelled = RunWhileWaiting(
        [this] {
            std::unique_lock lock(mutex_);
            ended_.wait(lock, [this] { return done_; });
        },
        keepWaiting ? keepWaiting : [] { return true; }, [this] { RequestStop(); });
    Stop();
    // Cancellation takes precedence over whatever error the stopped work left behind.
    if (cancelled) throw EZStatementCancelled();
    const std::lock_guard lock(mutex_);
    if (failure_) std::rethrow_exception(failure_);
}

void TZBackgroundSession::RequestStop() {
    const std::lock_guard lock(mutex_);
    stopping_ = true;
}

void TZBackgroundSession::Stop() {
    RequestStop();
    if (thread_.joinable()) thread_.join();
}
