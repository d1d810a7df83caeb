#pragma once

#include <QStringList>
#include <cstdint>
#include <optional>
#include <vector>

#include "audit/chain_order.h"
#include "audit/station_indexes.h"
#include "db/date_time.h"

class PeriodRows;
class TZConnection;

// A nozzle's chain runs through all its sales, whatever their date: the
// period's first sale follows the sale just before it in chain order, a sale
// of another date that sorts between two of the period's stands between
// them, and an open sale (no final reading) of any date starts somewhere in
// it. The analysis query reads the period's sales; what lies around them is
// read here and merged in (chain_sales.h).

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

// The statements, by the plan that fits the station's indexes. Their texts
// hold only the period's dates, nozzle numbers, sale ids and readings, as
// decimal digits; each stretch's ends go in as literals, so that a sale that
// changes between the analysis query and these affects only its own nozzle.
//
// First a probe for any sale of the nozzles of another date (none: nothing
// more is read). Then, with the chain index: an index-only count of each stretch's readings, then one
// statement of index dives: each nozzle's open sales, the sale just before
// its stretch, and the sales of other dates inside the stretches whose count
// says that there are some.
QStringList AnyOtherDateLines(TDateTime periodStart, TDateTime periodEnd,
                              const std::vector<NozzleStretch> &stretches);
QStringList StretchCountLines(const std::vector<NozzleStretch> &stretches);
QStringList ChainDivesLines(TDateTime periodStart, TDateTime periodEnd,
                            const std::vector<NozzleStretch> &stretches,
                            const std::vector<NozzleStretch> &withOtherDatesInside);
// Without it: one pass over the table for all nozzles together, reading the
// open sales, the sales of other dates inside the stretches and those a
// little below each stretch (kPredecessorWindow); for a nozzle whose sale
// before lies further down, one more statement finds it.
QStringList OnePassLines(TDateTime periodStart, TDateTime periodEnd,
                         const std::vector<NozzleStretch> &stretches, bool byPrimaryKey);
QStringList FarPredecessorLines(const std::vector<NozzleStretch> &stretches, bool byPrimaryKey);

// What a second session read around the period while the analysis query
// ran (chain_read_ahead.h), by the one pass: each nozzle's stretch as that
// session found it (readings only, ids 0), whether its probe found any sale
// of another date, and what the pass read around those stretches.
struct ChainReadAround {
    std::vector<NozzleStretch> stretches;
    bool nothingAround = false;
    std::vector<ChainSale> sales;
};

// The probe, then the one pass around `stretches` and, for a nozzle whose
// sale before lies further down, the statement that finds it; on `connection`.
ChainReadAround ReadAroundInOnePass(TZConnection &connection, const StationIndexes &indexes,
                                    TDateTime periodStart, TDateTime periodEnd,
                                    std::vector<NozzleStretch> stretches);

// Runs the plan on the open session and returns the sales the chain needs
// around the period, in chain order. Sends nothing for no stretches. Without
// the chain index, what `readAhead` read stands for the probe and the one
// pass when its stretches hold every one of `stretches` (a sale that changed
// in between can only widen them); otherwise they run here.
std::vector<ChainSale> ReadOtherDateSales(TZConnection &connection, const StationIndexes &indexes,
                                          TDateTime periodStart, TDateTime periodEnd,
                                          const std::vector<NozzleStretch> &stretches,
                                          const ChainReadAround *readAhead = nullptr);
