#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <memory>

#include "db/errors.h"
#include "db/internal/client_handles.h"
#include "db/internal/result_set.h"
#include "db/internal/session_charset.h"

// What Connect passes to the client library, already in the bytes it sends.
struct SessionLogin {
    QByteArray host;      // the system's 8-bit code page
    QByteArray password;  // the system's 8-bit code page
    QString user;         // converted to the session's set on the way
    QString database;     // empty: no default database
    unsigned port = 0;
    // TLS is used whenever the server offers it; these make it a condition
    // of the session, and the CA file also has the server's certificate
    // (and its name) verified.
    bool requireTls = false;
    QByteArray tlsCaFile;  // the file system's encoding; empty: not verified
};

// An open server session: a connection handle with a live connection, its
// character set, and the calls the layer makes on it.
class Session {
public:
    // Initialises the library and a handle, connects and sets the isolation
    // level. Raises the load/initialisation errors or the SQL error; a
    // failure leaves nothing open.
    static std::unique_ptr<Session> Open(const ClientApi &api, const SessionLogin &login);

    const SessionCharset &Charset() const { return charset_; }
    // The TLS cipher the session runs with; empty without TLS.
    QByteArray TlsCipher() const;
    // Distinguishes sessions, so that query objects know when theirs ended.
    std::uint64_t Serial() const { return serial_; }

    // Sends one statement; raises "SQL Error: ..." when the server rejects it.
    void Execute(const QByteArray &statement);
    // Fetches and frees every result the last statement produced.
    void DiscardResults();
    // Fetches the rows of the last statement's first result, then discards
    // any further results. Raises "Cannot retrieve Resultset data" when
    // there are no rows to fetch.
    ResultSet FetchResult();

    QByteArray Escape(const QByteArray &bytes) const;

    // The server's id of this session's thread, as KILL takes it.
    unsigned long ThreadId() const;
    // Ends the session's traffic at once, from any thread: a statement
    // blocked in the client library then fails as a lost connection. Only
    // for when the server cannot be told to stop it.
    void ShutdownSocket();

    // The client calls of a transaction; false when the call failed, the
    // error then waiting in LastError().
    bool SetAutoCommit(bool on);
    bool Commit();
    bool Rollback();
    EZSQLException LastError() const;

private:
    Session(const ClientApi &api, ConnectionHandle handle, SessionCharset charset);
    // One attempt over one way to the server; none when the local socket
    // leads to another server than the port's.
    static std::unique_ptr<Session> OpenOver(const ClientApi &api, const SessionLogin &login,
                                             mysql_protocol_type protocol);
    [[noreturn]] void RaiseLastError() const { throw LastError(); }
    ResultHandle StoreResult();  // the last statement's next result, or none
    void DrainFurtherResults();

    const ClientApi &api_;
    ConnectionHandle handle_;
    SessionCharset charset_;
    std::uint64_t serial_;
};
