#include "audit/gap_sums.h"

#include <map>

#include "audit/gap_table.h"

namespace {

// The table hands a Currency field out as its double (raw / 10 000), from
// which FromDouble gives back the same raw amount; a calculated field is a
// double that the amount takes to four places.
Currency AmountAt(const TGapTable &table, int row, TGapTable::Column column) {
    return Currency::FromDouble(table.data(table.index(row, column)).toDouble());
}

void AddRow(GapSum &sum, const TGapTable &table, int row) {
    if (table.Kind(row) == GapKind::Discontinuity) {
        ++sum.Discontinuities;
        return;
    }
    const Currency litres =
        AmountAt(table, row, TGapTable::EncerranteFinal) - AmountAt(table, row, TGapTable::EncerranteInicial);
    ++sum.LostFuelings;
    sum.Litres = sum.Litres + litres;
    sum.Total = sum.Total + AmountAt(table, row, TGapTable::Total);
    if (table.data(table.index(row, TGapTable::valUn)).isNull()) {
        ++sum.GapsWithoutPrice;
        sum.LitresWithoutPrice = sum.LitresWithoutPrice + litres;
    }
}

}  // namespace

GapSums SumGaps(const TGapTable &table) {
    std::map<int, GapSum> byNozzle;
    GapSums sums;
    for (int row = 0; row < table.rowCount(); ++row) {
        const int bico = table.data(table.index(row, TGapTable::Bico)).toInt();
        AddRow(byNozzle[bico], table, row);
        AddRow(sums.Overall, table, row);
    }
    for (const auto &[bico, sum] : byNozzle) sums.Nozzles.push_back({bico, sum});
    return sums;
}
