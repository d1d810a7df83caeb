/*
 * Builds the texts and dialogs around writing several lost fuelings at once: the question before,
 * the progress during and the summary after. AskBatchWrite shows the planned sales in a
 * BatchWriteConfirmation and returns the operator's answer. While the sales are being written,
 * BatchWriteProgress::BeforeSale moves the bar and reports whether to go on. ShowBatchWriteSummary
 * then turns the result into a headline and details. The text builders take the locale as a
 * parameter, and the two functions that open a dialog pass the system's.
 */
#include "app/batch_write_dialogs.h"

#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QStringList>
#include <QTableWidget>
#include <QVBoxLayout>

#include "app/gap_confirmation.h"
#include "app/message_box.h"
#include "audit/date_time_text.h"
#include "exports/grid_columns.h"

namespace {

// Singular for exactly 1, plural otherwise, so zero gives "0 vendas". The question, the sums, the
// write button and the summary's headline share it.
QString SaleCount(qsizetype count) {
    return count == 1 ? QStringLiteral("1 venda") : QStringLiteral("%1 vendas").arg(count);
}

// A selected row as the grid lists it.
QString RowName(const Gap &gap) {
    return QStringLiteral("Bico %1, %2").arg(gap.Bico).arg(gap.Data);
}

// The first arg call fills %1 with the nozzle; the second fills %2 to %6 in one pass. Date and
// time are separate fields of the plan and are added to make one moment.
QString WrittenSaleText(const PlannedLostFueling &sale, const QLocale &locale) {
    const TAbastecimento &a = sale.plan.Abastecimento;
    return QStringLiteral("bico %1, %2, %3 -> %4, %5 L, %6")
        .arg(a.IdBico)
        .arg(DateTimeText(a.DtVenda + a.HrVenda, locale), ReadingText(a.EncerranteInicial, locale),
             ReadingText(a.EncerranteFinal, locale), ReadingText(sale.plan.qtde, locale),
             MoneyText(sale.plan.subTotal, locale));
}

// Appends nothing for an empty list, so a caller's text can stay empty. The blank line separates
// this section from earlier ones and is skipped when it would come first.
void AddLeftOut(QStringList &lines, const std::vector<LeftOutGap> &leftOut) {
    if (leftOut.empty()) return;
    if (!lines.isEmpty()) lines << QString();
    lines << QStringLiteral("Deixadas de fora (%1):").arg(leftOut.size());
    for (const LeftOutGap &row : leftOut) {
        const QString why =
            row.discontinuity
                ? QStringLiteral("descontinuidade de encerrante, não é gravada como ABS: %1").arg(row.reason)
                : row.reason;
        // Both texts go in with one arg call, so a "%1" inside a reason is kept as text and not
        // taken for a marker.
        lines << QStringLiteral("%1: %2").arg(RowName(row.gap), why);
    }
}

// The order must match the cells built for each row in BatchWriteConfirmation, which also picks
// out columns 1 and 5 by position for their alignment.
const QStringList kColumns{
    QStringLiteral("Bico"),
    QStringLiteral("Data e hora"),
    QStringLiteral("EncerranteInicial"),
    QStringLiteral("EncerranteFinal"),
    QStringLiteral("Qtde"),
    QStringLiteral("Produto"),
    QStringLiteral("Val. Un"),
    QStringLiteral("Total"),
};

}  // namespace

