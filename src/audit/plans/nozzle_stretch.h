#pragma once

#include <cstdint>
#include <vector>

#include "audit/chain_order.h"

class PeriodRows;

// Which sales of a nozzle are the period's, in short: how many (open ones
// too), and the exclusive or and the sum of their ids. Two reads of the
// period that agree on it agree on which sales it holds, so that a sale
// dated into or out of the period between them shows.
struct PeriodSalesTally {
    std::int64_t sales = 0;
    std::uint64_t idBits = 0;
    __int128 idSum = 0;

    void Add(std::int64_t idVenda);
    friend bool operator==(const PeriodSalesTally &, const PeriodSalesTally &) = default;
};

// A nozzle's sales in the period, as far as the chain around them needs.
struct NozzleStretch {
    std::int32_t idBico = 0;
    ChainPlace first;                   // the first period sale with a final reading
    ChainPlace last;                    // the last one
    std::int64_t salesWithReading = 0;  // the period's sales of the nozzle with a final reading
    PeriodSalesTally tally;             // every period sale of the nozzle
};

// Each nozzle's stretch, from one pass over the period's rows (left on the
// first). A nozzle whose period sales are all open has none: no gap can end
// on them.
std::vector<NozzleStretch> PeriodStretches(PeriodRows &rows);
