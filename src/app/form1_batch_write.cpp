// The grid menu's entry that writes the selected rows' lost fuelings with one
// confirmation.
#include <QAction>
#include <QMenu>
#include <QPushButton>
#include <optional>
#include <vector>

#include "app/batch_write_dialogs.h"
#include "app/db_grid_ex.h"
#include "app/error_display.h"
#include "app/form1.h"
#include "app/list_line_text.h"
#include "app/list_status_line.h"
#include "app/wait_cursor.h"
#include "audit/gap_table.h"
#include "audit/server_error_hint.h"
#include "audit_write/lost_fueling_batch.h"
#include "calc/exception.h"

namespace {

bool SameGap(const Gap &a, const Gap &b) {
    return a.Bico == b.Bico && a.idVendaAnterior == b.idVendaAnterior &&
           a.idVendaPosterior == b.idVendaPosterior;
}

int RowOf(const TGapTable &table, const Gap &gap) {
    for (int row = 0; row < table.RecordCount(); ++row)
        if (SameGap(table.Row(row), gap)) return row;
    return -1;
}

// After the analysis: the gap that was current where it is still listed,
// else the first gap listed after it before, else the last row.
void KeepCurrentRow(TGapTable &table, const std::vector<Gap> &before, int current) {
    if (current < 0 || table.IsEmpty()) return;
    for (std::size_t i = static_cast<std::size_t>(current); i < before.size(); ++i) {
        if (const int row = RowOf(table, before[i]); row >= 0) {
            table.SetRecNo(row);
            return;
        }
    }
    table.SetRecNo(table.RecordCount() - 1);
}

}  // namespace

void TForm1::WriteSelectedGaps() {
    if (!zqId || !zqVendas || !zqItens) throw Exception("The lost-fueling statements were not created");

    std::vector<Gap> selected;
    for (int row : DBGridEx1->SelectedRows()) selected.push_back(FDMemTable1->Row(row));
    if (selected.empty()) {
        StatusLine->ShowNotice(NothingSelectedText(true));
        return;
    }
    std::vector<Gap> listed;
    for (int row = 0; row < FDMemTable1->RecordCount(); ++row) listed.push_back(FDMemTable1->Row(row));
    const int current = FDMemTable1->RecNo();

    std::optional<BatchWriteProgress> progress;
    BatchWriteHooks hooks;
    static_cast<CommandHooks &>(hooks) = WaitCursorHooks();
    // The sales go to the session of the last analysis: its database and host.
    hooks.confirm = [this, &progress](const LostFuelingBatchPlan &batch) {
        if (!AskBatchWrite(batch, ZConnection.Database, HostPortText(ZConnection.HostName, ZConnection.Port),
                           this))
            return false;
        progress.emplace(this, BatchWriteProgressAfterMs);
        return true;
    };
    hooks.beforeSale = [&progress](int index, int count) {
        return !progress || progress->BeforeSale(index, count);
    };
    hooks.runAnalysis = [this, &progress, &listed, current] {
        progress.reset();
        ListTheWrittenListAgain();
        KeepCurrentRow(*FDMemTable1, listed, current);
    };
    hooks.report = &ShowBatchWriteSummary;
    WriteSelectedLostFuelings(ZConnection, selected, *zqId, *zqVendas, *zqItens, hooks);
}
