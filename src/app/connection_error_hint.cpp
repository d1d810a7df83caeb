/*
 * Turns the exception of a failed connection into advice for the operator. The error's number
 * picks the sentence, and the settings passed in fill the names it quotes, so they must be those
 * of the attempt that failed. The result is empty for an exception of another type or a number
 * without a case, and the caller must be ready for that.
 */
#include "app/connection_error_hint.h"

#include "db/errors.h"

namespace {

// The server's and the client library's numbers for these causes.
enum ErrorNumber {
    kDatabaseAccessDenied = 1044,  // ER_DBACCESS_DENIED_ERROR
    kAccessDenied = 1045,          // ER_ACCESS_DENIED_ERROR
    kUnknownDatabase = 1049,       // ER_BAD_DB_ERROR
    kUserConnections = 1226,       // ER_TOO_MANY_USER_CONNECTIONS (max_user_connections)
    // Another refused login, answered with the same sentence as 1045.
    kAccessDeniedNoPassword = 1698,
    kCannotConnect = 2002,     // CR_CONNECTION_ERROR (also a refused TCP port)
    kHostNotAnswering = 2003,  // CR_CONN_HOST_ERROR
    kUnknownHost = 2005,       // CR_UNKNOWN_HOST
    kServerGone = 2006,        // CR_SERVER_GONE_ERROR
    kServerLost = 2013,        // CR_SERVER_LOST
};

}  // namespace

QString ConnectionErrorHint(const std::exception &error, const ConnectionSettings &settings) {
    const auto *sql = dynamic_cast<const EZSQLException *>(&error);
    // The pointer cast gives null, not a throw, for other exception types; they have no number to
    // switch on.
    if (!sql) return {};
    const QString host = settings.hostName;
    // A port of zero or less is shown as the default one; port 3307 on host srv reads srv:3307.
    const QString hostPort =
        QStringLiteral("%1:%2").arg(host).arg(settings.port > 0 ? settings.port : kDefaultPort);
    switch (sql->ErrorCode()) {
        case kAccessDenied:
        case kAccessDeniedNoPassword:
            // One arg call with both strings fills the places in a single pass: a user typed as
            // a%1 is quoted unchanged, which chained calls would not ensure.
            return QStringLiteral(
                       "O servidor em %1 recusou o usuário \u201C%2\u201D com essa senha: confira User e "
                       "Password.")
                .arg(hostPort, settings.user);
        case kDatabaseAccessDenied:
            return QStringLiteral(
                       "O usuário \u201C%1\u201D não pode abrir o banco \u201C%2\u201D em %3: confira "
                       "o nome em Data Base (ou os direitos desse usuário no servidor).")
                .arg(settings.user, settings.database, hostPort);
        case kUnknownDatabase:
            return QStringLiteral(
                       "O banco \u201C%1\u201D não existe no servidor em %2: confira o nome em Data "
                       "Base.")
                .arg(settings.database, hostPort);
        // No box is wrong here, so the advice is to wait or change user.
        case kUserConnections:
            return QStringLiteral(
                       "O servidor em %1 limita as conexões do usuário \u201C%2\u201D, e ele já tem todas "
                       "abertas: uma instrução cancelada (Cancelar) segue no servidor, na conexão dela, até "
                       "terminar. Espere um pouco e tente de novo, ou use um usuário com mais conexões.")
                .arg(hostPort, settings.user);
        case kCannotConnect:
        case kHostNotAnswering:
            return QStringLiteral(
                       "Nenhum servidor MySQL ou MariaDB respondeu em %1: confira Host Name e Port e "
                       "se o servidor está ligado.")
                .arg(hostPort);
        // The name lookup fails before the port matters, so only the host is quoted.
        case kUnknownHost:
            return QStringLiteral(
                       "O computador \u201C%1\u201D não foi encontrado na rede: confira Host Name.")
                .arg(host);
        case kServerGone:
        case kServerLost:
            return QStringLiteral(
                       "A conexão com o servidor em %1 caiu: confira a rede e o servidor e tente de "
                       "novo.")
                .arg(hostPort);
        default:
            return {};
    }
}
