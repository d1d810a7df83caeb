#pragma once

#include <QString>
#include <functional>
#include <memory>

#include "db/connection_settings.h"

class QueryChannel;

// A connection to the station database. Settings take effect at the
// next Connect(); the open session keeps those it was opened with. Every
// session asks for the compressed protocol, takes text as UTF-16 to and from
// its character set, and runs at READ COMMITTED.
class TZConnection {
public:
    TZConnection();
    ~TZConnection();  // disconnects
    TZConnection(const TZConnection &) = delete;
    TZConnection &operator=(const TZConnection &) = delete;

    // Settings; a new connection holds the defaults of ConnectionSettings.
    QString HostName;
    int Port = 0;  // 0 stands for kDefaultPort
    QString Database;
    QString User;
    QString Password;
    QString LibraryLocation;  // the one client library file that is loaded
    // TLS is used whenever the server offers it; RequireTls makes it a
    // condition, and a CA file has the server's certificate verified too.
    bool RequireTls = false;
    QString TlsCaFile;
    // How long a statement waits for the server's reply before its session
    // is cut (ServerError::ReadTimedOut); 0 for none, for an analysis's own
    // long work, which the operator can cancel.
    int ReadLimitSeconds = kReadTimeoutSeconds;

    // While set, each statement's round trip (the server's work and the
    // transfer of its rows) runs on a helper thread, and the calling thread
    // calls this about every 20 ms until the server has answered, so that a
    // window can keep painting. Returning false cancels the statement: the
    // server is told to stop it (KILL QUERY from a second, short-lived
    // session with the same settings), the session is closed and the
    // statement raises EZStatementCancelled. Unset, a statement blocks.
    // Connect waits the same way; cancelled, the attempt is left to end by
    // itself (within the connect time-out) and Connect raises
    // EZStatementCancelled at once.
    std::function<bool()> WhileStatementRuns;

    void Connect();     // does nothing when connected
    void Disconnect();  // does nothing when disconnected; closes the bound queries
    bool Connected() const;

    // Transactions nest by level; only the outermost reaches the server.
    void StartTransaction();
    void Commit();
    void Rollback();
    bool AutoCommit() const;
    int TransactionLevel() const;

    // The session's character set name as the client library reported it
    // (empty while disconnected).
    QString ClientCharacterSet() const;

    // How the layer's query objects reach the session
    // (db/internal/query_channel.h); nothing above the layer can use it.
    QueryChannel &Queries();

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};
