#include "audit/chain_context.h"

#include <algorithm>
#include <map>

#include "audit/period_rows.h"
#include "audit/sql_date_literal.h"
#include "db/connection.h"
#include "db/query.h"

namespace {

// How far below a stretch's first reading the one pass looks for the sale
// before it. The sale before nearly always ends where the first one starts,
// or a little below after a gap; only a board swap or a roll-over at the
// period's start lies further down, and then one more statement reads it.
const Currency kPredecessorWindow = Currency::FromRaw(10'000 * 10'000);  // 10 000 L

const QString kColumns = QStringLiteral(
    "x.idBico, x.idVenda, ADDTIME(x.dtVenda, x.hrVenda) AS DtHrVenda, x.encerranteInicial, "
    "x.encerranteFinal");

QString OtherDate(TDateTime periodStart, TDateTime periodEnd, QChar alias = u'x') {
    return QStringLiteral("(%1.dtVenda IS NULL OR %1.dtVenda NOT BETWEEN ").arg(alias) +
           dataMySQL(periodStart, 0) + QStringLiteral(" AND ") + dataMySQL(periodEnd, 0) + u')';
}

QString Nozzle(const NozzleStretch &stretch) {
    return QStringLiteral("x.idBico = ") + SqlInteger(stretch.idBico);
}

QString NozzleList(const std::vector<NozzleStretch> &stretches) {
    QStringList nozzles;
    for (const NozzleStretch &stretch : stretches) nozzles << SqlInteger(stretch.idBico);
    return nozzles.join(QStringLiteral(", "));
}

// "(a)" then "OR (b)" ..., one line each.
QStringList AnyOf(const QStringList &conditions) {
    QStringList lines;
    for (qsizetype i = 0; i < conditions.size(); ++i)
        lines << (i == 0 ? QStringLiteral("  AND (   ") : QStringLiteral("       OR ")) + conditions[i] +
                     (i + 1 == conditions.size() ? QStringLiteral(")") : QString());
    return lines;
}

// Nozzle numbers close together (the usual 1 to N) give each its position
// in ELT by a subtraction; scattered ones by FIELD, a search of the list.
struct NozzleNumbers {
    std::int64_t lowest = 0;
    std::int64_t highest = 0;
    bool closeTogether = false;
};

NozzleNumbers NumbersOf(const std::vector<NozzleStretch> &stretches) {
    NozzleNumbers numbers{stretches.front().idBico, stretches.front().idBico};
    for (const NozzleStretch &stretch : stretches) {
        numbers.lowest = std::min<std::int64_t>(numbers.lowest, stretch.idBico);
        numbers.highest = std::max<std::int64_t>(numbers.highest, stretch.idBico);
    }
    // A few FALSE places for numbers left out cost less than a search.
    numbers.closeTogether =
        numbers.highest - numbers.lowest < 4 * static_cast<std::int64_t>(stretches.size()) + 16;
    return numbers;
}

// The position (1, 2, ...) of y's nozzle; 0 or past the end for a nozzle
// without a stretch, which ELT answers with NULL.
QString NozzlePosition(const std::vector<NozzleStretch> &stretches) {
    const NozzleNumbers numbers = NumbersOf(stretches);
    if (!numbers.closeTogether) return QStringLiteral("FIELD(y.idBico, ") + NozzleList(stretches) + u')';
    if (numbers.lowest == 1) return QStringLiteral("y.idBico");
    return QStringLiteral("y.idBico - ") + SqlInteger(numbers.lowest - 1);
}

// The range of each position, FALSE where no stretch's nozzle stands. An
// open sale (no reading) is inside whatever the range: IS NOT FALSE.
QStringList RangeByPosition(const std::vector<NozzleStretch> &stretches) {
    const auto range = [](const NozzleStretch &stretch) {
        return QStringLiteral("(y.encerranteFinal BETWEEN %1 AND %2) IS NOT FALSE")
            .arg(SqlDecimal(*stretch.first.encerranteFinal - kPredecessorWindow),
                 SqlDecimal(*stretch.last.encerranteFinal));
    };
    QStringList ranges;
    const NozzleNumbers numbers = NumbersOf(stretches);
    if (!numbers.closeTogether) {
        for (const NozzleStretch &stretch : stretches) ranges << range(stretch);
        return ranges;
    }
    std::map<std::int64_t, const NozzleStretch *> byNozzle;
    for (const NozzleStretch &stretch : stretches) byNozzle[stretch.idBico] = &stretch;
    for (std::int64_t nozzle = numbers.lowest; nozzle <= numbers.highest; ++nozzle) {
        const auto found = byNozzle.find(nozzle);
        ranges << (found == byNozzle.end() ? QStringLiteral("FALSE") : range(*found->second));
    }
    return ranges;
}

QString From(bool byPrimaryKey) {
    // Without an index that orders a nozzle's sales by reading, a range on
    // the nozzle or the date alone reads most of the table one row at a time;
    // one pass in the table's own order reads it once.
    return QStringLiteral("FROM vendas x") +
           (byPrimaryKey ? QStringLiteral(" FORCE INDEX (PRIMARY)") : QString());
}

std::optional<Currency> CurrencyOf(const TZField &field) {
    return field.IsNull() ? std::nullopt : std::optional<Currency>(field.AsCurrency());
}

std::vector<ChainSale> Read(TZConnection &connection, const QStringList &lines) {
    std::vector<ChainSale> sales;
    TZQuery query(&connection);
    query.SQL().SetLines(lines);
    query.Open();
    if (query.Eof()) return sales;
    const TZField &idBico = query.FieldByName(QStringLiteral("idBico"));
    const TZField &idVenda = query.FieldByName(QStringLiteral("idVenda"));
    const TZField &dtHrVenda = query.FieldByName(QStringLiteral("DtHrVenda"));
    const TZField &encerranteInicial = query.FieldByName(QStringLiteral("encerranteInicial"));
    const TZField &encerranteFinal = query.FieldByName(QStringLiteral("encerranteFinal"));
    for (; !query.Eof(); query.Next()) {
        ChainSale sale;
        sale.idBico = idBico.AsInteger();
        sale.idVenda = idVenda.AsVariant().ToInt64();
        if (!dtHrVenda.IsNull()) sale.dtHrVenda = dtHrVenda.AsDateTime();
        sale.encerranteInicial = CurrencyOf(encerranteInicial);
        sale.encerranteFinal = CurrencyOf(encerranteFinal);
        sales.push_back(sale);
    }
    return sales;
}

// Of the sales read around the stretches, what the chain needs: every open
// sale, the last sale before each stretch and the sales inside it, in chain
// order. Nozzles without a sale before in what was read are returned apart.
struct Kept {
    std::vector<ChainSale> sales;
    std::vector<NozzleStretch> withoutSaleBefore;
};

// Takes the sales in any order. For a stretch from reading 100 with id 5 to reading 200 with id 9,
// sales at 80 and 95 leave only 95 as the sale before, 150 is kept as inside, 200 with id 10 is
// dropped as after the end, and a sale without a final reading is kept.
Kept KeepWhatTheChainNeeds(std::vector<ChainSale> read, const std::vector<NozzleStretch> &stretches) {
    // Holds pointers into `stretches`, and one stretch for a nozzle: a second one for the same
    // nozzle would replace the first.
    std::map<std::int32_t, const NozzleStretch *> byNozzle;
    for (const NozzleStretch &stretch : stretches) byNozzle[stretch.idBico] = &stretch;
    std::map<std::int32_t, ChainSale> saleBefore;
    Kept kept;
    for (ChainSale &sale : read) {
        const auto found = byNozzle.find(sale.idBico);
        if (found == byNozzle.end()) continue;
        const NozzleStretch &stretch = *found->second;
        const ChainPlace place = PlaceOf(sale);
        // Tested first because a place without a reading sorts before every reading, and an open
        // sale would otherwise pass for the sale before.
        if (!sale.encerranteFinal) {
            kept.sales.push_back(sale);
        } else if (PlaceBefore(place, stretch.first)) {
            // try_emplace leaves an existing entry alone, so the sale replaces it only when it
            // stands later in the chain and thus nearer to the stretch.
            auto [at, inserted] = saleBefore.try_emplace(sale.idBico, sale);
            if (!inserted && PlaceBefore(PlaceOf(at->second), place)) at->second = sale;
        } else if (!PlaceBefore(stretch.last, place)) {
            kept.sales.push_back(sale);
        }
    }
    for (const NozzleStretch &stretch : stretches) {
        const auto before = saleBefore.find(stretch.idBico);
        if (before != saleBefore.end())
            kept.sales.push_back(before->second);
        else
            kept.withoutSaleBefore.push_back(stretch);
    }
    // The sales before were added after the others, so the order is made only here.
    std::sort(kept.sales.begin(), kept.sales.end(), ChainBefore);
    return kept;
}

}  // namespace

