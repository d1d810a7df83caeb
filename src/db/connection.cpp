#include "db/connection.h"

#include <algorithm>
#include <vector>

#include "db/errors.h"
#include "db/internal/client_library.h"
#include "db/internal/session.h"
#include "db/internal/statement_wait.h"
#include "db/local_text.h"
#include "db/query.h"

struct TZConnection::Impl {
    std::unique_ptr<ClientLibrary> library;  // outlives the session made with it
    std::unique_ptr<Session> session;
    SessionLogin login;  // the open session's, for a second session that stops its statement
    bool autoCommit = true;
    int level = 0;
    std::vector<TZQuery *> queries;

    // What Commit and Rollback share: the misuse checks, and an inner level
    // that only counts down. True when the outermost transaction is to end.
    bool EndsOutermostTransaction();
};

namespace {

// The client library's numbers for a session the server no longer holds.
constexpr int kServerGoneError = 2006;
constexpr int kServerLost = 2013;

bool SessionLost(const EZSQLException &error) {
    return error.ErrorCode() == kServerGoneError || error.ErrorCode() == kServerLost;
}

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

TZConnection::TZConnection() : d(std::make_unique<Impl>()) {
    ConnectionSettings().ApplyTo(*this);
}

TZConnection::~TZConnection() {
    Disconnect();
    for (TZQuery *query : d->queries) query->connection_ = nullptr;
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
    d->session = Session::Open(d->library->Api(), login);
    d->login = std::move(login);
}

void TZConnection::Disconnect() {
    if (!d->session) return;
    for (TZQuery *query : d->queries) query->SessionEnded();
    d->session.reset();
    // The server discarded whatever transaction was open with the session.
    d->level = 0;
    d->autoCommit = true;
}

bool TZConnection::Connected() const {
    return d->session != nullptr;
}

Session &TZConnection::ActiveSession() {
    Connect();
    return *d->session;
}

void TZConnection::StatementFailed(const EZSQLException &error) {
    if (SessionLost(error) && d->level == 0 && d->autoCommit) Disconnect();
}

void TZConnection::RunStatement(const std::function<void()> &roundTrip) {
    if (!WhileStatementRuns) {
        roundTrip();
        return;
    }
    Session &session = *d->session;
    const unsigned long threadId = session.ThreadId();
    bool killed = false;
    const auto kill = [&] {
        killed = true;
        // Should the server not take the order, the session's socket is
        // closed under the statement, so that the wait ends all the same.
        if (!KillQuery(d->library->Api(), d->login, threadId)) session.ShutdownSocket();
    };
    try {
        if (!RunWhileWaiting(roundTrip, WhileStatementRuns, kill)) return;
    } catch (...) {
        if (killed) Disconnect();
        throw;
    }
    // The statement may have ended just before the order reached the
    // server; a fresh session is sure to carry nothing of it.
    Disconnect();
    throw EZStatementCancelled();
}

void TZConnection::Attach(TZQuery *query) {
    d->queries.push_back(query);
}

void TZConnection::Detach(TZQuery *query) {
    std::erase(d->queries, query);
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
    if (!d->session->Commit()) throw d->session->LastError();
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
