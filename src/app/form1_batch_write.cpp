// The grid menu's entry that writes the selected rows' lost fuelings with one
// confirmation, and the keys that open that menu from the keyboard.
#include <QAction>
#include <QKeyEvent>
#include <QMenu>
#include <QPushButton>
#include <optional>
#include <vector>

#include "app/batch_write_dialogs.h"
#include "app/db_grid_ex.h"
#include "app/error_display.h"
#include "app/form1.h"
#include "app/wait_cursor.h"
#include "audit/gap_table.h"
#include "audit/lost_fueling_batch.h"
#include "calc/exception.h"

namespace {

// Shift+F10 and the Menu key open the grid's menu at its current cell, as
// the right button does under the pointer.
class GridMenuKeys : public QObject {
public:
    GridMenuKeys(TDBGridEx *grid, QMenu *menu) : QObject(grid), grid_(grid), menu_(menu) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (watched != grid_ || event->type() != QEvent::KeyPress) return false;
        const auto *key = static_cast<QKeyEvent *>(event);
        const bool menuKey = key->key() == Qt::Key_Menu && key->modifiers() == Qt::NoModifier;
        const bool shiftF10 = key->key() == Qt::Key_F10 && key->modifiers() == Qt::ShiftModifier;
        if (!menuKey && !shiftF10) return false;
        if (!menu_->isVisible()) {
            const QRect cell = grid_->visualRect(grid_->currentIndex());
            emit grid_->customContextMenuRequested(cell.isValid() ? cell.center() : QPoint(0, 0));
        }
        return true;
    }

private:
    TDBGridEx *grid_;
    QMenu *menu_;
};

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

void TForm1::BuildBatchWriteEntry() {
    GapListMenu->addSeparator();
    actGravarSelecionadas = GapListMenu->addAction(QStringLiteral("Gravar ABS das selecionadas\u2026"));
    actGravarSelecionadas->setObjectName(QStringLiteral("actGravarSelecionadas"));
    connect(actGravarSelecionadas, &QAction::triggered, this,
            [this] { HandleEvent([this] { WriteSelectedGaps(); }); });
    DBGridEx1->installEventFilter(new GridMenuKeys(DBGridEx1, GapListMenu));
}

void TForm1::WriteSelectedGaps() {
    if (!zqId || !zqVendas || !zqItens) throw Exception("The lost-fueling statements were not created");

    std::vector<Gap> selected;
    for (int row : DBGridEx1->SelectedRows()) selected.push_back(FDMemTable1->Row(row));
    std::vector<Gap> listed;
    for (int row = 0; row < FDMemTable1->RecordCount(); ++row) listed.push_back(FDMemTable1->Row(row));
    const int current = FDMemTable1->RecNo();

    std::optional<BatchWriteProgress> progress;
    BatchWriteHooks hooks;
    static_cast<CommandHooks &>(hooks) = WaitCursorHooks();
    // The sales go to the session of the last analysis: its database and host.
    hooks.confirm = [this, &progress](const LostFuelingBatchPlan &batch) {
        if (!AskBatchWrite(batch, ZConnection.Database, ZConnection.HostName, this)) return false;
        progress.emplace(this, BatchWriteProgressAfterMs);
        return true;
    };
    hooks.beforeSale = [&progress](int index, int count) {
        return !progress || progress->BeforeSale(index, count);
    };
    hooks.runAnalysis = [this, &progress, &listed, current] {
        progress.reset();
        btn1Click(btn1);
        KeepCurrentRow(*FDMemTable1, listed, current);
    };
    hooks.report = &ShowBatchWriteSummary;
    WriteSelectedLostFuelings(ZConnection, selected, *zqId, *zqVendas, *zqItens, hooks);
}
