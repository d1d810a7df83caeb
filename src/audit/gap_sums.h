#pragma once

#include <vector>

#include "calc/currency.h"

class TGapTable;

// What a set of gap rows adds up to. Only lost fuelings carry litres and
// money: a discontinuity is a jump of the totalizer, not fuel sold, so it is
// counted apart and adds nothing to the sums. Litres and money are summed as
// exact Currency amounts, never from the texts the grid shows.
struct GapSum {
    int LostFuelings = 0;
    Currency Litres;           // EncerranteFinal - EncerranteInicial of every lost fueling
    Currency Total;            // the lost fuelings' Total, each as the table rounded it
    int GapsWithoutPrice = 0;  // lost fuelings whose valUn is empty: their Total reads 0
    Currency LitresWithoutPrice;
    int Discontinuities = 0;
};

struct NozzleSum {
    int Bico = 0;
    GapSum Sum;
};

struct GapSums {
    std::vector<NozzleSum> Nozzles;  // ascending Bico
    GapSum Overall;
};

// Sums every row of the table by nozzle and overall. Reads the rows without
// moving the table's current row.
GapSums SumGaps(const TGapTable &table);
