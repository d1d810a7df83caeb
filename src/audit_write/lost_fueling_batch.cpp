#include "audit_write/lost_fueling_batch.h"

#include <exception>
#include <optional>

#include "audit_write/lost_fueling_statements.h"
#include "audit_write/lost_fueling_write.h"
#include "audit_write/write_session.h"
#include "calc/exception.h"
#include "db/connection.h"
#include "db/local_text.h"
#include "db/query.h"
#include "util/scope_exit.h"

namespace {

QString ErrorText(const std::exception &error) {
    if (const auto *own = dynamic_cast<const Exception *>(&error))
        return QString::fromStdString(own->Message());
    return FromLocalBytes(error.what());
}

}  // namespace

Currency LostFuelingBatchPlan::Litres() const {
    Currency sum;
    for (const PlannedLostFueling &sale : sales) sum = sum + sale.plan.qtde;
    return sum;
}

Currency LostFuelingBatchPlan::Total() const {
    Currency sum;
    for (const PlannedLostFueling &sale : sales) sum = sum + sale.plan.subTotal;
    return sum;
}

LostFuelingBatchPlan PlanLostFuelings(TZConnection &connection, const std::vector<Gap> &selected) {
    LostFuelingBatchPlan batch;
    for (const Gap &gap : selected) {
        if (gap.kind == GapKind::Discontinuity) {
            batch.leftOut.push_back({gap, gap.kindReason, true});
            continue;
        }
        TZQuery zqTemp(&connection);
        zqTemp.SQL().SetLines(LostFuelingLookupLines(gap.idVendaPosterior));
        zqTemp.Open();
        if (std::optional<LostFuelingRefusal> refusal = WhyNotPlannable(connection, zqTemp, gap)) {
            batch.leftOut.push_back({gap, refusal->message, false});
            continue;
        }
        TAbastecimento Abastecimento;
        batch.sales.push_back({gap, PlanFromLookup(zqTemp, gap, Abastecimento)});
    }
    return batch;
}

void WriteSelectedLostFuelings(TZConnection &connection, const std::vector<Gap> &selected, TZQuery &zqId,
                               TZQuery &zqVendas, TZQuery &zqItens, const BatchWriteHooks &hooks) {
    const auto setWaitCursor = [&hooks] {
        if (hooks.setWaitCursor) hooks.setWaitCursor();
    };
    const auto resetCursor = [&hooks] {
        if (hooks.resetCursor) hooks.resetCursor();
    };
    const ScopeExit resetOnExit(resetCursor);
    if (selected.empty()) return;

    setWaitCursor();
    const LostFuelingBatchPlan batch = PlanLostFuelings(connection, selected);
    if (!batch.sales.empty())
        if (std::optional<LostFuelingRefusal> refusal = PrepareWriteSession(connection))
            throw LostFuelingRefused(refusal->message.toStdString());
    resetCursor();
    if (!hooks.confirm || !hooks.confirm(batch)) return;
    setWaitCursor();

    LostFuelingBatchResult result;
    result.leftOut = batch.leftOut;
    const int count = static_cast<int>(batch.sales.size());
    for (int i = 0; i < count; ++i) {
        const PlannedLostFueling &sale = batch.sales[i];
        if (hooks.beforeSale && !hooks.beforeSale(i, count)) {
            result.cancelled = true;
            result.notTried.assign(batch.sales.begin() + i, batch.sales.end());
            break;
        }
        // A fault of the server or the connection: this sale's transaction
        // has rolled back whole; the rest are not tried on a session that
        // may be gone.
        try {
            const LostFuelingWrite written =
                WriteLostFueling(connection, sale.gap, sale.plan, zqId, zqVendas, zqItens);
            if (written.refusal)
                result.refused.push_back({sale, *written.refusal});
            else
                result.written.push_back({sale, written.idVenda});
        } catch (const std::exception &error) {
            result.fault = ErrorText(error);
            result.notTried.assign(batch.sales.begin() + i, batch.sales.end());
            break;
        }
    }
    if (hooks.beforeSale && !result.cancelled && result.fault.isEmpty()) hooks.beforeSale(count, count);

    // The list is analysed once; what was written is told even when that fails.
    std::exception_ptr analysisError;
    try {
        if (hooks.runAnalysis) hooks.runAnalysis();
    } catch (...) {
        analysisError = std::current_exception();
    }
    resetCursor();
    if (hooks.report) hooks.report(result);
    if (analysisError) std::rethrow_exception(analysisError);
}
