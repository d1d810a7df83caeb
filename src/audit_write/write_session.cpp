/*
 * Reads three server settings in one query and decides from them whether this session can write.
 * The binary log is judged first, so a refusal leaves the session as it was; after that the
 * sql_mode is rewritten if it needs to be. It has to run on the connection that will later do the
 * inserts, since the mode is set per session.
 */
#include "audit_write/write_session.h"

#include <QStringList>

#include "audit/server_error_hint.h"
#include "db/connection.h"
#include "db/query.h"

namespace {

constexpr char16_t kModeSeparator = u',';
const QString kAnsiQuotes = QStringLiteral("ANSI_QUOTES");

}  // namespace

std::optional<LostFuelingRefusal> PrepareWriteSession(TZConnection &connection) {
    TZQuery probe(&connection);
    probe.SQL().SetText(
        QStringLiteral("SELECT @@SESSION.sql_mode AS sqlMode, @@log_bin AS logBin, @@SESSION.binlog_format "
                       "AS binlogFormat"));
    probe.Open();
    // 1 on some servers, ON on others.
    const QString logBin = probe.FieldByName(QStringLiteral("logBin")).AsString();
    // The format matters only while the log is on: STATEMENT with the log off is no refusal.
    const bool statementLog =
        (logBin == QStringLiteral("1") || logBin.compare(QStringLiteral("ON"), Qt::CaseInsensitive) == 0) &&
        probe.FieldByName(QStringLiteral("binlogFormat"))
                .AsString()
                .compare(QStringLiteral("STATEMENT"), Qt::CaseInsensitive) == 0;
    if (statementLog)
        return LostFuelingRefusal{
            BinlogStatementFormatText(HostPortText(connection.HostName, connection.Port))};

    QStringList modes =
        probe.FieldByName(QStringLiteral("sqlMode")).AsString().split(kModeSeparator, Qt::SkipEmptyParts);
    probe.Close();
    // removeAll returns how many entries it took out; 0 means there is nothing to change and no
    // SET is sent.
    if (modes.removeAll(kAnsiQuotes) == 0) return std::nullopt;
    TZQuery setting(&connection);
    setting.SQL().SetText(QStringLiteral("SET SESSION sql_mode = :mode"));
    setting.ParamByName(QStringLiteral("mode")).AsString(modes.join(kModeSeparator));
    setting.ExecSQL();
    return std::nullopt;
}
