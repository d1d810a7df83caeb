#include "audit/plans/chain_read_ahead.h"

#include <exception>
#include <optional>

#include "audit/chain_order.h"
#include "audit/period_conditions.h"
#include "db/connection.h"
#include "db/errors.h"
#include "db/query.h"
#include "db/read_snapshot.h"

QStringList PeriodIdSpanLines(const AuditPeriod &period) {
    return {QStringLiteral("SELECT COUNT(*) AS Vendas, MIN(idVenda) AS Primeira, MAX(idVenda) AS Ultima"),
            QStringLiteral("FROM vendas"), QStringLiteral("WHERE ") + PeriodDatesCondition(period)};
}

QStringList PeriodReadingsLines(const AuditPeriod &period, const std::optional<PeriodIdSpan> &span) {
    // The open sales count in the tally; MIN and MAX pass them over.
    QStringList lines{
        QStringLiteral("SELECT idBico, MIN(encerranteFinal) AS Menor, MAX(encerranteFinal) AS Maior,"),
        QStringLiteral("  MIN(encerranteInicial) AS MenorInicial,"),
        QStringLiteral("  COUNT(*) AS Vendas, BIT_XOR(idVenda) AS IdsXor, SUM(idVenda) AS IdsSoma,"),
        QStringLiteral("  SUM(encerranteInicial) AS Iniciais, SUM(encerranteFinal) AS Finais,"),
        QStringLiteral("  SUM(idVenda * (encerranteInicial + encerranteFinal)) AS LeiturasPorId"),
        span ? QStringLiteral("FROM vendas FORCE INDEX (PRIMARY)") : QStringLiteral("FROM vendas")};
    lines << PeriodConditionLines(period);
    if (span)
        lines << QStringLiteral("  AND idVenda BETWEEN %1 AND %2")
                     .arg(SqlInteger(span->first), SqlInteger(span->last));
    lines << QStringLiteral("GROUP BY idBico");
    return lines;
}

