#include "app/gap_list_exits.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLocale>
#include <QMenu>
#include <QProgressDialog>
#include <QSaveFile>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "app/db_grid_ex.h"
#include "app/error_display.h"
#include "app/wait_cursor.h"
#include "audit/gap_table.h"
#include "exports/gap_export.h"
#include "exports/whole_save_file.h"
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

// Qt's file dialog keeps its history in QtProject.conf under the user's
// settings folder. The program leaves no file of its own behind, so Qt's
// settings go to a temporary folder that is removed when the program ends.
void KeepQtSettingsOffTheUsersDisk() {
    static QTemporaryDir folder;
    static const bool moved = [] {
        for (QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat})
            QSettings::setPath(format, QSettings::UserScope, folder.path());
        return true;
    }();
    (void)moved;
}

// The save dialog: Qt's own (the same everywhere), the suggested name
// selected, its extension added to a name typed without one.
QString AskWithSaveDialog(QWidget *window, const QString &caption, const QString &suggested,
                          const QString &filter) {
    KeepQtSettingsOffTheUsersDisk();
    QFileDialog dialog(window, caption, suggested, filter);
    dialog.setObjectName(QStringLiteral("SaveDialog"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(QFileInfo(suggested).suffix());
    if (dialog.exec() != QDialog::Accepted) return {};
    return dialog.selectedFiles().value(0);
}

// The user's documents folder, or the home folder where there is none.
QString DocumentsOrHome() {
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!documents.isEmpty() && QDir(documents).exists()) return documents;
    return QDir::homePath();
}

}  // namespace

GapListExits::GapListExits(TDBGridEx *grid, TGapTable *table, ListHeading listHeading, QWidget *window)
    : QObject(window), grid_(grid), table_(table), listHeading_(std::move(listHeading)), window_(window) {
    setObjectName(QStringLiteral("GapListExits"));
    Menu = new QMenu(window);
    Menu->setObjectName(QStringLiteral("GapListMenu"));
    actCopiar = MakeAction(QStringLiteral("actCopiar"), QStringLiteral("Copiar"), Menu);
    firstExit_ = actCopiar;
    // Shown in the menu only: the grid itself turns Ctrl+C into a copy.
    actCopiar->setShortcut(QKeySequence::Copy);
    actCopiar->setShortcutContext(Qt::WidgetShortcut);
    Menu->addSeparator();
    actExportarCsv = MakeAction(QStringLiteral("actExportarCsv"), QStringLiteral("Exportar CSV\u2026"), Menu);
    actRelatorioPdf =
        MakeAction(QStringLiteral("actRelatorioPdf"), QStringLiteral("Relatório PDF\u2026"), Menu);

    connect(actCopiar, &QAction::triggered, this, [this] { HandleEvent([this] { CopyGapRows(); }); });
    connect(actExportarCsv, &QAction::triggered, this, [this] { HandleEvent([this] { ExportGapsCsv(); }); });
    connect(actRelatorioPdf, &QAction::triggered, this, [this] { HandleEvent([this] { ExportGapsPdf(); }); });
    connect(grid_, &TDBGridEx::CopyRequested, this, [this] { HandleEvent([this] { CopyGapRows(); }); });

    grid_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(grid_, &QWidget::customContextMenuRequested, this, &GapListExits::PopUpAt);

    AskSavePath = [window](const QString &caption, const QString &suggested, const QString &filter) {
        return AskWithSaveDialog(window, caption, suggested, filter);
    };
    Now = [] { return QDateTime::currentDateTime(); };
}

QAction *GapListExits::AddRowCommand(const QString &name, const QString &text, std::function<void()> run) {
    auto *action = new QAction(text, Menu);
    action->setObjectName(name);
    // Commands keep the order they were added in, above a separator that
    // sets them apart from the exits.
    if (firstExit_ == actCopiar) firstExit_ = Menu->insertSeparator(actCopiar);
    Menu->insertAction(firstExit_, action);
    connect(action, &QAction::triggered, this, std::move(run));
    return action;
}

