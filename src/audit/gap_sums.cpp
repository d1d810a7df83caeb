/*
 * Adds up the gap table's rows in one pass, grouped by nozzle or by product. AddRow alone decides
 * what a row contributes, so the groupings and the overall sum follow the same rule. The maps' key
 * order gives the ascending results.
 */
#include "audit/gap_sums.h"

#include <map>

#include "audit/gap_table.h"

namespace {

void AddRow(GapSum &sum, const Gap &row) {
    if (row.kind == GapKind::Discontinuity) {
        ++sum.discontinuities;
        return;
    }
    const Currency litres = row.EncerranteFinal - row.EncerranteInicial;
    ++sum.lostFuelings;
    sum.litres = sum.litres + litres;
    // The total as the table rounded it, to four places (none without a price).
    if (row.Total) sum.total = sum.total + Currency::FromDouble(*row.Total);
    // These litres are already in sum.litres: a lost fueling from 100,00 to 112,50 without a price
    // adds 12,50 to both sums.
    if (!row.valUn) {
        ++sum.gapsWithoutPrice;
        sum.litresWithoutPrice = sum.litresWithoutPrice + litres;
    }
}

}  // namespace

GapSums SumGaps(const TGapTable &table) {
    std::map<int, GapSum> byNozzle;
    GapSums sums;
    for (int row = 0; row < table.RecordCount(); ++row) {
        const Gap &gap = table.Row(row);
        // The first row of a nozzle creates its entry here, so a nozzle without gaps gets none.
        AddRow(byNozzle[gap.Bico], gap);
        AddRow(sums.overall, gap);
    }
    for (const auto &[bico, sum] : byNozzle) sums.nozzles.push_back({bico, sum});
    return sums;
}

std::vector<ProductSum> SumGapsByProduct(const TGapTable &table, const NozzleProducts &products) {
    std::map<std::int64_t, GapSum> byProduct;
    std::optional<GapSum> withoutProduct;
    for (int row = 0; row < table.RecordCount(); ++row) {
        const Gap &gap = table.Row(row);
        const auto product = products.find(gap.Bico);
        if (product != products.end()) {
            AddRow(byProduct[product->second], gap);
        } else {
            // Created on the first such row, so no empty entry is returned when every row's nozzle
            // has a product.
            if (!withoutProduct) withoutProduct.emplace();
            AddRow(*withoutProduct, gap);
        }
    }
    std::vector<ProductSum> sums;
    for (const auto &[idProduto, sum] : byProduct) sums.push_back({idProduto, sum});
    if (withoutProduct) sums.push_back({std::nullopt, *withoutProduct});
    return sums;
}
