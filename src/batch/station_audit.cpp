#include "batch/station_audit.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QTime>

#include "audit/analysis.h"
#include "audit/gap_table.h"
#include "batch/station_list.h"
#include "batch/station_login.h"
#include "db/connection.h"
#include "db/date_time.h"
#include "exports/error_text.h"
#include "exports/gap_export.h"
#include "exports/gap_report.h"
#include "exports/whole_save_file.h"

namespace {

void WriteStationFiles(const StationJob &job, const QString &name, const TGapTable &table,
                       const GapReportHeading &heading) {
    const QDir folder(job.outputFolder);
    WholeSaveFile csv(folder.filePath(name + QStringLiteral(".csv")));
    WholeSaveFile pdf(folder.filePath(name + QStringLiteral(".pdf")));
    OpenForSaving(csv);
    OpenForSaving(pdf);
    WriteWhole(csv, GapTableAsCsv(table, job.locale));
    // A failed write ends the report at once; the commit then tells of it.
    WriteGapReportPdf(pdf, table, heading, job.locale,
                      [&pdf](int, int) { return pdf.error() == QFileDevice::NoError; });
    CommitSaved(csv);
    CommitSaved(pdf);
}

}  // namespace

StationOutcome AuditStation(const StationEntry &station, const StationJob &job) {
    QElapsedTimer timer;
    timer.start();
    StationOutcome outcome;
    outcome.name = station.name;
    try {
        const ConnectionSettings settings = StationLogin(station, job.listFolder);
        TZConnection connection;
        connection.LibraryLocation = job.libraryLocation;
        TGapTable table;
        table.CreateDataSet();
        AnalyzeGaps(connection, table, settings, job.period, {});
        connection.Disconnect();
        const GapReportHeading heading{settings.database, settings.hostName, job.period,
                                       QDateTime::currentDateTime()};
        WriteStationFiles(job, station.name, table, heading);
        outcome.sums = SumGaps(table).overall;
    } catch (const std::exception &error) {
        outcome.error = ErrorDisplayText(error);
    } catch (...) {
        outcome.error = QStringLiteral("erro desconhecido.");
    }
    outcome.seconds = static_cast<double>(timer.elapsed()) / 1000.0;
    return outcome;
}
