#pragma once

#include <QString>

class TZConnection;

// The server port used where none is given.
inline constexpr int kDefaultPort = 3306;
// How long a connection waits for the server to answer its opening, and for
// the reply to a statement that is not an analysis's own long work.
inline constexpr int kConnectTimeoutSeconds = 10;
inline constexpr int kReadTimeoutSeconds = 30;

// The login a connection opens its sessions with. A default-made value holds
// the connection's defaults: a new connection starts from them, and the
// window's boxes show them (all but the database, which is the window's own).
struct ConnectionSettings {
    QString hostName = QStringLiteral("localhost");
    QString database = QStringLiteral("zaroviru3");
    int port = kDefaultPort;  // 0 stands for kDefaultPort
    QString user = QStringLiteral("root");
    QString password = ConfiguredDefaultPassword();
    // TLS as a condition of the session, and the CA file that verifies the
    // server's certificate (TLS is used whenever offered all the same).
    bool requireTls = false;
    QString tlsCaFile;

    // The password chosen when the program was built (empty unless set).
    static QString ConfiguredDefaultPassword();

    // Host name, database, port, user, password and TLS. They take effect at the
    // next Connect().
    void ApplyTo(TZConnection &connection) const;
    // The ones a connection holds now (its next session's).
    static ConnectionSettings Of(const TZConnection &connection);
};
