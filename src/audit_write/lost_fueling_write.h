#pragma once

#include <cstdint>
#include <optional>

#include "audit/gap.h"
#include "audit_write/lost_fueling_plan.h"
#include "audit_write/lost_fueling_refusals.h"

class TZConnection;
class TZQuery;

// How long the write waits for a lock another session holds (the later
// sale's row, the id counter).
inline constexpr int kLockWaitSeconds = 5;

// What became of one planned lost fueling.
struct LostFuelingWrite {
    std::int64_t idVenda = 0;                   // the new sale's id, once committed
    std::optional<LostFuelingRefusal> refusal;  // why nothing was written
};

// Writes one planned lost fueling, the same for a double-click and for each
// sale of a selection: binds the plan, bounds the lock wait, then in one
// transaction checks that the gap is still open (CheckGapStillOpen), takes
// getId's id (it must be above 0), inserts the sale and its item and
// commits. A gap no longer open, the later sale locked by another window or
// the counter locked by another connection past the wait: rolled back, a
// refusal returned, nothing written. Any other failure rolls back and
// propagates: the first failure, never the roll-back's own.
LostFuelingWrite WriteLostFueling(TZConnection &connection, const Gap &gap, const LostFuelingPlan &plan,
                                  TZQuery &zqId, TZQuery &zqVendas, TZQuery &zqItens);
