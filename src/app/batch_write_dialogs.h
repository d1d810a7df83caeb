#pragma once

#include <QDialog>
#include <QLocale>
#include <QString>

#include "audit_write/lost_fueling_batch.h"

class QLabel;
class QPlainTextEdit;
class QProgressDialog;
class QPushButton;
class QTableWidget;

// The one question before the selected lost fuelings are written: a table of
// the sales exactly as they will be written (nozzle, date and time, both
// readings, litres, product, unit price, total), their count, litres and
// total, the notes on prices that are not the grid's Val. Un, the rows left
// out and why, and the database and host written to. "Gravar N vendas"
// accepts, "Cancelar" (Escape, the close button) rejects; with no sale to
// write only Cancelar can be pressed.
class BatchWriteConfirmation : public QDialog {
    Q_OBJECT
public:
    BatchWriteConfirmation(const LostFuelingBatchPlan &batch, const QString &database, const QString &host,
                           const QLocale &locale, QWidget *parent = nullptr);

    QLabel *Question = nullptr;
    QTableWidget *Sales = nullptr;
    QLabel *Sums = nullptr;
    QPlainTextEdit *Notes = nullptr;  // prices and rows left out; hidden when there is none
    QPushButton *Write = nullptr;
    QPushButton *Cancel = nullptr;
};

// Shows the question modally; true when the operator chose to write.
bool AskBatchWrite(const LostFuelingBatchPlan &batch, const QString &database, const QString &host,
                   QWidget *parent);

// The text of the notes below the table: one block per sale whose price is
// not the grid's (or whose chain runs backwards in time), then the rows left
// out, each with its reason.
QString BatchWriteNotes(const LostFuelingBatchPlan &batch, const QLocale &locale);

// The summary after the run: the first line for the box's text, the rest
// (written with their new ids, refused with reasons, not tried, left out,
// the fault that stopped the run) for below it.
QString BatchWriteSummaryHeadline(const LostFuelingBatchResult &result);
QString BatchWriteSummaryDetails(const LostFuelingBatchResult &result, const QLocale &locale);
void ShowBatchWriteSummary(const LostFuelingBatchResult &result);

// The run's progress, shown once it has taken `afterMs`, with "Cancelar":
// a Cancel stops the run before its next sale.
class BatchWriteProgress {
public:
    BatchWriteProgress(QWidget *parent, int afterMs);
    ~BatchWriteProgress();
    BatchWriteProgress(const BatchWriteProgress &) = delete;
    BatchWriteProgress &operator=(const BatchWriteProgress &) = delete;

    // Whether the run goes on with sale `index` of `count`.
    bool BeforeSale(int index, int count);

private:
    QProgressDialog *dialog_;
    bool busyPointer_ = false;
};
