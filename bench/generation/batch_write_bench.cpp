// Times forty lost fuelings written with one confirmation against forty
// double-clicks, each followed by its re-analysis, on a station database
// filled by scripts/bench-generation.sh. The server comes from the
// QE_TEST_DB_* variables of scripts/test-db-server.sh.
//
//   batch_write_bench DATABASE [SALES]
//
// Two periods of six weeks of the station (a month of this station lists 30
// to 40 lost fuelings), each audited as an operator would (all nozzles): in
// the first, SALES lost fuelings (default 40) are double-clicked one by one,
// the period analysed again after each; in the second, as many are selected
// and written with one confirmation (planned, written one transaction each,
// one analysis). Prints both times.
#include <QDate>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "audit/analysis.h"
#include "audit/gap_table.h"
#include "audit_write/lost_fueling.h"
#include "audit_write/lost_fueling_batch.h"
#include "bench_server.h"
#include "db/connection.h"
#include "db/connection_settings.h"
#include "db/query.h"

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

struct Period {
    QDate first;
    AuditPeriod Days() const { return AuditPeriod::OfDays(first, first.addDays(41)); }
};

std::vector<int> LostFuelingRows(const TGapTable &table, int limit) {
    std::vector<int> rows;
    for (int row = 0; row < table.RecordCount() && static_cast<int>(rows.size()) < limit; ++row)
        if (table.Row(row).kind == GapKind::LostFueling) rows.push_back(row);
    return rows;
}

}  // namespace

int main(int argc, char **argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: batch_write_bench DATABASE [SALES]\n");
        return 2;
    }
    const int sales = argc > 2 ? std::max(1, std::atoi(argv[2])) : 40;
    try {
        TZConnection connection;
        connection.LibraryLocation = QStringLiteral(QE_CLIENT_LIBRARY_PATH);
        const ConnectionSettings settings = BenchServerSettings(argv[1]);
        TZQuery zqId(&connection), zqVendas(&connection), zqItens(&connection);
        BuildLostFuelingStatements(zqId, zqVendas, zqItens);
        TGapTable table;
        table.CreateDataSet();
        const auto analyze = [&](const Period &period) {
            AnalyzeGaps(connection, table, settings, period.Days(), {});
        };

        // Forty double-clicks: each on the first lost fueling listed, each
        // followed by the period's analysis.
        const Period byHand{QDate(2024, 1, 1)};
        analyze(byHand);
        const int handCount = static_cast<int>(LostFuelingRows(table, sales).size());
        TAbastecimento abastecimento;
        GenerateHooks generate;
        generate.confirm = [](const Gap &, const LostFuelingPlan &, const std::vector<SaleAround> &) {
            return true;
        };
        generate.runAnalysis = [&] { analyze(byHand); };
        const auto handStart = Clock::now();
        for (int i = 0; i < handCount; ++i) {
            const std::vector<int> rows = LostFuelingRows(table, 1);
            if (rows.empty()) throw Exception("a lost fueling went missing");
            table.SetRecNo(rows[0]);
            GenerateLostFueling(connection, table.CurrentRow(), abastecimento, zqId, zqVendas, zqItens,
                                generate);
        }
        const double handSeconds = Seconds(Clock::now() - handStart);

        // The same count in a later period, selected and written at once.
        const Period selected{QDate(2024, 3, 1)};
        analyze(selected);
        std::vector<Gap> gaps;
        for (int row : LostFuelingRows(table, handCount)) gaps.push_back(table.Row(row));
        int written = 0;
        BatchWriteHooks batch;
        batch.confirm = [](const LostFuelingBatchPlan &) { return true; };
        batch.runAnalysis = [&] { analyze(selected); };
        batch.report = [&written](const LostFuelingBatchResult &result) {
            written = static_cast<int>(result.written.size());
        };
        const auto batchStart = Clock::now();
        WriteSelectedLostFuelings(connection, gaps, zqId, zqVendas, zqItens, batch);
        const double batchSeconds = Seconds(Clock::now() - batchStart);
        if (written != static_cast<int>(gaps.size())) throw Exception("not every selected sale was written");

        std::printf("%d double-clicks, each with the analysis of the six weeks: %.2f s (%.0f ms a sale)\n",
                    handCount, handSeconds, 1000 * handSeconds / handCount);
        std::printf("%d sales with one confirmation and one analysis: %.2f s (%.0f ms a sale); ratio %.3f\n",
                    written, batchSeconds, 1000 * batchSeconds / written, batchSeconds / handSeconds);
        return 0;
    } catch (const std::exception &e) {
        std::fprintf(stderr, "batch_write_bench: %s\n", e.what());
        return 1;
    }
}