void GapListExits::PopUpAt(const QPoint &viewportPos) {
    Menu->popup(grid_->viewport()->mapToGlobal(viewportPos));
}

GapReportHeading GapListExits::ReportHeading() const {
    GapReportHeading heading = listHeading_();
    heading.madeAt = Now ? Now() : QDateTime::currentDateTime();
    return heading;
}

QString GapListExits::SuggestedExportPath(const QString &extension) const {
    const GapReportHeading heading = ReportHeading();
    // The folder of the last file saved in this run, else the documents.
    const QString folder = lastFolder_.isEmpty() ? DocumentsOrHome() : lastFolder_;
    return QDir(folder).filePath(
        DefaultExportFileName(heading.period.FirstDay(), heading.period.LastDay(), extension));
}

void GapListExits::Say(const QString &text) const {
    if (Tell) Tell(text);
}

void GapListExits::CopyGapRows() {
    const QList<int> rows = grid_->SelectedRows();
    QApplication::clipboard()->setText(GapRowsAsTabText(*table_, rows, QLocale::system()));
    const QString count = QLocale::system().toString(static_cast<int>(rows.size()));
    Say(rows.size() == 1 ? QStringLiteral("1 linha copiada.")
                         : QStringLiteral("%1 linhas copiadas.").arg(count));
}

void GapListExits::ExportGaps(const QString &caption, const QString &extension, const QString &filter,
                              const std::function<bool(WholeSaveFile &)> &write,
                              const std::function<QString(const QString &)> &saved,
                              const QString &cancelled) {
    QString path = AskSavePath(caption, SuggestedExportPath(extension), filter);
    if (path.isEmpty()) return;
    // A name typed without an extension gets the file's own.
    if (QFileInfo(path).suffix().isEmpty())
        path += (path.endsWith(u'.') ? QString() : QStringLiteral(".")) + extension;
    lastFolder_ = QFileInfo(path).absolutePath();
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
        Say(cancelled);
        return;
    }
    CommitSaved(file);
    Say(saved(QDir::toNativeSeparators(path)));
}

void GapListExits::ExportGapsCsv() {
    ExportGaps(
        QStringLiteral("Exportar CSV"), QStringLiteral("csv"), QStringLiteral("CSV (*.csv)"),
        [this](WholeSaveFile &file) {
            WriteWhole(file, GapTableAsCsv(*table_, QLocale::system()));
            return true;
        },
        [this](const QString &path) {
            const int rows = table_->RecordCount();
            return QStringLiteral("CSV gravado em %1 (%2 %3).")
                .arg(path, QLocale::system().toString(rows),
                     rows == 1 ? QStringLiteral("linha") : QStringLiteral("linhas"));
        },
        QString());
}

void GapListExits::ExportGapsPdf() {
    int pages = 0;
    ExportGaps(
        QStringLiteral("Relatório PDF"), QStringLiteral("pdf"), QStringLiteral("PDF (*.pdf)"),
        [this, &pages](WholeSaveFile &file) {
            ReportProgressDialog progress(window_, ReportProgressAfterMs);
            return WriteGapReportPdf(file, *table_, ReportHeading(), QLocale::system(),
                                     [&progress, &file, &pages](int page, int of) {
                                         pages = of;
                                         // A full disk ends the report at once, not after the last
                                         // page.
                                         return progress.Page(page, of) &&
                                                file.error() == QFileDevice::NoError;
                                     });
        },
        [&pages](const QString &path) {
            return QStringLiteral("Relatório PDF gravado em %1 (%2 %3).")
                .arg(path, QLocale::system().toString(pages),
                     pages == 1 ? QStringLiteral("página") : QStringLiteral("páginas"));
        },
        QStringLiteral("Relatório PDF cancelado; nenhum arquivo gravado."));
}
