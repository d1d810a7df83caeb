#pragma once

#include <exception>

// What an error of the server or the client library means to the tool. The
// numbers are MySQL's and MariaDB's (the same for both where both have one);
// they are told apart here and nowhere else, so that the layers above ask
// for a kind, never a number.
enum class ServerError {
    Other,
    SessionLost,               // the server no longer holds the session
    NoAnswer,                  // a port that accepted the connection and never answered
    ReadTimedOut,              // a statement's reply did not come within the read limit
    CommitOutcomeUnknown,      // the reply to COMMIT was lost: the transaction may be written
    LockWaitTimeout,           // another session held a row lock past innodb_lock_wait_timeout
    Deadlock,                  // the server rolled the transaction back to break a deadlock
    AccessDenied,              // wrong user or password
    DatabaseAccessDenied,      // the user may not open the database
    UnknownDatabase,           // no such database
    NoServer,                  // nothing listens at host:port
    UnknownHost,               // the host name does not resolve
    SecureTransportRequired,   // the server takes only connections with TLS
    TlsFailed,                 // the TLS handshake or the server's certificate failed
    TlsNotOffered,             // TLS was demanded and the server offers none
    RsaKeyUnavailable,         // the password exchange needed the server's RSA key and did not get it
    BinlogStatementFormat,     // a statement-format binary log refuses the write at READ COMMITTED
    RoutineDenied,             // no EXECUTE on a stored function (getId)
    TableDenied,               // no INSERT (or SELECT) on a table
    UserConnectionsExhausted,  // the login already holds every session max_user_connections allows
};

// The kind of a server or client-library error number.
ServerError ServerErrorOfNumber(int number);

// The kind of any error: Other for one that is not a server's or the
// client library's.
ServerError ServerErrorOf(const std::exception &error);

// A session that cannot carry another statement: lost, or cut because it did
// not answer.
bool EndsSession(ServerError kind);