std::vector<NozzleStretch> PeriodStretches(PeriodRows &rows) {
    std::vector<NozzleStretch> stretches;
    std::optional<std::int32_t> nozzle;
    for (rows.First(); !rows.Eof(); rows.Next()) {
        const ChainPlace place = rows.CurrentPlace();
        // The rows come in chain order: open sales first, then the readings
        // upwards, so a nozzle's first sale with a reading opens its stretch
        // and each later one extends it.
        if (!place.encerranteFinal) continue;
        const std::int32_t idBico = rows.CurrentNozzle();
        if (nozzle != idBico) {
            stretches.push_back({idBico, place, place, 0});
            nozzle = idBico;
        }
        stretches.back().last = place;
        ++stretches.back().salesWithReading;
    }
    rows.First();
    return stretches;
}

// Needs at least one stretch, as the server's IN takes no empty list; the callers in this file
// return earlier when there is none.
QStringList AnyOtherDateLines(TDateTime periodStart, TDateTime periodEnd,
                              const std::vector<NozzleStretch> &stretches) {
    return {QStringLiteral("SELECT x.idVenda FROM vendas x"),
            QStringLiteral("WHERE ") + OtherDate(periodStart, periodEnd),
            QStringLiteral("  AND x.idBico IN (") + NozzleList(stretches) + u')', QStringLiteral("LIMIT 1")};
}

