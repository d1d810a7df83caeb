#include "audit/plans/one_pass_statements.h"

#include <algorithm>
#include <map>

#include "audit/chain_order.h"
#include "audit/plans/chain_statement_parts.h"

namespace {

// How far below a stretch the one pass looks for the sale before it. That
// sale nearly always ends where the stretch's first sale starts, or a little
// below after a gap: the pass looks 2 000 L below the stretch's lowest
// initial reading, and never more than 10 000 L below its first final one
// (an initial reading typed far too low). Only a gap of more than that at
// the period's start, a board swap or a roll-over lies further down, and
// then one more statement reads below the same floor. Every row the pass
// finds is read again and sent, so the window is kept narrow.
const Currency kBelowLowestInitial = Currency::FromRaw(2'000 * 10'000);  // 2 000 L
const Currency kBelowFirstFinal = Currency::FromRaw(10'000 * 10'000);    // 10 000 L

// The lowest reading the pass reads for a stretch; the far statement reads
// below it. Never above the first final reading, so that the two together
// leave out nothing up to the stretch's end.
Currency PassFloor(const NozzleStretch &stretch) {
    const Currency firstFinal = *stretch.first.encerranteFinal;
    Currency floor = firstFinal - kBelowFirstFinal;
    if (stretch.lowestInitial)
        floor = std::max(floor, std::min(*stretch.lowestInitial - kBelowLowestInitial, firstFinal));
    return floor;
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
QString NozzlePosition(const std::vector<NozzleStretch> &stretches, const NozzleNumbers &numbers) {
    if (!numbers.closeTogether) return QStringLiteral("FIELD(y.idBico, ") + NozzleList(stretches) + u')';
    if (numbers.lowest == 1) return QStringLiteral("y.idBico");
    return QStringLiteral("y.idBico - ") + SqlInteger(numbers.lowest - 1);
}

// The range of each position, FALSE where no stretch's nozzle stands. An
// open sale (no reading) is inside whatever the range: IS NOT FALSE.
QStringList RangeByPosition(const std::vector<NozzleStretch> &stretches, const NozzleNumbers &numbers) {
    const auto range = [](const NozzleStretch &stretch) {
        return QStringLiteral("(y.encerranteFinal BETWEEN %1 AND %2) IS NOT FALSE")
            .arg(SqlDecimal(PassFloor(stretch)), SqlDecimal(*stretch.last.encerranteFinal));
    };
    QStringList ranges;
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

}  // namespace

QStringList OnePassLines(const AuditPeriod &period, const std::vector<NozzleStretch> &stretches,
                         bool byPrimaryKey) {
    // Each nozzle's open sales and its readings from a little below its
    // stretch to its end. The nozzle picks its own range by its position in
    // ELT, not by a CASE or an OR per nozzle that the server would try one
    // after the other on every row of the table: most of the pass's cost
    // beyond reading the rows. The pass reads only the columns it tests and
    // the rows found are read again by their key: the LIMIT, which removes
    // nothing, keeps the server from merging the two into one pass that
    // reads every column of every row.
    const NozzleNumbers numbers = NumbersOf(stretches);
    QStringList lines{QStringLiteral("SELECT ") + ChainSaleColumns(),
                      QStringLiteral("FROM (SELECT y.idVenda FROM vendas y") +
                          (byPrimaryKey ? QStringLiteral(" FORCE INDEX (PRIMARY)") : QString()),
                      QStringLiteral("      WHERE ELT(") + NozzlePosition(stretches, numbers) + u','};
    const QStringList ranges = RangeByPosition(stretches, numbers);
    for (qsizetype i = 0; i < ranges.size(); ++i)
        lines << QStringLiteral("                ") + ranges[i] +
                     (i + 1 == ranges.size() ? QStringLiteral(")") : QStringLiteral(","));
    lines << QStringLiteral("        AND ") + OtherDate(period, u'y')
          << QStringLiteral("      LIMIT 18446744073709551615) AS k")
          << QStringLiteral("JOIN vendas x ON x.idVenda = k.idVenda");
    return lines;
}

QStringList FarPredecessorLines(const std::vector<NozzleStretch> &stretches, bool byPrimaryKey) {
    QStringList conditions;
    for (const NozzleStretch &stretch : stretches)
        conditions << QStringLiteral("(x.idBico = %1 AND x.encerranteFinal < %2)")
                          .arg(SqlInteger(stretch.idBico), SqlDecimal(PassFloor(stretch)));
    // The highest reading below the window per nozzle, then the sales with
    // it; the tie by idVenda is taken by the caller.
    QStringList lines{QStringLiteral("SELECT ") + ChainSaleColumns(),
                      FromVendas(byPrimaryKey) + QStringLiteral(","),
                      QStringLiteral("  (SELECT x.idBico AS Bico, MAX(x.encerranteFinal) AS Fim"),
                      QStringLiteral("   ") + FromVendas(byPrimaryKey), QStringLiteral("   WHERE TRUE")};
    for (const QString &line : AnyOf(conditions)) lines << QStringLiteral("   ") + line;
    lines << QStringLiteral("   GROUP BY x.idBico) AS m")
          << QStringLiteral("WHERE x.idBico = m.Bico AND x.encerranteFinal = m.Fim");
    return lines;
}
