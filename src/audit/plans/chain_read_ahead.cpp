#include "audit/plans/chain_read_ahead.h"

#include <exception>

#include "audit/period_conditions.h"
#include "db/connection.h"
#include "db/errors.h"
#include "db/query.h"

QStringList PeriodReadingsLines(const AuditPeriod &period) {
    QStringList lines{
        QStringLiteral("SELECT idBico, MIN(encerranteFinal) AS Menor, MAX(encerranteFinal) AS Maior"),
        QStringLiteral("FROM vendas")};
    lines << PeriodConditionLines(period) << QStringLiteral("  AND encerranteFinal IS NOT NULL")
          << QStringLiteral("GROUP BY idBico");
    return lines;
}

namespace {

std::vector<NozzleStretch> ReadPeriodReadings(TZConnection &connection, const AuditPeriod &period) {
    std::vector<NozzleStretch> stretches;
    TZQuery query(&connection);
    query.SQL().SetLines(PeriodReadingsLines(period));
    query.Open();
    if (query.Eof()) return stretches;
    const TZField &idBico = query.FieldByName(QStringLiteral("idBico"));
    const TZField &lowest = query.FieldByName(QStringLiteral("Menor"));
    const TZField &highest = query.FieldByName(QStringLiteral("Maior"));
    for (; !query.Eof(); query.Next()) {
        NozzleStretch stretch;
        stretch.idBico = idBico.AsInteger();
        stretch.first.encerranteFinal = lowest.AsCurrency();
        stretch.last.encerranteFinal = highest.AsCurrency();
        stretches.push_back(stretch);
    }
    return stretches;
}

}  // namespace

ChainReadAheadSession::ChainReadAheadSession(const TZConnection &like, const AuditPeriod &period)
    : session_(like, [this, period](TZConnection &connection) {
          read_.indexes = ReadStationIndexes(connection);
          if (read_.indexes.chainIndex) return;
          read_.around =
              ReadAroundInOnePass(connection, read_.indexes, period, ReadPeriodReadings(connection, period));
      }) {}

std::optional<ChainReadAhead> ChainReadAheadSession::Take(const std::function<bool()> &keepWaiting) {
    try {
        session_.Wait(keepWaiting);
    } catch (const EZStatementCancelled &) {
        throw;
    } catch (...) {
        // Refused (too many sessions, say) or failed: the caller reads on
        // its own session, as it would without a second one.
        return std::nullopt;
    }
    return std::move(read_);  // taken once
}
