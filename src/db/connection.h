#pragma once

#include <QString>
#include <QStringList>
#include <memory>

class TZQuery;
class Session;
class EZSQLException;

// The server port used where none is given.
inline constexpr int kDefaultPort = 3306;

enum class TZControlsCodePage { cCP_UTF16 };
enum class TZTransactIsolationLevel { tiReadCommitted };

// The one connection to the station database. Settings take effect at the
// next Connect(); the open session keeps those it was opened with.
class TZConnection {
public:
    TZConnection();
    ~TZConnection();  // disconnects
    TZConnection(const TZConnection &) = delete;
    TZConnection &operator=(const TZConnection &) = delete;

    // Settings, with their values at creation.
    QString Protocol = QStringLiteral("mysql-5");
    QString HostName = QStringLiteral("localhost");
    int Port = kDefaultPort;  // 0 stands for kDefaultPort
    QString Database = QStringLiteral("zaroviru3");
    QString Catalog = QStringLiteral("zaroviru3");  // stored only
    QString User = QStringLiteral("root");
    QString Password;         // the configured default password (build setting)
    QString LibraryLocation;  // the one client library file that is loaded
    QStringList Properties = {QStringLiteral("compress=yes"), QStringLiteral("AutoEncodeStrings=ON"),
                              QStringLiteral("controls_cp=CP_UTF16")};
    // Fixed: text crosses the layer as UTF-16, and every new session is
    // switched to READ COMMITTED.
    const TZControlsCodePage ControlsCodePage = TZControlsCodePage::cCP_UTF16;
    const TZTransactIsolationLevel TransactIsolationLevel = TZTransactIsolationLevel::tiReadCommitted;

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

private:
    friend class TZQuery;
    // The open session, connecting first when there is none.
    Session &ActiveSession();
    // Called with every error a statement of a query raised. A session the
    // client library reports lost is closed when no transaction is open, so
    // that the next command connects anew; inside a transaction it stays, so
    // that nothing after the failure runs on a fresh session by mistake.
    void StatementFailed(const EZSQLException &error);
    void Attach(TZQuery *query);
    void Detach(TZQuery *query);

    struct Impl;
    std::unique_ptr<Impl> d;
};
