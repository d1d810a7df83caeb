#include "db/connection.h"

#include <QFile>
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "db/client_threads.h"
#include "db/errors.h"
#include "db/internal/client_library.h"
#include "db/internal/query_channel.h"
#include "db/internal/read_deadline.h"
#include "db/internal/session.h"
#include "db/internal/statement_wait.h"
#include "db/local_text.h"
#include "db/query.h"

struct TZConnection::Impl final : QueryChannel {
    explicit Impl(TZConnection &connection) : owner(connection) {}

    TZConnection &owner;
    // Outlives the session made with it, and an attempt to connect that was
    // given up and is still under way.
    std::shared_ptr<ClientLibrary> library;
    std::unique_ptr<Session> session;
    SessionLogin login;  // the open session's, for a second session that stops its statement
    bool autoCommit = true;
    int level = 0;
    std::vector<BoundQuery *> queries;
    ReadDeadline readDeadline;

    // What Commit and Rollback share: the misuse checks, and an inner level
    // that only counts down. True when the outermost transaction is to end.
    bool EndsOutermostTransaction();

    void Bind(BoundQuery *query) override { queries.push_back(query); }
    void Unbind(BoundQuery *query) override { std::erase(queries, query); }
    Session &ActiveSession() override {
        owner.Connect();
        return *session;
    }
    void Run(const std::function<void()> &reply) override;
    void Failed(const EZSQLException &error) override {
        if (EndsSession(error.Kind()) && level == 0 && autoCommit) owner.Disconnect();
    }
};

namespace {

void RaiseIfNotConnected(const Session *session) {
    if (!session) throw EZDatabaseError("Connection is not opened yet");
}

// Tells the server to stop what a session runs, from a second, short-lived
// session with the same login. False when that could not be done.
bool KillQuery(const ClientApi &api, const SessionLogin &login, unsigned long threadId) {
    try {
        const std::unique_ptr<Session> killer = Session::Open(api, login);
        killer->Execute("KILL QUERY " + QByteArray::number(static_cast<qulonglong>(threadId)));
        return true;
    } catch (const Exception &) {
        return false;
    }
}

// Opens a session on a thread of its own while the calling thread calls
// keepWaiting about every 20 ms. When that returns false the attempt is left
// to its thread, which closes whatever it opens (the connect time-out bounds
// it), and EZStatementCancelled is raised at once: a connection cannot be
// stopped half-way from outside, and the window must not wait for it.
std::unique_ptr<Session> OpenWhileWaiting(const std::shared_ptr<ClientLibrary> &library,
                                          const SessionLogin &login,
                                          const std::function<bool()> &keepWaiting) {
    struct Attempt {
        std::mutex mutex;
        std::condition_variable ended;
        bool done = false;
        bool abandoned = false;
        std::unique_ptr<Session> session;
        std::exception_ptr failure;
    };
    const auto attempt = std::make_shared<Attempt>();
    ConnectAttemptStarted();
    std::thread worker([attempt, library, login] {
        // Ended last, once the session (if any) and the thread's state are gone.
        struct Ends {
            ~Ends() { ConnectAttemptEnded(); }
        } const ends;
        const ClientThread clientThread;
        std::unique_ptr<Session> session;
        std::exception_ptr failure;
        try {
            session = Session::Open(library->Api(), login);
        } catch (...) {
            failure = std::current_exception();
        }
        const std::lock_guard lock(attempt->mutex);
        if (attempt->abandoned) return;  // the session, if any, closes here
        attempt->session = std::move(session);
        attempt->failure = failure;
        attempt->done = true;
        attempt->ended.notify_one();
    });

    const auto abandon = [&] {
        worker.detach();
        const std::lock_guard lock(attempt->mutex);
        attempt->abandoned = true;
        return std::move(attempt->session);  // closed here when it just arrived
    };
    for (;;) {
        {
            std::unique_lock lock(attempt->mutex);
            if (attempt->ended.wait_for(lock, std::chrono::milliseconds(20), [&] { return attempt->done; }))
                break;
        }
        bool keep = false;
        try {
            keep = keepWaiting();
        } catch (...) {
            abandon();
            throw;
        }
        if (!keep) {
            abandon();
            throw EZStatementCancelled();
        }
    }
    // It has handed its outcome over and only ends now: joined, so that no
    // thread of a finished connect outlives it.
    worker.join();
    if (attempt->failure) std::rethrow_exception(attempt->failure);
    return std::move(attempt->session);
}

}  // namespace

bool TZConnection::Impl::EndsOutermostTransaction() {
    RaiseIfNotConnected(session.get());
    if (autoCommit) throw EZDatabaseError("Invalid operation in AutoCommit mode");
    if (level >= 2) {
        --level;
        return false;
    }
    return true;
}

