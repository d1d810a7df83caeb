#pragma once

#include <vector>

#include "calc/currency.h"

class TGapTable;

// What a set of gap rows adds up to. Litres and money are summed as exact
// Currency amounts, never from the texts the grid shows.
struct TGapSum {
    int Gaps = 0;              // every row
    Currency Litres;           // EncerranteFinal - EncerranteInicial of every row
    Currency Total;            // the rows' Total, each as the table rounded it
    int GapsWithoutPrice = 0;  // rows whose valUn is empty: their Total reads 0
    Currency LitresWithoutPrice;
};

struct TNozzleSum {
    int Bico = 0;
    TGapSum Sum;
};

struct TGapSums {
    std::vector<TNozzleSum> Nozzles;  // ascending Bico
    TGapSum Overall;
};

// Sums every row of the table by nozzle and overall. Reads the rows without
// moving the table's current row.
TGapSums SumGaps(const TGapTable &table);
