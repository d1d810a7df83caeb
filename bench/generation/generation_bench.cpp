// Times the generate command, and the check inside it that the gap is still
// open, on a station database filled by scripts/bench-generation.sh. The
// server comes from the QE_TEST_DB_* variables of scripts/test-db-server.sh.
//
//   generation_bench DATABASE [GAPS]
//
// Lists the gaps of the whole station once, then for GAPS gaps spread over
// the list (default 9): runs the check alone in a transaction that is rolled
// back (its time, and the rows the server's handlers read for it), then the
// whole generation of that gap (lookup, check, getId, both inserts, commit;
// the re-run analysis left out). Prints each gap and the medians; the
// generation without the check is the generation minus the check where the
// check is cheap (the chain index), the rest not depending on the indexes.
#include <QDate>
#include <QDateTime>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "audit/analysis.h"
#include "audit/gap_table.h"
#include "audit_write/gap_check.h"
#include "audit_write/lost_fueling.h"
#include "bench_server.h"
#include "db/connection.h"
#include "db/connection_settings.h"
#include "db/query.h"

namespace {

using Clock = std::chrono::steady_clock;

double Milliseconds(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// Rows the server's handlers have read in this session so far.
long long HandlerReads(TZConnection &connection) {
    TZQuery status(&connection);
    status.SQL().Add(QStringLiteral("SHOW SESSION STATUS LIKE 'Handler_read%'"));
    status.Open();
    long long reads = 0;
    for (; !status.Eof(); status.Next()) reads += status.Fields(1).AsString().toLongLong();
    return reads;
}

}  // namespace

int main(int argc, char **argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: generation_bench DATABASE [GAPS]\n");
        return 2;
    }
    const int gaps = argc > 2 ? std::max(1, std::atoi(argv[2])) : 9;
    try {
        TZConnection connection;
        connection.LibraryLocation = QStringLiteral(QE_CLIENT_LIBRARY_PATH);
        const ConnectionSettings settings = BenchServerSettings(argv[1]);
        TGapTable table;
        table.CreateDataSet();
        const auto listed = Clock::now();
        AnalyzeGaps(connection, table, settings,
                    {EncodeDate(QDate(2023, 1, 1)),
                     EncodeDateTime(QDateTime(QDate(2024, 12, 31), QTime(23, 59, 59)))},
                    {});
        std::printf("analysis: %d gaps in %.0f ms\n", table.RecordCount(),
                    Milliseconds(Clock::now() - listed));
        if (table.RecordCount() < gaps) throw Exception("not enough gaps listed");

        TZQuery zqId(&connection), zqVendas(&connection), zqItens(&connection);
        BuildLostFuelingStatements(zqId, zqVendas, zqItens);
        TAbastecimento abastecimento;
        GenerateHooks hooks;
        hooks.confirm = [](const Gap &, const LostFuelingPlan &, const std::vector<SaleAround> &) {
            return true;
        };

        std::vector<double> checks, generations, reads;
        for (int i = 0; i < gaps; ++i) {
            const int row =
                static_cast<int>((2 * i + 1) * static_cast<long long>(table.RecordCount()) / (2 * gaps));
            const Gap gap = table.Row(row);

            // The plan the check holds the later sale to, as the double-click makes it.
            TZQuery lookup(&connection);
            lookup.SQL().SetLines(LostFuelingLookupLines(gap.idVendaPosterior));
            lookup.Open();
            TAbastecimento planned;
            const LostFuelingPlan plan = PlanFromLookup(lookup, gap, planned);

            const long long readsBefore = HandlerReads(connection);
            connection.StartTransaction();
            const auto checkStart = Clock::now();
            const bool open = !CheckGapStillOpen(connection, gap, plan);
            const double checkMs = Milliseconds(Clock::now() - checkStart);
            connection.Rollback();
            // The status query itself reads its rows too: measured once more
            // with nothing in between, and taken off.
            const long long readsAfter = HandlerReads(connection);
            const long long statusReads = HandlerReads(connection) - readsAfter;
            const long long checkReads = readsAfter - readsBefore - statusReads;
            if (!open) throw Exception("a listed gap was found closed");

            const auto generationStart = Clock::now();
            GenerateLostFueling(connection, gap, abastecimento, zqId, zqVendas, zqItens, hooks);
            const double generationMs = Milliseconds(Clock::now() - generationStart);

            std::printf("gap %d (nozzle %d, sale %lld): check %.2f ms, %lld rows read; generation %.2f ms\n",
                        row, gap.Bico, static_cast<long long>(gap.idVendaPosterior), checkMs, checkReads,
                        generationMs);
            checks.push_back(checkMs);
            generations.push_back(generationMs);
            reads.push_back(static_cast<double>(checkReads));
        }
        // The rest of a generation does not depend on the nozzle's indexes:
        // with the chain index, generation minus check is what it costs
        // without the check.
        std::printf("median: check %.2f ms (%.0f rows read), generation with the check %.2f ms\n",
                    Median(checks), Median(reads), Median(generations));
        return 0;
    } catch (const std::exception &e) {
        std::fprintf(stderr, "generation_bench: %s\n", e.what());
        return 1;
    }
}
