/*
 * Turns a failed server call into advice for the operator, in Portuguese. ServerErrorOf sorts the
 * exception into a kind, and a switch picks the sentence for it, filled with the host, user or
 * database from the settings. A kind without advice gives an empty text. Some sentences also say
 * whether anything was saved, so they must stay true to how a write ends.
 */
#include "audit/server_error_hint.h"

#include "db/connection.h"
#include "db/server_error.h"

namespace {

// The quotes set a name off from the sentence, so that an empty user or database still shows as a
// pair of quotes.
QString Quoted(const QString &text) {
    return QStringLiteral("\u201C%1\u201D").arg(text);
}

}  // namespace

QString HostPortText(const QString &hostName, int port) {
    // A port of 0 or less shows as the default: host "posto" with port 3307 gives "posto:3307",
    // with port 0 "posto:" and kDefaultPort.
    return QStringLiteral("%1:%2").arg(hostName).arg(port > 0 ? port : kDefaultPort);
}

QString ServerErrorHint(const std::exception &error, const ConnectionSettings &settings) {
    const QString hostPort = HostPortText(settings.hostName, settings.port);
    // The password stays out of every text; only host, port, user and database are read from the
    // settings.
    const QString user = Quoted(settings.user);
    const QString database = Quoted(settings.database);
    switch (ServerErrorOf(error)) {
        case ServerError::AccessDenied:
            return QStringLiteral(
                       "O servidor em %1 recusou o usuário %2 com essa senha: confira User e Password.")
                .arg(hostPort, user);
        case ServerError::DatabaseAccessDenied:
            // One arg call fills all three markers at once, so a user name that itself holds "%2"
            // is not filled in with the next value.
            return QStringLiteral(
                       "O usuário %1 não pode abrir o banco %2 em %3: confira o nome em Data Base (ou os "
                       "direitos desse usuário no servidor).")
                .arg(user, database, hostPort);
        case ServerError::UnknownDatabase:
            return QStringLiteral("O banco %1 não existe no servidor em %2: confira o nome em Data Base.")
                .arg(database, hostPort);
        case ServerError::NoServer:
            return QStringLiteral(
                       "Nenhum servidor MySQL ou MariaDB respondeu em %1: confira Host Name e Port e se o "
                       "servidor está ligado.")
                .arg(hostPort);
        // Unlike NoServer, something did accept the connection here, for example another program
        // listening on a mistyped port, so the text names the seconds waited for an answer.
        case ServerError::NoAnswer:
            return QStringLiteral(
                       "Algo em %1 aceitou a conexão mas não respondeu como um servidor MySQL ou MariaDB em "
                       "%2 "
                       "s: confira Host Name e Port e se o servidor está ligado.")
                .arg(hostPort)
                .arg(kConnectTimeoutSeconds);
        // Only the host name is shown, without the port, because the name itself was not found and
        // the port played no part.
        case ServerError::UnknownHost:
            return QStringLiteral("O computador %1 não foi encontrado na rede: confira Host Name.")
                .arg(Quoted(settings.hostName));
        case ServerError::SessionLost:
            return QStringLiteral(
                       "A conexão com o servidor em %1 caiu: confira a rede e o servidor e tente de novo.")
                .arg(hostPort);
        case ServerError::ReadTimedOut:
            return QStringLiteral(
                       "O servidor em %1 não respondeu em %2 s e a conexão foi encerrada: confira a rede e o "
                       "servidor e tente de novo.")
                .arg(hostPort)
                .arg(kReadTimeoutSeconds);
        // The server may have committed before the connection dropped, so this text must not
        // promise that nothing was saved. Repeating the write at once could record the sale twice;
        // the operator is sent to the next analysis instead, which shows whether the gap is still
        // there.
        case ServerError::CommitOutcomeUnknown:
            return QStringLiteral(
                       "A conexão com o servidor em %1 caiu durante a confirmação (COMMIT): a venda pode ter "
                       "sido gravada. A próxima análise mostra se foi: se a falha não estiver mais na lista, "
                       "a venda está gravada.")
                .arg(hostPort);
        case ServerError::LockWaitTimeout:
            return QStringLiteral(
                       "Outra conexão ao servidor em %1 prende os mesmos registros por mais tempo do que a "
                       "espera permite. Nada foi gravado: tente de novo em instantes.")
                .arg(hostPort);
        // The server rolls back the whole transaction of a deadlock's victim, which is why the
        // text can say that nothing was saved.
        case ServerError::Deadlock:
            return QStringLiteral(
                       "O servidor em %1 desfez a gravação para resolver um impasse (deadlock) com outra "
                       "conexão. Nada foi gravado: tente de novo.")
                .arg(hostPort);
        case ServerError::SecureTransportRequired:
            return QStringLiteral(
                       "O servidor em %1 só aceita conexões com TLS (require_secure_transport) e não "
                       "ofereceu "
                       "TLS a esta conexão: configure os certificados TLS no servidor.")
                .arg(hostPort);
        case ServerError::TlsFailed:
            return QStringLiteral(
                       "A conexão TLS com o servidor em %1 falhou: o certificado do servidor não foi "
                       "verificado "
                       "ou o TLS não pôde ser negociado. Confira o arquivo da autoridade certificadora (CA) "
                       "e "
                       "o nome em Host Name, que deve ser o do certificado.")
                .arg(hostPort);
        case ServerError::TlsNotOffered:
            return QStringLiteral(
                       "O servidor em %1 não oferece TLS, e a lista de postos exige TLS para este posto: "
                       "habilite o TLS no servidor ou retire a exigência.")
                .arg(hostPort);
        case ServerError::RsaKeyUnavailable:
            return QStringLiteral(
                       "O servidor em %1 pediu a senha cifrada com a chave pública RSA dele "
                       "(caching_sha2_password) "
                       "e a chave não chegou: tente de novo; se persistir, habilite o TLS no servidor.")
                .arg(hostPort);
        case ServerError::BinlogStatementFormat:
            return BinlogStatementFormatText(hostPort);
        case ServerError::RoutineDenied:
            return QStringLiteral(
                       "O usuário %1 não tem o direito EXECUTE na função getId do banco %2 em %3: peça esse "
                       "direito ao administrador do servidor. Nada foi gravado.")
                .arg(user, database, hostPort);
        // The word "acima" points at the server's own message, so this hint has to be shown below
        // it.
        case ServerError::TableDenied:
            return QStringLiteral(
                       "O usuário %1 não tem no banco %2 em %3 o direito que o servidor cita acima (para "
                       "gravar, "
                       "INSERT em vendas e itens_vendas e, no MySQL, UPDATE em vendas): peça esse direito ao "
                       "administrador do servidor. "
                       "Nada "
                       "foi gravado.")
                .arg(user, database, hostPort);
        // A cancelled statement goes on running on its own connection, which counts against the
        // user's limit until it ends; hence the advice to wait.
        case ServerError::UserConnectionsExhausted:
            return QStringLiteral(
                       "O servidor em %1 limita as conexões do usuário %2, e ele já tem todas abertas: uma "
                       "instrução cancelada (Cancelar) segue no servidor, na conexão dela, até terminar. "
                       "Espere "
                       "um pouco e tente de novo, ou use um usuário com mais conexões.")
                .arg(hostPort, user);
        // With no default label, a compiler that checks enum switches can warn when a new kind has
        // no case here.
        case ServerError::Other:
            break;
    }
    return {};
}

// Takes host and port already joined, as HostPortText gives them, and needs no exception, so the
// text can also be shown without one.
QString BinlogStatementFormatText(const QString &hostPort) {
    return QStringLiteral(
               "O servidor em %1 grava o log binário no formato STATEMENT, que não aceita gravar em vendas "
               "com "
               "o isolamento READ COMMITTED: peça ao administrador para pôr binlog_format=ROW (ou MIXED) na "
               "configuração do servidor. Nada foi gravado.")
        .arg(hostPort);
}