// Works for an empty plan too: the question then says that no selected row can be written, the
// table is hidden, the write button is disabled and Cancelar becomes the default. The notes still
// tell why rows were left out.
BatchWriteConfirmation::BatchWriteConfirmation(const LostFuelingBatchPlan &batch, const QString &database,
                                               const QString &host, const QLocale &locale, QWidget *parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("BatchWriteConfirmation"));
    setWindowTitle(QStringLiteral("Gravar ABS"));
    setWindowModality(Qt::ApplicationModal);
    const qsizetype count = batch.sales.size();

    Question = new QLabel(this);
    Question->setObjectName(QStringLiteral("Question"));
    Question->setTextFormat(Qt::PlainText);  // the database's name is shown as typed
    Question->setWordWrap(true);
    Question->setText(count == 0
                          ? QStringLiteral("Nenhuma das linhas selecionadas pode ser gravada como ABS.")
                          : QStringLiteral("Gravar %1 ABS no banco %2 em %3? Cada venda é conferida e "
                                           "gravada como no duplo clique, uma de cada vez.")
                                .arg(SaleCount(count), database, host));

    Sales = new QTableWidget(static_cast<int>(count), static_cast<int>(kColumns.size()), this);
    Sales->setObjectName(QStringLiteral("Sales"));
    Sales->setHorizontalHeaderLabels(kColumns);
    Sales->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Sales->setSelectionBehavior(QAbstractItemView::SelectRows);
    Sales->verticalHeader()->setVisible(false);
    for (int row = 0; row < count; ++row) {
        const PlannedLostFueling &sale = batch.sales[row];
        const TAbastecimento &a = sale.plan.Abastecimento;
        const QStringList cells{
            QString::number(a.IdBico),
            DateTimeText(a.DtVenda + a.HrVenda, locale),
            ReadingText(a.EncerranteInicial, locale),
            ReadingText(a.EncerranteFinal, locale),
            ReadingText(sale.plan.qtde, locale),
            a.Nome,
            PriceText(a.ValUn, locale),
            MoneyText(sale.plan.subTotal, locale),
        };
        for (int column = 0; column < cells.size(); ++column) {
            auto *item = new QTableWidgetItem(cells[column]);
            // Date (1) and product (5) keep the default alignment; the numeric columns are
            // right-aligned so that their digits line up.
            if (column != 1 && column != 5) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            // The table takes ownership of the item.
            Sales->setItem(row, column, item);
        }
    }
    Sales->resizeColumnsToContents();
    Sales->setVisible(count > 0);

    Sums = new QLabel(this);
    Sums->setObjectName(QStringLiteral("Sums"));
    Sums->setText(
        QStringLiteral("%1, %2 L, total %3")
            .arg(SaleCount(count), ReadingText(batch.Litres(), locale), MoneyText(batch.Total(), locale)));

    Notes = new QPlainTextEdit(this);
    Notes->setObjectName(QStringLiteral("Notes"));
    Notes->setReadOnly(true);
    Notes->setPlainText(BatchWriteNotes(batch, locale));
    // BatchWriteNotes returns an empty text when there is nothing to remark, and the box then
    // takes no room.
    Notes->setVisible(!Notes->toPlainText().isEmpty());

    auto *buttons = new QDialogButtonBox(this);
    Write =
        buttons->addButton(QStringLiteral("Gravar %1").arg(SaleCount(count)), QDialogButtonBox::AcceptRole);
    Write->setObjectName(QStringLiteral("Write"));
    Write->setEnabled(count > 0);
    Cancel = buttons->addButton(QStringLiteral("Cancelar"), QDialogButtonBox::RejectRole);
    Cancel->setObjectName(QStringLiteral("Cancel"));
    (count > 0 ? Write : Cancel)->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Question);
    // The stretch of 1 gives the table the spare height when the dialog grows.
    layout->addWidget(Sales, 1);
    layout->addWidget(Sums);
    layout->addWidget(Notes);
    layout->addWidget(buttons);
    resize(820, 480);
}

bool AskBatchWrite(const LostFuelingBatchPlan &batch, const QString &database, const QString &host,
                   QWidget *parent) {
    BatchWriteConfirmation dialog(batch, database, host, QLocale::system(), parent);
    // Closing the dialog or pressing Escape counts as a refusal, just like Cancelar.
    return dialog.exec() == QDialog::Accepted;
}

// A sale can give two lines, one for its price and one for running backwards in time, each led by
// its row's name. The left-out rows follow.
QString BatchWriteNotes(const LostFuelingBatchPlan &batch, const QLocale &locale) {
    QStringList lines;
    for (const PlannedLostFueling &sale : batch.sales) {
        QStringList notes;
        if (const QString note = PriceNotTheListsNote(sale.gap, sale.plan, locale); !note.isEmpty())
            notes << note;
        if (sale.gap.runsBackwardsInTime) notes << BackwardsInTimeWarning();
        for (const QString &note : notes) lines << QStringLiteral("%1: %2").arg(RowName(sale.gap), note);
    }
    AddLeftOut(lines, batch.leftOut);
    return lines.join(u'\n');
}

QString BatchWriteSummaryHeadline(const LostFuelingBatchResult &result) {
    // Rows left out of the plan are not counted. With 5 written, 1 refused and 2 not tried, the
    // headline reads "5 vendas de 8 gravadas."
    const qsizetype planned = result.written.size() + result.refused.size() + result.notTried.size();
    const qsizetype written = result.written.size();
    return QStringLiteral("%1 de %2 gravadas.").arg(SaleCount(written), QString::number(planned));
}

