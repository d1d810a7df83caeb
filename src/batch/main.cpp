// quebra-encerrante-lote: the window's analysis and exits over a list of
// stations, for scheduled runs. It has no path to the code that writes to a
// station database: it links only the audit's read side.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "batch/batch_options.h"
#include "batch/batch_run.h"
#include "batch/batch_summary.h"
#include "batch/console.h"
#include "batch/files_locale.h"
#include "batch/station_list.h"
#include "calc/extended.h"
#include "config-quebra-encerrante.h"
#include "db/client_threads.h"
#include "exports/error_text.h"
#include "exports/file_size_limit.h"
#include "exports/visible_text.h"
#include "exports/whole_save_file.h"

namespace {

constexpr int kFailed = 2;

// Every line told holds outside text (names, paths, the server's errors):
// nothing in it may act on the terminal.
void Print(std::FILE *stream, const QString &line) {
    PrintText(stream, VisibleText(line) + u'\n');
}

// Qt's own remarks (a missing runtime folder without a session, say) are no
// concern of a scheduled run: only its errors are told.
void QtMessages(QtMsgType type, const QMessageLogContext &, const QString &message) {
    if (type == QtCriticalMsg || type == QtFatalMsg) Print(stderr, message);
}

// Set by Ctrl+C (or a TERM): the stations under way stop, the rest are
// marked, and resumo.csv is written all the same.
std::atomic<bool> interrupted{false};

int Fail(const QString &why) {
    Print(stderr, QStringLiteral("quebra-encerrante-lote: ") + why);
    return kFailed;
}

int RunBatch(int argc, char *argv[]) {
    QLocale::setDefault(BatchFilesLocale());
    const CommandLine commandLine = ReadCommandLine(ProgramArguments(argc, argv), QDate::currentDate());
    if (commandLine.help) {
        PrintText(stdout, BatchHelpText());
        return 0;
    }
    if (commandLine.version) {
        PrintText(stdout, QStringLiteral("quebra-encerrante-lote " QE_VERSION "\n"));
        return 0;
    }
    if (!commandLine.options) return Fail(commandLine.error);
    const BatchOptions &options = *commandLine.options;

    // The report is painted without a screen: Qt gets only the program's
    // name, and no display is looked for.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(QtMessages);
    int qtArgumentCount = 1;
    QGuiApplication application(qtArgumentCount, argv);
    SetArithmeticEnvironment();
    IgnoreFileSizeLimitSignal();

    try {
        const std::vector<StationEntry> stations = ReadStationList(options.stationsFile);
        const QString asked = QDir(options.outputFolder).absolutePath();
        const QString output =
            options.folderPerPeriod ? QDir(asked).filePath(PeriodFolderName(options.Period())) : asked;
        if (std::error_code error;
            !std::filesystem::create_directories(std::filesystem::path(output.toStdU16String()), error) &&
            error)
            return Fail(QStringLiteral("a pasta de saída \"%1\" não pôde ser criada: %2.")
                            .arg(output, QString::fromLocal8Bit(error.message())));

        StationJob job;
        job.listFolder = QFileInfo(options.stationsFile).absolutePath();
        job.outputFolder = output;
        job.libraryLocation = QCoreApplication::applicationDirPath() + QLatin1Char('/') +
                              QStringLiteral(QE_CLIENT_LIBRARY_NAME);
        job.period = options.Period();
        job.locale = BatchFilesLocale();
        job.stationSeconds = options.stationSeconds;
        job.interrupted = &interrupted;
        InterruptOnSignals(&interrupted);
        PrepareClientThreads(job.libraryLocation);

        // One line per station on a terminal; errors always, on stderr.
        const bool terminal = IsTerminal(stdout);
        const std::vector<StationOutcome> outcomes =
            AuditStations(stations, job, options.parallel, [&](const StationOutcome &outcome) {
                if (!outcome.Analysed())
                    Print(stderr, QStringLiteral("Posto \"%1\": %2").arg(outcome.name, outcome.error));
                else if (terminal)
                    Print(stdout, ProgressLine(outcome, job.locale));
            });

        const QString summary = QDir(output).filePath(QStringLiteral("resumo.csv"));
        SaveFileAtomically(summary, SummaryCsv(outcomes, job.period, job.locale));
        if (terminal) Print(stdout, QStringLiteral("Resumo: %1").arg(summary));
        return BatchExitCode(outcomes);
    } catch (const std::exception &error) {
        return Fail(ErrorDisplayText(error));
    }
}

}  // namespace

int main(int argc, char *argv[]) {
    // A second session still connecting when its station's analysis ended
    // (or was stopped) must not outlive the process's end.
    return ExitStatusAfterConnectAttempts(RunBatch(argc, argv));
}
