#include "audit/analysis.h"

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "audit/analysis_clean_up.h"
#include "audit/analysis_wait.h"
#include "audit/chain_order.h"
#include "audit/chain_walk.h"
#include "audit/empty_list_reason.h"
#include "audit/gap_table.h"
#include "audit/period_conditions.h"
#include "audit/plans/chain_context.h"
#include "audit/plans/chain_read_ahead.h"
#include "audit/plans/chain_sales.h"
#include "audit/plans/period_rows.h"
#include "audit/station_indexes.h"
#include "db/connection.h"
#include "db/connection_settings.h"
#include "db/errors.h"
#include "db/query.h"
#include "db/read_snapshot.h"

namespace {

// Calling an empty std::function throws, so a hook the caller left unset is passed over here.
void Call(const std::function<void()> &hook) {
    if (hook) hook();
}

}  // namespace

QStringList AnalysisQueryLines(const AuditPeriod &period) {
    QStringList lines{
        QStringLiteral("SELECT"),
        QStringLiteral("  ADDTIME(dtVenda, hrVenda) AS DtHrVenda,"),
        QStringLiteral("  idBico,"),
        QStringLiteral("  idVenda,"),
        QStringLiteral("  encerranteInicial,"),
        QStringLiteral("  encerranteFinal,"),
        QStringLiteral("  (SELECT"),
        QStringLiteral("     p.valVenda"),
        QStringLiteral("   FROM bicos b"),
        QStringLiteral("     JOIN tanques t ON(t.idTanque = b.idTanque)"),
        QStringLiteral("     JOIN produtos p ON(p.idProduto = t.idProduto)"),
        QStringLiteral("   WHERE b.idBico = v.idBico"),
        QStringLiteral("   LIMIT 1) AS ValVenda"),
        QStringLiteral("FROM vendas v"),
    };
    lines << PeriodConditionLines(period) << QStringLiteral("ORDER BY");
    const QStringList order = ChainOrderColumns();
    for (qsizetype i = 0; i < order.size(); ++i)
        lines << QStringLiteral("  ") + order[i] + (i + 1 < order.size() ? QStringLiteral(",") : QString());
    return lines;
}

AnalysisEnd AnalyzeGaps(TZConnection &connection, TGapTable &table, const ConnectionSettings &settings,
                        const AuditPeriod &period, const CommandHooks &hooks) {
    // Waiting, cancelling, and the list put back when cancelled.
    const ListBeforeAnalysis previousList(table, connection);
    const StatementWaitScope wait(connection, hooks.keepWaiting);
    // Freed after the clean-up, on every way out.
    std::unique_ptr<TZQuery> zqAbs;
    AnalysisCleanUp cleanUp(table, connection, previousList, hooks.resetCursor);
    try {
        Call(hooks.setWaitCursor);
        table.DisableControls();
        cleanUp.ControlsDisabled();
        table.EmptyDataSet();
        connection.Disconnect();
        settings.ApplyTo(connection);
        connection.Connect();
        // The analysis's own statements may take long on a large station;
        // the operator's Cancelar bounds them instead of a read limit.
        const LongWorkScope longWork(connection);
        // The query and every statement after it read one state of the
        // station: a sale dated into or out of the period meanwhile can
        // neither stand in no read (a gap listed that never was) nor in two.
        // The second session's reads are another state: checked (chain_context.h).
        ReadSnapshot snapshot(connection);
        // Stopped, if still at work, when it goes out of scope.
        ChainReadAheadSession readAhead(connection, period);
        zqAbs = std::make_unique<TZQuery>();
        zqAbs->SetConnection(&connection);
        zqAbs->SQL().SetLines(AnalysisQueryLines(period));
        zqAbs->Open();
        AnalysisQueryRows periodRows(*zqAbs);
        const std::vector<NozzleStretch> stretches = PeriodStretches(
            periodRows, readAhead.MayReadAround() ? TallyOf::SalesAndReadings : TallyOf::Sales);
        const bool periodHasSales = !periodRows.Eof();
        std::vector<ChainSale> otherDates;
        if (!stretches.empty()) {
            Call(hooks.analysisQueryRead);
            const std::optional<ChainReadAhead> ahead = readAhead.Take(hooks.keepWaiting);
            const StationIndexes indexes = ahead ? ahead->indexes : ReadStationIndexes(connection);
            if (hooks.stationIndexesRead) hooks.stationIndexesRead(indexes);
            Call(hooks.betweenStatements);
            otherDates = ReadOtherDateSales(connection, indexes, period, stretches,
                                            ahead && ahead->around ? &*ahead->around : nullptr);
        }
        snapshot.End();
        ChainSales sales(periodRows, std::move(otherDates));
        WalkAnalysisRows(sales, table);
        if (hooks.listEmpty && table.IsEmpty())
            hooks.listEmpty(WhyTheListIsEmpty(connection, period, periodHasSales));
    } catch (const EZStatementCancelled &) {
        // The operator's Cancelar is no error: the list from before comes back.
        cleanUp.FinishCancelled();
        return AnalysisEnd::Cancelled;
    }
    cleanUp.Finish();
    return AnalysisEnd::Finished;
}
