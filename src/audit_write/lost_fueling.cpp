#include "audit_write/lost_fueling.h"

#include <QStringList>
#include <memory>
#include <optional>

#include "audit_write/write_session.h"
#include "db/connection.h"
#include "db/query.h"
#include "util/scope_exit.h"

namespace {

// Nothing was written. The list is brought up to date before the operator
// hears why; should that fail, the refusal is still what is reported.
[[noreturn]] void Refuse(const GenerateHooks &hooks, const LostFuelingRefusal &refusal) {
    try {
        if (hooks.runAnalysis) hooks.runAnalysis();
    } catch (...) {
    }
    if (refusal.gapClosed) throw GapClosedError(refusal.message.toStdString());
    throw LostFuelingRefused(refusal.message.toStdString());
}

}  // namespace

void GenerateLostFueling(TZConnection &connection, const std::optional<Gap> &gap,
                         TAbastecimento &Abastecimento, TZQuery &zqId, TZQuery &zqVendas, TZQuery &zqItens,
                         const GenerateHooks &hooks) {
    // Freed after the cursor is reset, on every way out.
    std::unique_ptr<TZQuery> zqTemp;
    const auto setWaitCursor = [&hooks] {
        if (hooks.setWaitCursor) hooks.setWaitCursor();
    };
    const auto resetCursor = [&hooks] {
        if (hooks.resetCursor) hooks.resetCursor();
    };
    const ScopeExit resetOnExit(resetCursor);

    // An empty grid has no gap to write.
    if (!gap) return;
    setWaitCursor();

    // A jump of the totalizer is never a sale: the operator hears why and
    // sees the sales around it; nothing starts at the server beyond reading them.
    if (gap->kind == GapKind::Discontinuity) {
        const std::vector<SaleAround> around = ReadSalesAround(connection, *gap);
        resetCursor();
        if (hooks.refuseDiscontinuity) hooks.refuseDiscontinuity(*gap, around);
        return;
    }

    zqTemp = std::make_unique<TZQuery>();
    zqTemp->SetConnection(&connection);
    zqTemp->SQL().SetLines(LostFuelingLookupLines(gap->idVendaPosterior));
    zqTemp->Open();
    if (std::optional<LostFuelingRefusal> refusal = WhyNotPlannable(connection, *zqTemp, *gap))
        Refuse(hooks, *refusal);
    const LostFuelingPlan plan = PlanFromLookup(*zqTemp, *gap, Abastecimento);
    const std::vector<SaleAround> around = ReadSalesAround(connection, *gap);
    if (std::optional<LostFuelingRefusal> refusal = PrepareWriteSession(connection)) Refuse(hooks, *refusal);

    resetCursor();
    if (!hooks.confirm || !hooks.confirm(*gap, plan, around)) return;
    setWaitCursor();

    const LostFuelingWrite written = WriteLostFueling(connection, *gap, plan, zqId, zqVendas, zqItens);
    if (written.refusal) Refuse(hooks, *written.refusal);
    if (hooks.written) hooks.written(written.idVenda, plan);
    if (hooks.runAnalysis) hooks.runAnalysis();
}