// Each section appears only if it has something to tell, with a blank line before it unless it is
// the first.
QString BatchWriteSummaryDetails(const LostFuelingBatchResult &result, const QLocale &locale) {
    QStringList lines;
    if (!result.written.empty()) {
        lines << QStringLiteral("Gravadas (%1), com o id da nova venda:").arg(result.written.size());
        for (const auto &w : result.written)
            lines << QStringLiteral("venda %1: %2").arg(w.idVenda).arg(WrittenSaleText(w.sale, locale));
    }
    if (!result.refused.empty()) {
        if (!lines.isEmpty()) lines << QString();
        lines << QStringLiteral("Recusadas (%1):").arg(result.refused.size());
        for (const auto &r : result.refused)
            lines << QStringLiteral("%1: %2").arg(RowName(r.sale.gap), r.refusal.message);
    }
    if (!result.notTried.empty()) {
        if (!lines.isEmpty()) lines << QString();
        // The same list has two possible causes, and the cancelled flag picks the heading.
        lines << (result.cancelled ? QStringLiteral("Não gravadas, por Cancelar (%1):")
                                   : QStringLiteral("Não gravadas, a gravação parou (%1):"))
                     .arg(result.notTried.size());
        for (const PlannedLostFueling &sale : result.notTried) lines << RowName(sale.gap);
    }
    AddLeftOut(lines, result.leftOut);
    if (!result.fault.isEmpty()) {
        if (!lines.isEmpty()) lines << QString();
        lines
            << QStringLiteral("A gravação parou por um erro do servidor ou da conexão: %1").arg(result.fault);
    }
    return lines.join(u'\n');
}

void ShowBatchWriteSummary(const LostFuelingBatchResult &result) {
    // Left-out rows alone do not make it a warning, since the confirmation's notes list such rows
    // beforehand.
    const bool allWell = result.refused.empty() && result.notTried.empty() && result.fault.isEmpty();
    ApplicationMessageBox(BatchWriteSummaryHeadline(result), QStringLiteral("Gravar ABS"),
                          allWell ? QMessageBox::Information : QMessageBox::Warning, QMessageBox::Ok,
                          QMessageBox::Ok, BatchWriteSummaryDetails(result, QLocale::system()));
}

// The range starts as 0 to 1 because the count comes with BeforeSale; 0 to 0 would show a busy
// indicator instead.
BatchWriteProgress::BatchWriteProgress(QWidget *parent, int afterMs)
    : dialog_(new QProgressDialog(QStringLiteral("Gravando as vendas ABS\u2026"), QStringLiteral("Cancelar"),
                                  0, 1, parent)) {
    dialog_->setObjectName(QStringLiteral("BatchWriteProgress"));
    dialog_->setWindowTitle(QStringLiteral("Gravar ABS"));
    dialog_->setWindowModality(Qt::ApplicationModal);
    dialog_->setAutoClose(false);
    // Without this the dialog would reset itself on reaching its maximum.
    dialog_->setAutoReset(false);
    dialog_->setMinimumDuration(afterMs);
    dialog_->setValue(0);
}

BatchWriteProgress::~BatchWriteProgress() {
    // Deleted here and not left to the parent, which would keep the dialog until its own end.
    delete dialog_;
}

bool BatchWriteProgress::BeforeSale(int index, int count) {
    // The maximum is set before the value, which could otherwise lie outside the initial range of
    // 0 to 1.
    dialog_->setMaximum(count);
    // The label counts from one, the bar from zero: index 2 of 40 reads "3 de 40" with two done.
    // The min keeps a call with index equal to count at "40 de 40".
    dialog_->setLabelText(
        QStringLiteral("Gravando as vendas ABS: %1 de %2\u2026").arg(std::min(index + 1, count)).arg(count));
    // On a modal progress dialog a new value also processes pending events, which lets a click on
    // Cancelar arrive before wasCanceled is read below.
    dialog_->setValue(index);
    // Once the dialog shows, its Cancel can be clicked although the program is busy.
    if (dialog_->isVisible() && !busyPointer_) {
        // Replaces the current override cursor instead of stacking another, so no extra restore is
        // needed. The flag keeps this to one change per batch.
        QGuiApplication::changeOverrideCursor(QCursor(Qt::BusyCursor));
        busyPointer_ = true;
    }
    return !dialog_->wasCanceled();
}
