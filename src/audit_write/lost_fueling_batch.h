#pragma once

#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

#include "audit/command_hooks.h"
#include "audit/gap.h"
#include "audit_write/lost_fueling_plan.h"
#include "audit_write/lost_fueling_refusals.h"
#include "calc/currency.h"

class TZConnection;
class TZQuery;

// A selected gap planned for writing, exactly as its double-click plans it.
struct PlannedLostFueling {
    Gap gap;
    LostFuelingPlan plan;
};

// A selected gap that is not written, and why.
struct LeftOutGap {
    Gap gap;
    QString reason;
    bool discontinuity = false;
};

// Everything the selection would write, decided before the operator is asked.
struct LostFuelingBatchPlan {
    std::vector<PlannedLostFueling> sales;  // in the list's order
    std::vector<LeftOutGap> leftOut;        // in the list's order
    Currency Litres() const;                // the sum of the sales' qtde
    Currency Total() const;                 // the sum of the sales' subTotal
};

// Plans each selected gap as the double-click does: a discontinuity is left
// out (its reason), otherwise the lookup of the later sale's first item,
// WhyNotPlannable and PlanFromLookup. Only the lookups reach the server.
LostFuelingBatchPlan PlanLostFuelings(TZConnection &connection, const std::vector<Gap> &selected);

// What became of a confirmed selection, each list in the plan's order.
struct LostFuelingBatchResult {
    struct Written {
        PlannedLostFueling sale;
        std::int64_t idVenda = 0;  // the new sale's id
    };
    struct Refused {
        PlannedLostFueling sale;
        LostFuelingRefusal refusal;
    };
    std::vector<Written> written;
    std::vector<Refused> refused;
    std::vector<PlannedLostFueling> notTried;  // after a Cancel or a fault
    std::vector<LeftOutGap> leftOut;
    bool cancelled = false;
    QString fault;  // the error that ended the run; empty when none did
};

struct BatchWriteHooks : CommandHooks {
    // Shows the plan and asks whether to write it; true to write. Without it
    // nothing is written.
    std::function<bool(const LostFuelingBatchPlan &)> confirm;
    // Before the sale `index` of `count` (and once more with index == count
    // at the end); false stops the run before that sale.
    std::function<bool(int index, int count)> beforeSale;
    std::function<void()> runAnalysis;  // the Analyze command, once, after the run
    // The summary, after the analysis.
    std::function<void(const LostFuelingBatchResult &)> report;
};

// Writes the selected lost fuelings with one confirmation: plans them all
// (PlanLostFuelings), asks once, then writes each sale as its double-click
// would (WriteLostFueling: its own lock wait, transaction, open-gap check,
// getId, both inserts and COMMIT), in the plan's order. A refused sale is
// reported and the others go on; any other error (the server, the
// connection) ends the run after that sale's transaction has rolled back.
// Then the analysis runs once and the summary is reported; an error of the
// analysis itself propagates after the summary. Nothing on Cancel.
void WriteSelectedLostFuelings(TZConnection &connection, const std::vector<Gap> &selected, TZQuery &zqId,
                               TZQuery &zqVendas, TZQuery &zqItens, const BatchWriteHooks &hooks);