namespace {

// An integer of any size as the server writes it, into 128 bits.
__int128 WideInteger(const QString &text) {
    __int128 value = 0;
    const bool negative = text.startsWith(u'-');
    for (const QChar digit : QStringView(text).mid(negative ? 1 : 0)) value = value * 10 + digit.digitValue();
    return negative ? -value : value;
}

// An exact sum of readings as the server writes it, in Currency's raw units;
// none where it has places beyond Currency's four.
std::optional<__int128> WideAmount(const QString &text) {
    const qsizetype point = text.indexOf(u'.');
    const QString whole = point < 0 ? text : text.left(point);
    QString places = point < 0 ? QString() : text.mid(point + 1);
    while (places.size() > 4 && places.endsWith(u'0')) places.chop(1);
    if (places.size() > 4) return std::nullopt;
    places = places.leftJustified(4, u'0');
    const bool negative = whole.startsWith(u'-');
    const __int128 units = WideInteger(QStringView(whole).mid(negative ? 1 : 0).toString() + places);
    return negative ? -units : units;
}

// A nozzle's sums of readings into its tally; a NULL sum (no reading at all) is none.
void AddReadingSums(PeriodSalesTally &tally, const TZField &initials, const TZField &finals,
                    const TZField &readingsById) {
    tally.readingsCounted = true;
    const auto sum = [&tally](const TZField &field, __int128 &into) {
        if (field.IsNull()) return;
        const std::optional<__int128> units = WideAmount(field.AsString());
        if (units)
            into = *units;
        else
            tally.readingsCounted = false;
    };
    sum(initials, tally.initialSum);
    sum(finals, tally.finalSum);
    sum(readingsById, tally.readingsById);
}

// Where the ids of the period's sales lie close together, as a station that
// numbers its sales as they are made has them, its readings are one range
// of the primary key, read in order: cheaper than a lookup of each sale the
// date index finds. Nothing where the period has no sale.
struct SpanProbe {
    bool anySale = false;
    std::optional<PeriodIdSpan> span;
};

SpanProbe ProbeIdSpan(TZConnection &connection, const AuditPeriod &period) {
    TZQuery probe(&connection);
    probe.SQL().SetLines(PeriodIdSpanLines(period));
    probe.Open();
    SpanProbe found;
    const std::int64_t sales = probe.FieldByName(QStringLiteral("Vendas")).AsVariant().ToInt64();
    if (sales == 0) return found;
    found.anySale = true;
    const PeriodIdSpan span{probe.FieldByName(QStringLiteral("Primeira")).AsVariant().ToInt64(),
                            probe.FieldByName(QStringLiteral("Ultima")).AsVariant().ToInt64()};
    // A range up to twice the sales costs less than a lookup of each.
    if (static_cast<__int128>(span.last) - span.first < 2 * static_cast<__int128>(sales)) found.span = span;
    return found;
}

std::vector<NozzleStretch> ReadPeriodReadings(TZConnection &connection, const StationIndexes &indexes,
                                              const AuditPeriod &period) {
    std::vector<NozzleStretch> stretches;
    std::optional<PeriodIdSpan> span;
    if (indexes.dateIndex && indexes.primaryKey) {
        const SpanProbe probe = ProbeIdSpan(connection, period);
        if (!probe.anySale) return stretches;
        span = probe.span;
    }
    TZQuery query(&connection);
    query.SQL().SetLines(PeriodReadingsLines(period, span));
    query.Open();
    if (query.Eof()) return stretches;
    const TZField &idBico = query.FieldByName(QStringLiteral("idBico"));
    const TZField &lowest = query.FieldByName(QStringLiteral("Menor"));
    const TZField &highest = query.FieldByName(QStringLiteral("Maior"));
    const TZField &lowestInitial = query.FieldByName(QStringLiteral("MenorInicial"));
    const TZField &sales = query.FieldByName(QStringLiteral("Vendas"));
    const TZField &idBits = query.FieldByName(QStringLiteral("IdsXor"));
    const TZField &idSum = query.FieldByName(QStringLiteral("IdsSoma"));
    const TZField &initials = query.FieldByName(QStringLiteral("Iniciais"));
    const TZField &finals = query.FieldByName(QStringLiteral("Finais"));
    const TZField &readingsById = query.FieldByName(QStringLiteral("LeiturasPorId"));
    for (; !query.Eof(); query.Next()) {
        // A nozzle with open sales only has no stretch.
        if (lowest.IsNull()) continue;
        NozzleStretch stretch;
        stretch.idBico = idBico.AsInteger();
        stretch.first.encerranteFinal = lowest.AsCurrency();
        stretch.last.encerranteFinal = highest.AsCurrency();
        if (!lowestInitial.IsNull()) stretch.lowestInitial = lowestInitial.AsCurrency();
        stretch.tally.sales = sales.AsVariant().ToInt64();
        stretch.tally.idBits = idBits.AsString().toULongLong();
        stretch.tally.idSum = WideInteger(idSum.AsString());
        AddReadingSums(stretch.tally, initials, finals, readingsById);
        stretches.push_back(stretch);
    }
    return stretches;
}

}  // namespace

ChainReadAheadSession::ChainReadAheadSession(const TZConnection &like, const AuditPeriod &period)
    : session_(like, [this, period](TZConnection &connection) {
          read_.indexes = ReadStationIndexes(connection);
          if (read_.indexes.chainIndex) {
              readsAround_ = false;
              return;
          }
          // The readings, the tally and the pass of one state, which the
          // caller compares with its own.
          ReadSnapshot snapshot(connection);
          read_.around = ReadAroundInOnePass(connection, read_.indexes, period,
                                             ReadPeriodReadings(connection, read_.indexes, period));
          snapshot.End();
      }) {}

bool ChainReadAheadSession::MayReadAround() const {
    return readsAround_;
}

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
