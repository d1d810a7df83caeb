#pragma once

#include "audit/audit_period.h"

#include <QStringList>
#include <vector>

#include "audit/chain_order.h"
#include "audit/plans/nozzle_stretch.h"
#include "audit/station_indexes.h"
#include "db/date_time.h"

class TZConnection;

// A nozzle's chain runs through all its sales, whatever their date: the
// period's first sale follows the sale just before it in chain order, a sale
// of another date that sorts between two of the period's stands between
// them, and an open sale (no final reading) of any date starts somewhere in
// it. The analysis query reads the period's sales; what lies around them is
// read here and merged in (chain_sales.h).

// First a probe for any sale of the nozzles of another date (none: nothing
// more is read); then the statements of the plan that fits the station's
// indexes (chain_index_statements.h, one_pass_statements.h). Each stretch's
// ends go into the texts as literals, so that a sale that changes between
// the analysis query and these affects only its own nozzle.
QStringList AnyOtherDateLines(const AuditPeriod &period, const std::vector<NozzleStretch> &stretches);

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
                                    const AuditPeriod &period, std::vector<NozzleStretch> stretches);

// Runs the plan on the open session and returns the sales the chain needs
// around the period, in chain order. Sends nothing for no stretches. Without
// the chain index, what `readAhead` read stands for the probe and the one
// pass when its stretches hold every one of `stretches` with the same tally
// of the period's sales (no sale dated into or out of the period in between,
// no reading of one changed); otherwise they run here.
std::vector<ChainSale> ReadOtherDateSales(TZConnection &connection, const StationIndexes &indexes,
                                          const AuditPeriod &period,
                                          const std::vector<NozzleStretch> &stretches,
                                          const ChainReadAround *readAhead = nullptr);
