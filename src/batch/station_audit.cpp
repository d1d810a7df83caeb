#include "batch/station_audit.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTime>

#include "audit/analysis.h"
#include "audit/empty_list_reason.h"
#include "audit/gap_table.h"
#include "audit/nozzle_products.h"
#include "batch/station_list.h"
#include "batch/station_login.h"
#include "calc/exception.h"
#include "db/connection.h"
#include "db/date_time.h"
#include "exports/error_text.h"
#include "exports/gap_export.h"
#include "exports/gap_report.h"
#include "exports/whole_save_file.h"

namespace {

QString StationFile(const StationJob &job, const QString &name, const char *extension) {
    return QDir(job.outputFolder).filePath(name + u'.' + QLatin1String(extension));
}

void WriteStationFiles(const StationJob &job, const QString &name, const TGapTable &table,
                       const GapReportHeading &heading) {
    WholeSaveFile csv(StationFile(job, name, "csv"));
    WholeSaveFile pdf(StationFile(job, name, "pdf"));
    OpenForSaving(csv);
    OpenForSaving(pdf);
    WriteWhole(csv, GapTableAsCsv(table, job.locale));
    // A failed write ends the report at once; the commit then tells of it.
    WriteGapReportPdf(pdf, table, heading, job.locale,
                      [&pdf](int, int) { return pdf.error() == QFileDevice::NoError; });
    // The report's write errors come out at its commit: before the CSV's.
    CommitSaved(pdf);
    CommitSaved(csv);
}

// A station that failed keeps no files of an earlier run beside a summary
// that says it failed: they would pass for this run's. Says what could not
// be removed, if anything.
QString RemoveEarlierFiles(const StationJob &job, const QString &name) {
    QString left;
    for (const char *extension : {"csv", "pdf"}) {
        QFile file(StationFile(job, name, extension));
        if (!file.exists() || file.remove()) continue;
        left += QStringLiteral(" O arquivo \"%1\" de uma execução anterior não pôde ser apagado: %2.")
                    .arg(QDir::toNativeSeparators(file.fileName()), file.errorString());
    }
    return left;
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
        // A nozzle the station lacks fails the station, as a wrong login does:
        // an empty list would pass for a nozzle without gaps.
        CommandHooks hooks;
        hooks.listEmpty = [&job, &settings](EmptyListReason why) {
            if (why == EmptyListReason::NoSuchNozzle)
                throw Exception(QStringLiteral("o bico %1 não existe no banco %2: confira --bico.")
                                    .arg(job.period.Nozzle())
                                    .arg(settings.database)
                                    .toStdString());
        };
        AnalyzeGaps(connection, table, settings, job.period, hooks);
        GapReportHeading heading;
        heading.database = settings.database;
        heading.host = settings.hostName;
        heading.period = job.period;
        heading.madeAt = QDateTime::currentDateTime();
        heading.port = settings.port;
        heading.station = station.name;
        // For the report's sums per product: one more read, on the same session.
        heading.products = ReadNozzleProducts(connection, table);
        connection.Disconnect();
        WriteStationFiles(job, station.name, table, heading);
        outcome.sums = SumGaps(table).overall;
    } catch (const std::exception &error) {
        outcome.error = ErrorDisplayText(error);
    } catch (...) {
        outcome.error = QStringLiteral("erro desconhecido.");
    }
    if (!outcome.Analysed()) outcome.error += RemoveEarlierFiles(job, station.name);
    outcome.seconds = static_cast<double>(timer.elapsed()) / 1000.0;
    return outcome;
}