QStringList StretchCountLines(const std::vector<NozzleStretch> &stretches) {
    // One index range a nozzle, counted without reading a row. The readings
    // alone bound it: a sale that ties the first or the last reading but
    // stands outside the stretch by its id only raises the count, and then
    // the dives read the stretch exactly. Each part tests its own nozzle's
    // range only, which halves the count's cost over one OR of them all.
    QStringList lines;
    for (const NozzleStretch &stretch : stretches) {
        if (!lines.isEmpty()) lines << QStringLiteral("UNION ALL");
        lines << QStringLiteral("SELECT %1 AS idBico, COUNT(*) AS Vendas FROM vendas x")
                     .arg(SqlInteger(stretch.idBico))
              << QStringLiteral(" WHERE x.idBico = %1 AND x.encerranteFinal BETWEEN %2 AND %3")
                     .arg(SqlInteger(stretch.idBico), SqlDecimal(*stretch.first.encerranteFinal),
                          SqlDecimal(*stretch.last.encerranteFinal));
    }
    return lines;
}

QStringList ChainDivesLines(TDateTime periodStart, TDateTime periodEnd,
                            const std::vector<NozzleStretch> &stretches,
                            const std::vector<NozzleStretch> &withOtherDatesInside) {
    const QString otherDate = OtherDate(periodStart, periodEnd);
    // Each nozzle's open sales of other dates: one index range each.
    QStringList lines{QStringLiteral("(SELECT ") + kColumns, QStringLiteral(" FROM vendas x"),
                      QStringLiteral(" WHERE x.idBico IN (") + NozzleList(stretches) +
                          QStringLiteral(") AND x.encerranteFinal IS NULL"),
                      QStringLiteral("  AND ") + otherDate + u')'};
    // The sale just before each stretch: one entry read backwards. Every
    // sale below the period's first reading is of another date.
    for (const NozzleStretch &stretch : stretches) {
        lines << QStringLiteral("UNION ALL") << QStringLiteral("(SELECT ") + kColumns
              << QStringLiteral(" FROM vendas x")
              << QStringLiteral(" WHERE ") + Nozzle(stretch) +
                     QStringLiteral(" AND x.encerranteFinal IS NOT NULL")
              << QStringLiteral("  AND ") + SqlBefore(QStringLiteral("x"), stretch.first)
              << QStringLiteral(" ORDER BY ") + SqlChainOrder(QStringLiteral("x"), true)
              << QStringLiteral(" LIMIT 1)");
    }
    if (!withOtherDatesInside.empty()) {
        QStringList conditions;
        for (const NozzleStretch &stretch : withOtherDatesInside)
            conditions << u'(' + Nozzle(stretch) + QStringLiteral(" AND ") +
                              SqlWithin(QStringLiteral("x"), stretch.first, stretch.last) + u')';
        lines << QStringLiteral("UNION ALL") << QStringLiteral("(SELECT ") + kColumns
              << QStringLiteral(" FROM vendas x") << QStringLiteral(" WHERE ") + otherDate;
        QStringList any = AnyOf(conditions);
        any.last() += u')';
        lines << any;
    }
    return lines;
}

