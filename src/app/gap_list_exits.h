#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>
#include <functional>

#include "exports/gap_report.h"

class QAction;
class QMenu;
class QWidget;
class TDBGridEx;
class TGapTable;
class WholeSaveFile;

// The gap list's ways out of the window, and the grid's menu that offers
// them: the clipboard (also Ctrl+C), a CSV file and a PDF report. None of
// them changes the table or the station database, and they add no control
// to the window. The menu is the one place for the grid's commands:
// AddRowCommand puts one above the exits.
class GapListExits : public QObject {
    Q_OBJECT
public:
    // The database, host, period and nozzle of the list shown.
    using ListHeading = std::function<GapReportHeading()>;

    GapListExits(TDBGridEx *grid, TGapTable *table, ListHeading listHeading, QWidget *window);

    QMenu *Menu = nullptr;
    QAction *actCopiar = nullptr;
    QAction *actExportarCsv = nullptr;
    QAction *actRelatorioPdf = nullptr;

    // Asks where to save a file, given a caption, the suggested path and a
    // file filter; an empty answer cancels. A file dialog unless replaced:
    // it leaves no settings file behind. The suggested folder is the
    // documents folder (home without one), then the last one saved to in
    // this run; a name without an extension gets the file's.
    using SavePathAsker = std::function<QString(const QString &, const QString &, const QString &)>;
    SavePathAsker AskSavePath;
    // The moment a report is made; the system clock unless replaced.
    std::function<QDateTime()> Now;
    // How long a report runs before its progress dialog (with "Cancelar")
    // shows, in milliseconds.
    int ReportProgressAfterMs = 500;
    // Where the window tells what an exit did (a file saved and where, rows
    // copied, a report cancelled); nothing is told while it is empty.
    std::function<void(const QString &)> Tell;

    // A command on the grid's current row, above the exits; `run` hands its
    // own errors to the error display.
    QAction *AddRowCommand(const QString &name, const QString &text, std::function<void()> run);
    // Opens the menu at a point of the grid's viewport.
    void PopUpAt(const QPoint &viewportPos);

    // The selected rows (or the current one) to the clipboard as text.
    void CopyGapRows();
    // Every row to a CSV file, or to a PDF report, at a path AskSavePath gives.
    // The target is checked for writing first; a cancelled report leaves no
    // file.
    void ExportGapsCsv();
    void ExportGapsPdf();
    // The list's heading, made now.
    GapReportHeading ReportHeading() const;

private:
    QString SuggestedExportPath(const QString &extension) const;
    // Asks for a path, opens it for writing and lets `write` fill it; the
    // file is kept only when `write` returns true. Nothing on Cancel.
    // `saved` gives what to tell once the file at its path is kept;
    // `cancelled` what to tell when `write` stopped on the user's word.
    void ExportGaps(const QString &caption, const QString &extension, const QString &filter,
                    const std::function<bool(WholeSaveFile &)> &write,
                    const std::function<QString(const QString &)> &saved, const QString &cancelled);
    void Say(const QString &text) const;

    TDBGridEx *grid_;
    TGapTable *table_;
    ListHeading listHeading_;
    QWidget *window_;
    QAction *firstExit_ = nullptr;  // row commands go above it
    QString lastFolder_;
};
