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
#include "audit/server_error_hint.h"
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

namespace {

// host:port as the station list gives them, for a station whose login could
// not be read whole.
QString ListedServer(const StationEntry &station) {
    const QString port = station.Value(QStringLiteral("porta"));
    return station.Value(QStringLiteral("host")) + QLatin1Char(':') +
           (port.isNull() ? QString::number(kDefaultPort) : port);
}

}  // namespace

StationOutcome StationNotStarted(const StationEntry &station) {
    StationOutcome outcome;
    outcome.name = station.name;
    outcome.server = ListedServer(station);
    outcome.error = QStringLiteral("não analisado: a execução foi interrompida.");
    return outcome;
}

StationOutcome AuditStation(const StationEntry &station, const StationJob &job) {
    QElapsedTimer timer;
    timer.start();
    StationOutcome outcome;
    outcome.name = station.name;
    outcome.server = ListedServer(station);
    const qint64 limitMs = static_cast<qint64>(job.stationSeconds) * 1000;
    const auto interrupted = [&job] { return job.interrupted && job.interrupted->load(); };
    ConnectionSettings settings;
    try {
        settings = StationLogin(station, job.listFolder);
        outcome.server = HostPortText(settings.hostName, settings.port);
        TZConnection connection;
        connection.LibraryLocation = job.libraryLocation;
        TGapTable table;
        table.CreateDataSet();
        CommandHooks hooks;
        // A nozzle the station lacks fails the station, as a wrong login does:
        // an empty list would pass for a nozzle without gaps.
        hooks.listEmpty = [&job, &settings](EmptyListReason why) {
            if (why == EmptyListReason::NoSuchNozzle)
                throw Exception(QStringLiteral("o bico %1 não existe no banco %2: confira --bico.")
                                    .arg(job.period.Nozzle())
                                    .arg(settings.database)
                                    .toStdString());
        };
        hooks.keepWaiting = [&] { return !interrupted() && timer.elapsed() < limitMs; };
        if (AnalyzeGaps(connection, table, settings, job.period, hooks) == AnalysisEnd::Cancelled) {
            outcome.error = interrupted()
                                ? QStringLiteral("interrompido: a execução foi interrompida.")
                                : QStringLiteral("interrompido: passou do limite de %1 s (--limite).")
                                      .arg(job.stationSeconds);
        } else {
            GapReportHeading heading;
            heading.database = settings.database;
            heading.host = settings.hostName;
            heading.port = settings.port;
            heading.period = job.period;
            heading.madeAt = QDateTime::currentDateTime();
            heading.station = station.name;
            // For the report's sums per product: one more read, on the same session.
            heading.products = ReadNozzleProducts(connection, table);
            connection.Disconnect();
            WriteStationFiles(job, station.name, table, heading);
            outcome.sums = SumGaps(table).overall;
        }
    } catch (const std::exception &error) {
        outcome.error = ErrorDisplayText(error);
        if (const QString hint = ServerErrorHint(error, settings); !hint.isEmpty())
            outcome.error += QLatin1Char(' ') + hint;
    } catch (...) {
        outcome.error = QStringLiteral("erro desconhecido.");
    }
    if (!outcome.Analysed()) outcome.error += RemoveEarlierFiles(job, station.name);
    outcome.seconds = static_cast<double>(timer.elapsed()) / 1000.0;
    return outcome;
}
