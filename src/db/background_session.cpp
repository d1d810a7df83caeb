#include "db/background_session.h"

#include <chrono>

#include "db/client_threads.h"
#include "db/connection.h"
#include "db/errors.h"

namespace {

// As often as a statement's own wait asks (TZConnection::WhileStatementRuns).
constexpr std::chrono::milliseconds kWaitSlice(20);

}  // namespace

TZBackgroundSession::TZBackgroundSession(const TZConnection &like, std::function<void(TZConnection &)> work) {
    const Login login{like.HostName, like.Database,        like.User,
                      like.Password, like.LibraryLocation, like.Port};
    thread_ = std::thread([this, login, work = std::move(work)] { Run(login, work); });
}

TZBackgroundSession::~TZBackgroundSession() {
    Stop();
}

void TZBackgroundSession::Run(const Login &login, const std::function<void(TZConnection &)> &work) {
    std::exception_ptr failure;
    try {
        const ClientThread clientThread;
        TZConnection connection;
        connection.HostName = login.hostName;
        connection.Database = login.database;
        connection.User = login.user;
        connection.Password = login.password;
        connection.LibraryLocation = login.libraryLocation;
        connection.Port = login.port;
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
        failure = std::current_exception();
    }
    const std::lock_guard lock(mutex_);
    failure_ = failure;
    done_ = true;
    ended_.notify_all();
}

void TZBackgroundSession::Wait(const std::function<bool()> &keepWaiting) {
    for (;;) {
        {
            std::unique_lock lock(mutex_);
            if (ended_.wait_for(lock, kWaitSlice, [this] { return done_; })) break;
        }
        bool keep = false;
        try {
            keep = !keepWaiting || keepWaiting();
        } catch (...) {
            Stop();
            throw;
        }
        if (!keep) {
            Stop();
            throw EZStatementCancelled();
        }
    }
    if (thread_.joinable()) thread_.join();
    const std::lock_guard lock(mutex_);
    if (failure_) std::rethrow_exception(failure_);
}

void TZBackgroundSession::Stop() {
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    if (thread_.joinable()) thread_.join();
}
