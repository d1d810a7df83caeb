#include "audit/gap_sums.h"

#include <map>

#include "audit/gap_table.h"

namespace {

void AddRow(GapSum &sum, const Gap &row) {
    if (row.Kind == GapKind::Discontinuity) {
        ++sum.Discontinuities;
        return;
    }
    const Currency litres = row.EncerranteFinal - row.EncerranteInicial;
    ++sum.LostFuelings;
    sum.Litres = sum.Litres + litres;
    // The total as the table rounded it, to four places (none without a price).
    if (row.Total) sum.Total = sum.Total + Currency::FromDouble(*row.Total);
    if (!row.valUn) {
        ++sum.GapsWithoutPrice;
        sum.LitresWithoutPrice = sum.LitresWithoutPrice + litres;
    }
}

}  // namespace

GapSums SumGaps(const TGapTable &table) {
    std::map<int, GapSum> byNozzle;
    GapSums sums;
    for (int row = 0; row < table.RecordCount(); ++row) {
        const Gap &gap = table.Row(row);
        AddRow(byNozzle[gap.Bico], gap);
        AddRow(sums.Overall, gap);
    }
    for (const auto &[bico, sum] : byNozzle) sums.Nozzles.push_back({bico, sum});
    return sums;
}
