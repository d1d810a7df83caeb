#pragma once

#include <cstdint>
#include <vector>

#include "audit/chain_order.h"

class PeriodRows;

// A nozzle's sales in the period, as far as the chain around them needs.
struct NozzleStretch {
    std::int32_t idBico = 0;
    ChainPlace first;                   // the first period sale with a final reading
    ChainPlace last;                    // the last one
    std::int64_t salesWithReading = 0;  // the period's sales of the nozzle with a final reading
};

// Each nozzle's stretch, from one pass over the period's rows (left on the
// first). A nozzle whose period sales are all open has none: no gap can end
// on them.
std::vector<NozzleStretch> PeriodStretches(PeriodRows &rows);
