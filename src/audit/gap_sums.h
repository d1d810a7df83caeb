#pragma once

#include <vector>

#include "calc/currency.h"

class TGapTable;

// What a set of gap rows adds up to. Litres and money are summed as exact
// Currency amounts, never from the texts the grid shows.
struct GapSum {
    int Gaps = 0;              // every row
    Currency Litres;           // EncerranteFinal - EncerranteInicial of every row
    Currency Total;            // the rows' Total, each as the table rounded it
    int GapsWithoutPrice = 0;  // rows whose valUn is empty: their Total reads 0
    Currency LitresWithoutPrice;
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
