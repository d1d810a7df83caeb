/*
 * Sorts the error numbers of server and client library into the kinds that callers tell apart. SQL
 * exceptions carry such a kind, which ServerErrorOf reads back, and EndsSession tells from it
 * whether the session is over. An unlisted number becomes Other, which does not count as the end
 * of a session.
 */
#include "db/server_error.h"

#include "db/errors.h"

namespace {

// The numbers, as the servers' and the client library's headers name them.
enum ErrorNumber {
    kTableAccessDenied = 1142,         // ER_TABLEACCESS_DENIED_ERROR
    kColumnAccessDenied = 1143,        // ER_COLUMNACCESS_DENIED_ERROR
    kDatabaseAccessDenied = 1044,      // ER_DBACCESS_DENIED_ERROR
    kAccessDenied = 1045,              // ER_ACCESS_DENIED_ERROR
    kUnknownDatabase = 1049,           // ER_BAD_DB_ERROR
    kLockWaitTimeout = 1205,           // ER_LOCK_WAIT_TIMEOUT
    kDeadlock = 1213,                  // ER_LOCK_DEADLOCK
    kTooManyUserConnections = 1226,    // ER_TOO_MANY_USER_CONNECTIONS (max_user_connections)
    kRoutineAccessDenied = 1370,       // ER_PROCACCESS_DENIED_ERROR
    kBinlogStatementRowEngine = 1665,  // ER_BINLOG_STMT_MODE_AND_ROW_ENGINE
    kAccessDeniedNoPassword = 1698,    // ER_ACCESS_DENIED_NO_PASSWORD_ERROR
    kConnectionKilled = 1927,          // MariaDB's ER_CONNECTION_KILLED
    kSecureTransportRequired = 3159,   // MySQL's ER_SECURE_TRANSPORT_REQUIRED
    kClientInteractionTimeout = 4031,  // MySQL's ER_CLIENT_INTERACTION_TIMEOUT
    // Numbers from 2000 to 2999 are the client library's own, raised on this side of the
    // connection; the others here come from the server.
    kCannotConnect = 2002,             // CR_CONNECTION_ERROR (also a refused TCP port)
    kHostNotAnswering = 2003,          // CR_CONN_HOST_ERROR
    kUnknownHost = 2005,               // CR_UNKNOWN_HOST
    kServerGone = 2006,                // CR_SERVER_GONE_ERROR
    kServerLost = 2013,                // CR_SERVER_LOST
    kTlsConnectionError = 2026,        // CR_SSL_CONNECTION_ERROR
    kAuthPluginError = 2061,           // CR_AUTH_PLUGIN_ERR: the RSA key could not be read
};

}  // namespace

ServerError ServerErrorOfNumber(int number) {
    switch (number) {
        // Two client and two server numbers share one kind, since after each of them the
        // connection can no longer be used.
        case kServerGone:
        case kServerLost:
        case kConnectionKilled:
        case kClientInteractionTimeout:
            return ServerError::SessionLost;
        // Kept apart from a deadlock: by default InnoDB undoes only the waiting statement on a
        // timeout, but the whole transaction on a deadlock.
        case kLockWaitTimeout:
            return ServerError::LockWaitTimeout;
        case kDeadlock:
            return ServerError::Deadlock;
        case kAccessDenied:
        case kAccessDeniedNoPassword:
            return ServerError::AccessDenied;
        case kDatabaseAccessDenied:
            return ServerError::DatabaseAccessDenied;
        case kUnknownDatabase:
            return ServerError::UnknownDatabase;
        case kCannotConnect:
        case kHostNotAnswering:
            return ServerError::NoServer;
        // Here the host name could not be resolved, whereas 2002 and 2003 mean that no connection
        // to a server came about.
        case kUnknownHost:
            return ServerError::UnknownHost;
        case kSecureTransportRequired:
            return ServerError::SecureTransportRequired;
        case kTlsConnectionError:
            return ServerError::TlsFailed;
        case kAuthPluginError:
            return ServerError::RsaKeyUnavailable;
        case kBinlogStatementRowEngine:
            return ServerError::BinlogStatementFormat;
        case kRoutineAccessDenied:
            return ServerError::RoutineDenied;
        case kTableAccessDenied:
        case kColumnAccessDenied:
            return ServerError::TableDenied;
        case kTooManyUserConnections:
            return ServerError::UserConnectionsExhausted;
        default:
            return ServerError::Other;
    }
}

ServerError ServerErrorOf(const std::exception &error) {
    // The pointer form of the cast gives null for other exception types instead of throwing, so
    // any standard exception may be passed.
    const auto *sql = dynamic_cast<const EZSQLException *>(&error);
    return sql ? sql->Kind() : ServerError::Other;
}

// ReadTimedOut and CommitOutcomeUnknown have no number in the mapping above; they arrive only as
// the kind an exception carries. A deadlock or lock wait timeout gives false, as the session
// outlives it.
bool EndsSession(ServerError kind) {
    return kind == ServerError::SessionLost || kind == ServerError::ReadTimedOut ||
           kind == ServerError::CommitOutcomeUnknown;
}
