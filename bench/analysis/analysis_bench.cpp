// Times the Analyze command on a station database filled by
// scripts/bench-analysis.sh. The server comes from the QE_TEST_DB_* variables
// that scripts/test-db-server.sh exports.
//
//   analysis_bench query [PERIOD]   prints the analysis query as it is sent
//   analysis_bench other-dates DATABASE [PERIOD]
//                                   prints the statement that reads the sales of
//                                   other dates around the period's, as it is sent
//   analysis_bench run DATABASE [PERIOD]
//                                   one whole analysis: connect, query, read the
//                                   other dates' sales, walk, fill
//   analysis_bench walk DATABASE [REPEATS] [PERIOD]
//                                   opens the query and reads the other dates'
//                                   sales once, then times the walk alone on
//                                   the sales already in memory
//
// PERIOD is "all" (the default: 2023 and 2024, every sale), "june" (June 2024,
// the middle of the history) or "december" (December 2024, the data's last
// month; in both the chain runs on into the sales around the month), or
// "empty" (1990, no sales: the same work without rows, so that the fixed cost
// of each program can be told from the rows' cost).
#include <QDate>
#include <QDateTime>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <utility>
#include <vector>

#include "audit/analysis.h"
#include "audit/chain_walk.h"
#include "audit/gap_table.h"
#include "audit/plans/chain_context.h"
#include "audit/plans/chain_index_statements.h"
#include "audit/plans/chain_sales.h"
#include "audit/plans/one_pass_statements.h"
#include "audit/plans/period_rows.h"
#include "audit/station_indexes.h"
#include "bench_server.h"
#include "db/client_threads.h"
#include "db/connection.h"
#include "db/connection_settings.h"
#include "db/query.h"

namespace {

using Clock = std::chrono::steady_clock;

// The generated sales span 2023 and 2024.
const AuditPeriod kSales = AuditPeriod::OfDays(QDate(2023, 1, 1), QDate(2024, 12, 31));
const AuditPeriod kNoSales = AuditPeriod::OfDays(QDate(1990, 1, 1), QDate(1990, 12, 31));
const AuditPeriod kJune = AuditPeriod::OfDays(QDate(2024, 6, 1), QDate(2024, 6, 30));
const AuditPeriod kDecember = AuditPeriod::OfDays(QDate(2024, 12, 1), QDate(2024, 12, 31));

AuditPeriod PeriodOf(int argc, char **argv, int index) {
    const std::string name = argc > index ? argv[index] : "all";
    if (name == "empty") return kNoSales;
    if (name == "june") return kJune;
    if (name == "december") return kDecember;
    return kSales;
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

int Query(const AuditPeriod &period) {
    const QString text = AnalysisQueryLines(period).join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
    std::fputs(text.toUtf8().constData(), stdout);
    return 0;
}

int OtherDates(const char *database, const AuditPeriod &period) {
    TZConnection connection;
    connection.LibraryLocation = QStringLiteral(QE_CLIENT_LIBRARY_PATH);
    BenchServerSettings(database).ApplyTo(connection);
    TZQuery zqAbs(&connection);
    zqAbs.SQL().SetLines(AnalysisQueryLines(period));
    zqAbs.Open();
    AnalysisQueryRows rows(zqAbs);
    const std::vector<NozzleStretch> stretches = PeriodStretches(rows);
    const StationIndexes indexes = ReadStationIndexes(connection);
    const QStringList lines = indexes.chainIndex ? StretchCountLines(stretches) + QStringList{QString()} +
                                                       ChainDivesLines(period, stretches, stretches)
                                                 : OnePassLines(period, stretches, indexes.primaryKey);
    const QString text = lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
    std::fputs(text.toUtf8().constData(), stdout);
    return 0;
}

int Run(const char *database, const AuditPeriod &period) {
    TZConnection connection;
    connection.LibraryLocation = QStringLiteral(QE_CLIENT_LIBRARY_PATH);
    TGapTable table;
    table.CreateDataSet();
    const auto start = Clock::now();
    AnalyzeGaps(connection, table, BenchServerSettings(database), period, {});
    std::printf("gaps %d seconds %.3f\n", table.RecordCount(), Seconds(Clock::now() - start));
    return 0;
}

int Walk(const char *database, int repeats, const AuditPeriod &period) {
    TZConnection connection;
    connection.LibraryLocation = QStringLiteral(QE_CLIENT_LIBRARY_PATH);
    BenchServerSettings(database).ApplyTo(connection);
    connection.Connect();

    TZQuery zqAbs(&connection);
    for (const QString &line : AnalysisQueryLines(period)) zqAbs.SQL().Add(line);
    auto start = Clock::now();
    zqAbs.Open();
    const double open = Seconds(Clock::now() - start);
    // The tally of readings as the analysis counts it: only without the chain index.
    const StationIndexes indexes = ReadStationIndexes(connection);
    start = Clock::now();
    AnalysisQueryRows periodRows(zqAbs);
    const std::vector<NozzleStretch> stretches =
        PeriodStretches(periodRows, indexes.chainIndex ? TallyOf::Sales : TallyOf::SalesAndReadings);
    const double stretchesTime = Seconds(Clock::now() - start);
    start = Clock::now();
    std::vector<ChainSale> otherDates = ReadOtherDateSales(connection, indexes, period, stretches);
    const double otherDatesTime = Seconds(Clock::now() - start);
    const std::size_t otherDatesCount = otherDates.size();
    ChainSales sales(periodRows, std::move(otherDates));

    TGapTable table;
    table.CreateDataSet();
    std::vector<double> walks;
    std::vector<double> cpu;
    for (int r = 0; r < repeats; ++r) {
        table.DisableControls();
        table.EmptyDataSet();
        start = Clock::now();
        const double cpuStart = CpuSeconds();
        WalkAnalysisRows(sales, table);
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
    std::printf(
        "%d rows, %d gaps; open %.2f s; stretches %.3f s; other dates %.3f s (%zu sales); "
        "walk median %.3f s (%.0f rows/s), CPU %.3f s (%.0f rows/s)\n",
        rows, table.RecordCount(), open, stretchesTime, otherDatesTime, otherDatesCount, median,
        rows / median, cpuMedian, rows / cpuMedian);
    return 0;
}

int RunMode(int argc, char **argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    try {
        if (mode == "query") return Query(PeriodOf(argc, argv, 2));
        if (mode == "other-dates" && argc > 2) return OtherDates(argv[2], PeriodOf(argc, argv, 3));
        if (mode == "run" && argc > 2) return Run(argv[2], PeriodOf(argc, argv, 3));
        if (mode == "walk" && argc > 2)
            return Walk(argv[2], argc > 3 ? std::max(1, std::atoi(argv[3])) : 5, PeriodOf(argc, argv, 4));
    } catch (const std::exception &error) {
        std::fprintf(stderr, "analysis_bench: %s\n", error.what());
        return 1;
    }
    std::fprintf(
        stderr,
        "usage: analysis_bench query [PERIOD] | other-dates DATABASE [PERIOD] | run DATABASE [PERIOD] |\n"
        "       walk DATABASE [REPEATS] [PERIOD]\n"
        "PERIOD: all (default), june, december or empty\n");
    return 2;
}

}  // namespace

int main(int argc, char **argv) {
    // An analysis of an empty period leaves its second session connecting.
    return ExitStatusAfterConnectAttempts(RunMode(argc, argv));
}
