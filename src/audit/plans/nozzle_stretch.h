#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "audit/chain_order.h"
#include "calc/currency.h"

class PeriodRows;

// Which sales of a nozzle are the period's, and where they stand, in short:
// how many (open ones too), the exclusive or and the sum of their ids, and
// the sums of their readings, alone and both weighted by id. Two reads of the
// period that agree on it agree on which sales it holds and on their
// readings, so that a sale dated into or out of the period between them
// shows, and so does a transaction that moves readings between a period sale
// and one of another date.
struct PeriodSalesTally {
    std::int64_t sales = 0;
    std::uint64_t idBits = 0;
    __int128 idSum = 0;
    // Currency's raw units (ten-thousandths); a NULL reading adds nothing,
    // and a sale without both readings nothing by id.
    __int128 initialSum = 0;
    __int128 finalSum = 0;
    __int128 readingsById = 0;
    // Whether the sums of readings were counted; not where the server's have
    // places that Currency cannot hold, nor where no read will compare them.
    bool readingsCounted = false;

    void Add(std::int64_t idVenda, std::optional<Currency> initial, std::optional<Currency> final);
    friend bool operator==(const PeriodSalesTally &, const PeriodSalesTally &) = default;
};

// A nozzle's sales in the period, as far as the chain around them needs.
struct NozzleStretch {
    std::int32_t idBico = 0;
    ChainPlace first;                   // the first period sale with a final reading
    ChainPlace last;                    // the last one
    std::int64_t salesWithReading = 0;  // the period's sales of the nozzle with a final reading
    PeriodSalesTally tally;             // every period sale of the nozzle
    // The lowest initial reading of the nozzle's period sales, where read:
    // the sale before the stretch nearly always ends just below it.
    std::optional<Currency> lowestInitial;
};

// Each nozzle's stretch, from one pass over the period's rows (left on the
// first). A nozzle whose period sales are all open has none: no gap can end
// on them. The sums of readings cost a reading a row more; only a tally that
// another read's is compared with needs them, and only a stretch that one
// pass reads around needs its lowest initial reading, which comes with them.
enum class TallyOf { Sales, SalesAndReadings };
std::vector<NozzleStretch> PeriodStretches(PeriodRows &rows, TallyOf tallyOf = TallyOf::SalesAndReadings);