QStringList OnePassLines(TDateTime periodStart, TDateTime periodEnd,
                         const std::vector<NozzleStretch> &stretches, bool byPrimaryKey) {
    // Each nozzle's open sales and its readings from a little below its
    // stretch to its end. The nozzle picks its own range by its position in
    // ELT, not by a CASE or an OR per nozzle that the server would try one
    // after the other on every row of the table: most of the pass's cost
    // beyond reading the rows. The pass reads only the columns it tests and
    // the rows found are read again by their key: the LIMIT, which removes
    // nothing, keeps the server from merging the two into one pass that
    // reads every column of every row.
    QStringList lines{QStringLiteral("SELECT ") + kColumns,
                      QStringLiteral("FROM (SELECT y.idVenda FROM vendas y") +
                          (byPrimaryKey ? QStringLiteral(" FORCE INDEX (PRIMARY)") : QString()),
                      QStringLiteral("      WHERE ELT(") + NozzlePosition(stretches) + u','};
    const QStringList ranges = RangeByPosition(stretches);
    for (qsizetype i = 0; i < ranges.size(); ++i)
        lines << QStringLiteral("                ") + ranges[i] +
                     (i + 1 == ranges.size() ? QStringLiteral(")") : QStringLiteral(","));
    lines << QStringLiteral("        AND ") + OtherDate(periodStart, periodEnd, u'y')
          << QStringLiteral("      LIMIT 18446744073709551615) AS k")
          << QStringLiteral("JOIN vendas x ON x.idVenda = k.idVenda");
    return lines;
}

QStringList FarPredecessorLines(const std::vector<NozzleStretch> &stretches, bool byPrimaryKey) {
    QStringList conditions;
    for (const NozzleStretch &stretch : stretches)
        conditions << QStringLiteral("(x.idBico = %1 AND x.encerranteFinal < %2)")
                          .arg(SqlInteger(stretch.idBico),
                               SqlDecimal(*stretch.first.encerranteFinal - kPredecessorWindow));
    // The highest reading below the window per nozzle, then the sales with
    // it; the tie by idVenda is taken by the caller.
    QStringList lines{QStringLiteral("SELECT ") + kColumns, From(byPrimaryKey) + QStringLiteral(","),
                      QStringLiteral("  (SELECT x.idBico AS Bico, MAX(x.encerranteFinal) AS Fim"),
                      QStringLiteral("   ") + From(byPrimaryKey), QStringLiteral("   WHERE TRUE")};
    for (const QString &line : AnyOf(conditions)) lines << QStringLiteral("   ") + line;
    lines << QStringLiteral("   GROUP BY x.idBico) AS m")
          << QStringLiteral("WHERE x.idBico = m.Bico AND x.encerranteFinal = m.Fim");
    return lines;
}

