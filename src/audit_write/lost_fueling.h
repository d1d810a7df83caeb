#pragma once

#include <QString>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "audit/command_hooks.h"
#include "audit/gap.h"
#include "audit/sales_around.h"
#include "audit_write/lost_fueling_plan.h"
#include "audit_write/lost_fueling_refusals.h"
#include "audit_write/lost_fueling_statements.h"
#include "audit_write/lost_fueling_write.h"
#include "calc/currency.h"
#include "calc/exception.h"
#include "db/date_time.h"

class TZConnection;
class TZQuery;

struct GenerateHooks : CommandHooks {
    // Asks whether to write the plan; true for OK. Without it nothing is written.
    std::function<bool(const Gap &, const LostFuelingPlan &, const std::vector<SaleAround> &)> confirm;
    // Tells the operator that a discontinuity is never written, and why.
    std::function<void(const Gap &, const std::vector<SaleAround> &)> refuseDiscontinuity;
    // The plan was committed as the sale with this id (before the analysis runs again).
    std::function<void(std::int64_t idVenda, const LostFuelingPlan &)> written;
    std::function<void()> runAnalysis;  // the Analyze command, after a commit or a refusal
};

// The generate command on a gap row (the grid's current row; none: nothing
// happens). A discontinuity is refused through its hook: no transaction, no
// getId. Otherwise it looks up the later sale's first item and plans the
// lost fueling; what cannot be planned (WhyNotPlannable) is refused
// (LostFuelingRefused after the analysis runs again). Then it asks, and on OK
// writes the plan (WriteLostFueling; its refusals end the same way) and
// re-runs the analysis. Errors propagate after the cursor is reset; a failed
// statement or commit is rolled back first, and the error reported is always
// that first failure, never the roll-back's own.
void GenerateLostFueling(TZConnection &connection, const std::optional<Gap> &gap,
                         TAbastecimento &Abastecimento, TZQuery &zqId, TZQuery &zqVendas, TZQuery &zqItens,
                         const GenerateHooks &hooks);
