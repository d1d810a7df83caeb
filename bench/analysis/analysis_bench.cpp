// Times the Analyze command on a station database filled by
// scripts/bench-analysis.sh. The server comes from the QE_TEST_DB_* variables
// that scripts/test-db-server.sh exports.
//
//   analysis_bench query [empty]    prints the analysis query as it is sent
//   analysis_bench run DATABASE [empty]
//                                   one whole analysis: connect, query, walk, fill
//   analysis_bench walk DATABASE [REPEATS]
//                                   opens the query once, then times the walk
//                                   alone on the rows already in memory
//
// "empty" asks for a period without sales (1990): the same work without rows,
// so that the fixed cost of each program can be told from the rows' cost.
#include <QDate>
#include <QDateTime>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "audit/analysis.h"
#include "audit/gap_table.h"
#include "db/connection.h"
#include "db/connection_settings.h"
#include "db/query.h"

namespace {

using Clock = std::chrono::steady_clock;

// The generated sales span 2023 and 2024.
struct Period {
    TDateTime start, end;
};
const Period kSales = {EncodeDate(QDate(2023, 1, 1)),
                       EncodeDateTime(QDateTime(QDate(2024, 12, 31), QTime(23, 59, 59, 999)))};
const Period kNoSales = {EncodeDate(QDate(1990, 1, 1)), EncodeDate(QDate(1990, 12, 31))};

Period PeriodOf(int argc, char **argv, int index) {
    return argc > index && std::string(argv[index]) == "empty" ? kNoSales : kSales;
}

QString Env(const char *name) {
    return qEnvironmentVariable(name);
}

ConnectionSettings Settings(const char *database) {
    return {Env("QE_TEST_DB_HOST"), QString::fromLocal8Bit(database), Env("QE_TEST_DB_PORT").toInt(),
            Env("QE_TEST_DB_USER"), Env("QE_TEST_DB_PASSWORD")};
}

double Seconds(Clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

// The process's CPU time: the walk's own cost, whatever else the machine runs.
double CpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

int Query(Period period) {
    const QString text =
        AnalysisQueryLines(period.start, period.end, 0).join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
    std::fputs(text.toUtf8().constData(), stdout);
    return 0;
}

int Run(const char *database, Period period) {
    TZConnection connection;
    connection.LibraryLocation = QStringLiteral(QE_CLIENT_LIBRARY_PATH);
    TGapTable table;
    table.CreateDataSet();
    const auto start = Clock::now();
    AnalyzeGaps(connection, table, Settings(database), period.start, period.end, 0, {});
    std::printf("gaps %d seconds %.3f\n", table.RecordCount(), Seconds(Clock::now() - start));
    return 0;
}

int Walk(const char *database, int repeats) {
    TZConnection connection;
    connection.LibraryLocation = QStringLiteral(QE_CLIENT_LIBRARY_PATH);
    Settings(database).ApplyTo(connection);
    connection.Connect();

    TZQuery zqAbs(&connection);
    for (const QString &line : AnalysisQueryLines(kSales.start, kSales.end, 0)) zqAbs.SQL().Add(line);
    auto start = Clock::now();
    zqAbs.Open();
    const double open = Seconds(Clock::now() - start);

    TGapTable table;
    table.CreateDataSet();
    std::vector<double> walks;
    std::vector<double> cpu;
    for (int r = 0; r < repeats; ++r) {
        table.DisableControls();
        table.EmptyDataSet();
        start = Clock::now();
        const double cpuStart = CpuSeconds();
        WalkAnalysisRows(zqAbs, table);
        cpu.push_back(CpuSeconds() - cpuStart);
        walks.push_back(Seconds(Clock::now() - start));
        table.First();
        table.EnableControls();
    }
    std::sort(walks.begin(), walks.end());
    std::sort(cpu.begin(), cpu.end());
    const double median = walks[walks.size() / 2];
    const double cpuMedian = cpu[cpu.size() / 2];
    const int rows = zqAbs.RecordCount();
    std::printf("%d rows, %d gaps; open %.2f s; walk median %.3f s (%.0f rows/s), CPU %.3f s (%.0f rows/s)\n",
                rows, table.RecordCount(), open, median, rows / median, cpuMedian, rows / cpuMedian);
    return 0;
}

}  // namespace

int main(int argc, char **argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    try {
        if (mode == "query") return Query(PeriodOf(argc, argv, 2));
        if (mode == "run" && argc > 2) return Run(argv[2], PeriodOf(argc, argv, 3));
        if (mode == "walk" && argc > 2) return Walk(argv[2], argc > 3 ? std::max(1, std::atoi(argv[3])) : 5);
    } catch (const std::exception &error) {
        std::fprintf(stderr, "analysis_bench: %s\n", error.what());
        return 1;
    }
    std::fprintf(stderr,
                 "usage: analysis_bench query [empty] | run DATABASE [empty] | walk DATABASE [REPEATS]\n");
    return 2;
}