TZConnection::TZConnection() : d(std::make_unique<Impl>(*this)) {
    ConnectionSettings().ApplyTo(*this);
}

TZConnection::~TZConnection() {
    Disconnect();
    for (BoundQuery *query : d->queries) query->ConnectionGone();
}

void TZConnection::Connect() {
    if (d->session) return;
    const QString path = ClientLibraryPath(LibraryLocation);
    if (d->library && d->library->Path() != path) d->library.reset();
    if (!d->library) d->library = ClientLibrary::Load(LibraryLocation);

    SessionLogin login;
    login.host = LocalBytes(HostName);
    login.password = LocalBytes(Password);
    login.user = User;
    login.database = Database;
    login.port = static_cast<unsigned>(Port == 0 ? kDefaultPort : Port);
    login.requireTls = RequireTls || !TlsCaFile.isEmpty();
    login.tlsCaFile = QFile::encodeName(TlsCaFile);
    d->session = WhileStatementRuns ? OpenWhileWaiting(d->library, login, WhileStatementRuns)
                                    : Session::Open(d->library->Api(), login);
    d->login = std::move(login);
}

void TZConnection::Disconnect() {
    if (!d->session) return;
    for (BoundQuery *query : d->queries) query->SessionEnded();
    d->session.reset();
    // The server discarded whatever transaction was open with the session.
    d->level = 0;
    d->autoCommit = true;
}

bool TZConnection::Connected() const {
    return d->session != nullptr;
}

QueryChannel &TZConnection::Queries() {
    return *d;
}

void TZConnection::Impl::Run(const std::function<void()> &reply) {
    Session &open = *session;
    const int limit = owner.ReadLimitSeconds;
    const std::function<void()> roundTrip = limit <= 0 ? reply : std::function<void()>([&, limit] {
        if (readDeadline.Run(std::chrono::seconds(limit), reply, [&open] { open.ShutdownSocket(); }))
            throw EZSQLException(
                QStringLiteral("SQL Error: No reply from the server within %1 s").arg(limit).toStdString(), 0,
                ServerError::ReadTimedOut);
    });
    if (!owner.WhileStatementRuns) {
        roundTrip();
        return;
    }
    const unsigned long threadId = open.ThreadId();
    bool killed = false;
    const auto kill = [&] {
        killed = true;
        // Should the server not take the order, the session's socket is
        // closed under the statement, so that the wait ends all the same.
        if (!KillQuery(library->Api(), login, threadId)) open.ShutdownSocket();
    };
    try {
        if (!RunWhileWaiting(roundTrip, owner.WhileStatementRuns, kill)) return;
    } catch (...) {
        if (killed) owner.Disconnect();
        throw;
    }
    // The statement may have ended just before the order reached the
    // server; a fresh session is sure to carry nothing of it.
    owner.Disconnect();
    throw EZStatementCancelled();
}

void TZConnection::StartTransaction() {
    if (!d->autoCommit && d->level == 0) throw EZDatabaseError("Invalid operation in non AutoCommit mode");
    if (d->level > 0) {
        ++d->level;
        return;
    }
    RaiseIfNotConnected(d->session.get());
    d->autoCommit = false;
    if (!d->session->SetAutoCommit(false)) {
        // Nothing was started: the session is still in autocommit mode.
        d->autoCommit = true;
        throw d->session->LastError();
    }
    d->level = 1;
}

void TZConnection::Commit() {
    if (!d->EndsOutermostTransaction()) return;
    if (!d->session->Commit()) {
        const EZSQLException error = d->session->LastError();
        // The COMMIT may have reached the server before its reply was lost:
        // the transaction may be written, and only a fresh look tells.
        if (EndsSession(error.Kind()))
            throw EZSQLException(error.Message(), error.ErrorCode(), ServerError::CommitOutcomeUnknown);
        throw error;
    }
    d->level = 0;
    d->autoCommit = true;
    // The transaction is committed: reporting a failure now would have the
    // caller write it again. A session that could not be put back into
    // autocommit mode would hold every later statement in a transaction no
    // one ends, so it is dropped; the next statement opens a fresh one.
    if (!d->session->SetAutoCommit(true)) Disconnect();
}

void TZConnection::Rollback() {
    if (!d->EndsOutermostTransaction()) return;
    std::optional<EZSQLException> failure;
    if (!d->session->Rollback()) failure = d->session->LastError();
    d->level = 0;
    d->autoCommit = true;
    if (!d->session->SetAutoCommit(true) && !failure) failure = d->session->LastError();
    if (failure) throw *failure;
}

bool TZConnection::AutoCommit() const {
    return d->autoCommit;
}

int TZConnection::TransactionLevel() const {
    return d->level;
}

QString TZConnection::ClientCharacterSet() const {
    return d->session ? QString::fromLatin1(d->session->Charset().Name()) : QString();
}
