#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "audit/nozzle_products.h"
#include "calc/currency.h"

class TGapTable;

// What a set of gap rows adds up to. Only lost fuelings carry litres and
// money: a discontinuity is a jump of the totalizer, not fuel sold, so it is
// counted apart and adds nothing to the sums. Litres and money are summed as
// exact Currency amounts, never from the texts the grid shows.
struct GapSum {
    int lostFuelings = 0;
    Currency litres;           // EncerranteFinal - EncerranteInicial of every lost fueling
    Currency total;            // the lost fuelings' Total, each as the table rounded it
    int gapsWithoutPrice = 0;  // lost fuelings whose valUn is empty: their Total reads 0
    Currency litresWithoutPrice;
    int discontinuities = 0;
};

struct NozzleSum {
    int bico = 0;
    GapSum sum;
};

struct ProductSum {
    std::optional<std::int64_t> idProduto;  // none: nozzles without a product
    GapSum sum;
};

struct GapSums {
    std::vector<NozzleSum> nozzles;  // ascending Bico
    GapSum overall;
};

// Sums every row of the table by nozzle and overall. Reads the rows without
// moving the table's current row.
GapSums SumGaps(const TGapTable &table);

// The same rows by the product of their nozzle: ascending idProduto, the
// nozzles without a product last.
std::vector<ProductSum> SumGapsByProduct(const TGapTable &table, const NozzleProducts &products);
