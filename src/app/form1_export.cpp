// The gap list's ways out of the window: the clipboard, a CSV file and a
// PDF report. None of them changes the table or the station database.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QProgressDialog>
#include <QSaveFile>
#include <QStandardPaths>

#include "app/date_time_picker.h"
#include "app/db_grid_ex.h"
#include "app/error_display.h"
#include "app/form1.h"
#include "app/gap_export.h"
#include "app/gap_report.h"
#include "app/spin_edit.h"
#include "app/wait_cursor.h"
#include "app/whole_save_file.h"
#include "audit/gap_table.h"
#include "util/scope_exit.h"

namespace {

QAction *MakeAction(const QString &name, const QString &text, QMenu *menu) {
    auto *action = menu->addAction(text);
    action->setObjectName(name);
    return action;
}

// The report's progress, shown once the report has run for `afterMs`, with
// a Cancel button. Modal, so that nothing else in the window runs meanwhile;
// once it shows, the pointer says the program is busy but Cancel can be
// clicked.
class ReportProgressDialog {
public:
    ReportProgressDialog(QWidget *parent, int afterMs)
        : dialog_(QStringLiteral("Gerando o relatório PDF\u2026"), QStringLiteral("Cancelar"), 0, 1, parent) {
        dialog_.setObjectName(QStringLiteral("ReportProgress"));
        dialog_.setWindowTitle(QStringLiteral("Relatório PDF"));
        dialog_.setWindowModality(Qt::ApplicationModal);
        dialog_.setAutoClose(false);
        dialog_.setAutoReset(false);
        dialog_.setMinimumDuration(afterMs);
        dialog_.setValue(0);
    }

    // Whether the report goes on after `page` of `pages`.
    bool Page(int page, int pages) {
        dialog_.setMaximum(pages);
        dialog_.setLabelText(
            QStringLiteral("Gerando o relatório PDF: página %1 de %2\u2026").arg(page).arg(pages));
        dialog_.setValue(page);
        if (dialog_.isVisible() && !busyPointer_) {
            QGuiApplication::changeOverrideCursor(QCursor(Qt::BusyCursor));
            busyPointer_ = true;
        }
        return !dialog_.wasCanceled();
    }

private:
    QProgressDialog dialog_;
    bool busyPointer_ = false;
};

}  // namespace

void TForm1::BuildGapListMenu() {
    GapListMenu = new QMenu(this);
    GapListMenu->setObjectName(QStringLiteral("GapListMenu"));
    actCopiar = MakeAction(QStringLiteral("actCopiar"), QStringLiteral("Copiar"), GapListMenu);
    // Shown in the menu only: the grid itself turns Ctrl+C into a copy.
    actCopiar->setShortcut(QKeySequence::Copy);
    actCopiar->setShortcutContext(Qt::WidgetShortcut);
    GapListMenu->addSeparator();
    actExportarCsv =
        MakeAction(QStringLiteral("actExportarCsv"), QStringLiteral("Exportar CSV\u2026"), GapListMenu);
    actRelatorioPdf =
        MakeAction(QStringLiteral("actRelatorioPdf"), QStringLiteral("Relatório PDF\u2026"), GapListMenu);

    connect(actCopiar, &QAction::triggered, this, [this] { HandleEvent([this] { CopyGapRows(); }); });
    connect(actExportarCsv, &QAction::triggered, this, [this] { HandleEvent([this] { ExportGapsCsv(); }); });
    connect(actRelatorioPdf, &QAction::triggered, this, [this] { HandleEvent([this] { ExportGapsPdf(); }); });
    connect(DBGridEx1, &TDBGridEx::CopyRequested, this, [this] { HandleEvent([this] { CopyGapRows(); }); });

    DBGridEx1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(DBGridEx1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { GapListMenu->popup(DBGridEx1->viewport()->mapToGlobal(pos)); });

    AskSavePath = [this](const QString &caption, const QString &suggested, const QString &filter) {
        return QFileDialog::getSaveFileName(this, caption, suggested, filter);
    };
    Now = [] { return QDateTime::currentDateTime(); };
}

GapReportHeading TForm1::HeadingFromBoxes() const {
    return {edtLocalDataBase->text(),
            edtLocalHostName->text(),
            DateOf(dtp1->DateTime()),
            DateOf(dtp2->DateTime()),
            se1->Value(),
            QDateTime()};
}

GapReportHeading TForm1::ReportHeading() const {
    GapReportHeading heading = analysed_ ? *analysed_ : HeadingFromBoxes();
    heading.MadeAt = Now ? Now() : QDateTime::currentDateTime();
    return heading;
}

QString TForm1::SuggestedExportPath(const QString &extension) const {
    const GapReportHeading heading = ReportHeading();
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return QDir(folder).filePath(DefaultExportFileName(heading.Start, heading.End, extension));
}

void TForm1::CopyGapRows() {
    QApplication::clipboard()->setText(
        GapRowsAsTabText(*FDMemTable1, DBGridEx1->SelectedRows(), QLocale::system()));
}

void TForm1::ExportGaps(const QString &caption, const QString &extension, const QString &filter,
                        const std::function<bool(WholeSaveFile &)> &write) {
    const QString path = AskSavePath(caption, SuggestedExportPath(extension), filter);
    if (path.isEmpty()) return;
    // The hourglass while the file is made; reset on every way out, before an
    // error reaches the error display.
    SetWaitCursor();
    const ScopeExit resetCursor([] { ResetCursor(); });
    WholeSaveFile file(path);
    // A target that cannot be written is told at once, not after the work.
    OpenForSaving(file);
    // Stopped by the user: nothing is kept. Stopped by a failed write: the
    // commit tells of it.
    if (!write(file) && file.error() == QFileDevice::NoError) {
        file.cancelWriting();
        return;
    }
    CommitSaved(file);
}

void TForm1::ExportGapsCsv() {
    ExportGaps(QStringLiteral("Exportar CSV"), QStringLiteral("csv"), QStringLiteral("CSV (*.csv)"),
               [this](WholeSaveFile &file) {
                   WriteWhole(file, GapTableAsCsv(*FDMemTable1, QLocale::system()));
                   return true;
               });
}

void TForm1::ExportGapsPdf() {
    ExportGaps(QStringLiteral("Relatório PDF"), QStringLiteral("pdf"), QStringLiteral("PDF (*.pdf)"),
               [this](WholeSaveFile &file) {
                   ReportProgressDialog progress(this, ReportProgressAfterMs);
                   return WriteGapReportPdf(file, *FDMemTable1, ReportHeading(), QLocale::system(),
                                            [&progress, &file](int page, int pages) {
                                                // A full disk ends the report at once, not after the last
                                                // page.
                                                return progress.Page(page, pages) &&
                                                       file.error() == QFileDevice::NoError;
                                            });
               });
}