namespace {

bool AnyOtherDate(TZConnection &connection, TDateTime periodStart, TDateTime periodEnd,
                  const std::vector<NozzleStretch> &stretches) {
    TZQuery probe(&connection);
    probe.SQL().SetLines(AnyOtherDateLines(periodStart, periodEnd, stretches));
    probe.Open();
    return !probe.Eof();
}

// Whether `read` holds each of `stretches`, nozzle by nozzle, by readings.
bool HoldsEvery(const std::vector<NozzleStretch> &read, const std::vector<NozzleStretch> &stretches) {
    std::map<std::int32_t, const NozzleStretch *> byNozzle;
    for (const NozzleStretch &stretch : read) byNozzle[stretch.idBico] = &stretch;
    // Ids are left out because those of the read-ahead stretches are 0. A read stretch of 100 to
    // 200 holds 120 to 200 but not 90 to 200, and a nozzle that was not read fails the whole test.
    for (const NozzleStretch &stretch : stretches) {
        const auto found = byNozzle.find(stretch.idBico);
        if (found == byNozzle.end() ||
            *found->second->first.encerranteFinal > *stretch.first.encerranteFinal ||
            *found->second->last.encerranteFinal < *stretch.last.encerranteFinal)
            return false;
    }
    return true;
}

std::vector<ChainSale> ReadByChainIndex(TZConnection &connection, TDateTime periodStart, TDateTime periodEnd,
                                        const std::vector<NozzleStretch> &stretches) {
    // A stretch holds sales of other dates where the server counts more
    // sales in it than the period has.
    std::vector<NozzleStretch> withOtherDatesInside;
    std::map<std::int32_t, std::int64_t> counted;
    {
        // The inner block ends the count query before the next statement runs on the same
        // connection.
        TZQuery count(&connection);
        count.SQL().SetLines(StretchCountLines(stretches));
        count.Open();
        if (!count.Eof()) {
            const TZField &idBico = count.FieldByName(QStringLiteral("idBico"));
            const TZField &sales = count.FieldByName(QStringLiteral("Vendas"));
            for (; !count.Eof(); count.Next()) counted[idBico.AsInteger()] = sales.AsVariant().ToInt64();
        }
    }
    // With 40 sales of the period in a stretch, a count of 40 leaves it out and 42 has its inside
    // read. A nozzle missing from the counts reads as 0 and so differs too.
    for (const NozzleStretch &stretch : stretches)
        if (counted[stretch.idBico] != stretch.salesWithReading) withOtherDatesInside.push_back(stretch);
    return KeepWhatTheChainNeeds(
               Read(connection, ChainDivesLines(periodStart, periodEnd, stretches, withOtherDatesInside)),
               stretches)
        .sales;
}

}  // namespace

ChainReadAround ReadAroundInOnePass(TZConnection &connection, const StationIndexes &indexes,
                                    TDateTime periodStart, TDateTime periodEnd,
                                    std::vector<NozzleStretch> stretches) {
    ChainReadAround around;
    around.stretches = std::move(stretches);
    // `nothingAround` stays false here, since no probe has run.
    if (around.stretches.empty()) return around;
    around.nothingAround = !AnyOtherDate(connection, periodStart, periodEnd, around.stretches);
    if (around.nothingAround) return around;
    around.sales =
        Read(connection, OnePassLines(periodStart, periodEnd, around.stretches, indexes.primaryKey));
    // Used only to learn which nozzles still lack a sale before. `around.sales` keeps everything
    // read, because the final cut may be made against narrower stretches than these.
    const Kept kept = KeepWhatTheChainNeeds(around.sales, around.stretches);
    if (!kept.withoutSaleBefore.empty()) {
        const std::vector<ChainSale> far =
            Read(connection, FarPredecessorLines(kept.withoutSaleBefore, indexes.primaryKey));
        around.sales.insert(around.sales.end(), far.begin(), far.end());
    }
    return around;
}

std::vector<ChainSale> ReadOtherDateSales(TZConnection &connection, const StationIndexes &indexes,
                                          TDateTime periodStart, TDateTime periodEnd,
                                          const std::vector<NozzleStretch> &stretches,
                                          const ChainReadAround *readAhead) {
    if (stretches.empty()) return {};
    if (indexes.chainIndex) {
        // A period that holds every sale of its nozzles (a long one,
        // typically) has nothing around it: one probe, stopped at the first
        // sale of another date, says so.
        if (!AnyOtherDate(connection, periodStart, periodEnd, stretches)) return {};
        return ReadByChainIndex(connection, periodStart, periodEnd, stretches);
    }
    // What was read around stretches that hold these holds the sale before
    // each of them too, if there is one.
    const bool readAheadHolds = readAhead && HoldsEvery(readAhead->stretches, stretches);
    const ChainReadAround around =
        readAheadHolds ? *readAhead
                       : ReadAroundInOnePass(connection, indexes, periodStart, periodEnd, stretches);
    if (around.nothingAround) return {};
    return KeepWhatTheChainNeeds(around.sales, stretches).sales;
}
