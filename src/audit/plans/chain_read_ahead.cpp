#include "audit/plans/chain_read_ahead.h"

#include <exception>
#include <optional>

#include "audit/period_conditions.h"
#include "db/connection.h"
#include "db/errors.h"
#include "db/query.h"
#include "db/read_snapshot.h"

QStringList PeriodReadingsLines(const AuditPeriod &period) {
    // The open sales count in the tally; MIN and MAX pass them over.
    QStringList lines{
        QStringLiteral("SELECT idBico, MIN(encerranteFinal) AS Menor, MAX(encerranteFinal) AS Maior,"),
        QStringLiteral("  COUNT(*) AS Vendas, BIT_XOR(idVenda) AS IdsXor, SUM(idVenda) AS IdsSoma,"),
        QStringLiteral(
            "  SUM(encerranteInicial) AS Iniciais, SUM(idVenda * encerranteInicial) AS IniciaisPorId,"),
        QStringLiteral("  SUM(encerranteFinal) AS Finais, SUM(idVenda * encerranteFinal) AS FinaisPorId"),
        QStringLiteral("FROM vendas")};
    lines << PeriodConditionLines(period) << QStringLiteral("GROUP BY idBico");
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
void AddReadingSums(PeriodSalesTally &tally, const TZField &initials, const TZField &initialsById,
                    const TZField &finals, const TZField &finalsById) {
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
    sum(initialsById, tally.initialById);
    sum(finals, tally.finalSum);
    sum(finalsById, tally.finalById);
}

std::vector<NozzleStretch> ReadPeriodReadings(TZConnection &connection, const AuditPeriod &period) {
    std::vector<NozzleStretch> stretches;
    TZQuery query(&connection);
    query.SQL().SetLines(PeriodReadingsLines(period));
    query.Open();
    if (query.Eof()) return stretches;
    const TZField &idBico = query.FieldByName(QStringLiteral("idBico"));
    const TZField &lowest = query.FieldByName(QStringLiteral("Menor"));
    const TZField &highest = query.FieldByName(QStringLiteral("Maior"));
    const TZField &sales = query.FieldByName(QStringLiteral("Vendas"));
    const TZField &idBits = query.FieldByName(QStringLiteral("IdsXor"));
    const TZField &idSum = query.FieldByName(QStringLiteral("IdsSoma"));
    const TZField &initials = query.FieldByName(QStringLiteral("Iniciais"));
    const TZField &initialsById = query.FieldByName(QStringLiteral("IniciaisPorId"));
    const TZField &finals = query.FieldByName(QStringLiteral("Finais"));
    const TZField &finalsById = query.FieldByName(QStringLiteral("FinaisPorId"));
    for (; !query.Eof(); query.Next()) {
        // A nozzle with open sales only has no stretch.
        if (lowest.IsNull()) continue;
        NozzleStretch stretch;
        stretch.idBico = idBico.AsInteger();
        stretch.first.encerranteFinal = lowest.AsCurrency();
        stretch.last.encerranteFinal = highest.AsCurrency();
        stretch.tally.sales = sales.AsVariant().ToInt64();
        stretch.tally.idBits = idBits.AsString().toULongLong();
        stretch.tally.idSum = WideInteger(idSum.AsString());
        AddReadingSums(stretch.tally, initials, initialsById, finals, finalsById);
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
          read_.around =
              ReadAroundInOnePass(connection, read_.indexes, period, ReadPeriodReadings(connection, period));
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
