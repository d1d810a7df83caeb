// A nozzle's chain runs across the ends of the period: each sale of the
// period is compared with its neighbour among all the nozzle's sales, of
// whatever date, and a gap belongs to the period of its later sale.

#include <string>
#include <vector>

#include "analysis_fixture.h"
#include "audit_write/lost_fueling.h"
#include "db/query.h"

namespace {

const TDateTime kOctoberStart = At(2026, 10, 1);
const TDateTime kOctoberEnd = At(2026, 10, 31);
const TDateTime kNovemberStart = At(2026, 11, 1);
const TDateTime kNovemberEnd = At(2026, 11, 30);
const TDateTime kDecemberStart = At(2026, 12, 1);
const TDateTime kDecemberEnd = At(2026, 12, 31);

GapRow Gap(int bico, const char *data, double from, double to, std::int64_t before, std::int64_t after) {
    return GapRow{bico, QString::fromUtf8(data), from, to, to - from, before, after, 4.5, (to - from) * 4.5};
}

// The gaps of analysis_period_edges.sql whose later sale is of November.
const GapRow kAcrossMidnight = Gap(1, "31/10/2026 23:50:00 - 01/11/2026 00:10:00", 1010.00, 1011.50, 11, 12);
const GapRow kFirstSalesOfNozzle3 =
    Gap(3, "05/11/2026 08:00:00 - 06/11/2026 08:00:00", 510.00, 512.00, 31, 32);
const GapRow kAfterAnOlderSale = Gap(5, "01/03/2025 10:00:00 - 08/11/2026 09:00:00", 600.00, 601.00, 51, 52);

class AnalysisPeriodEdges : public AnalysisDatabase {
protected:
    void SetUp() override { Load("analysis_period_edges.sql"); }
};

TEST_F(AnalysisPeriodEdges, AGapBelongsToThePeriodOfItsLaterSaleWhateverTheIndexes) {
    struct Case {
        const char *what;
        TDateTime start, end;
        int nozzle;
        std::vector<GapRow> rows;
    };
    const Case cases[] = {
        // Nozzle 2's December sale stands between 21 and 23: no gap from
        // 2000.00 to 2010.00; nozzle 4's October sale has no final reading;
        // nozzle 3 has nothing before its first sale, nozzle 6's sale
        // included.
        {"November",
         kNovemberStart,
         kNovemberEnd,
         0,
         {kAcrossMidnight, kFirstSalesOfNozzle3, kAfterAnOlderSale}},
        // The gap across the first midnight of November is not October's.
        {"October", kOctoberStart, kOctoberEnd, 0, {}},
        // The December sale of nozzle 2 follows 21 of November: no gap either.
        {"December", kDecemberStart, kDecemberEnd, 0, {}},
        {"the quarter",
         kOctoberStart,
         kDecemberEnd,
         0,
         {kAcrossMidnight, kFirstSalesOfNozzle3, kAfterAnOlderSale}},
        {"November, nozzle 1", kNovemberStart, kNovemberEnd, 1, {kAcrossMidnight}},
        {"November, nozzle 2", kNovemberStart, kNovemberEnd, 2, {}},
        {"November, nozzle 4", kNovemberStart, kNovemberEnd, 4, {}},
        {"November, nozzle 5", kNovemberStart, kNovemberEnd, 5, {kAfterAnOlderSale}},
        {"a month without sales", At(2026, 1, 1), At(2026, 1, 31), 0, {}},
    };
    for (const IndexSet &indexes : kIndexSets) {
        if (*indexes.change) db.Exec(indexes.change);
        for (const Case &c : cases) {
            Analyze(c.start, c.end, c.nozzle);
            EXPECT_EQ(ReadRows(FDMemTable1), c.rows) << c.what << ", " << indexes.name;
        }
    }
}

// More nozzles than one join of the statement holds: each still has its
// December sale between two November ones, and its one gap after them.
// A December sale typed in between two November sales, with a break before
// it: that gap is December's, the period of its later sale, and November
// lists nothing for the nozzle.
TEST_F(AnalysisPeriodEdges, AGapBeforeASaleOfAnotherDateBelongsToThatSalesPeriod) {
    db.Exec(
        "INSERT INTO bicos (idBico, idTanque) VALUES (7, 2);"
        "INSERT INTO vendas (idVenda, idBico, dtVenda, hrVenda, encerranteInicial, encerranteFinal) VALUES "
        "(71, 7, '2026-11-10', '08:00:00', 690.000, 700.000), (72, 7, '2026-12-10', '08:00:00', 705.000, "
        "710.000), (73, 7, '2026-11-11', '08:00:00', 710.000, 720.000)");
    Analyze(kNovemberStart, kNovemberEnd, 7);
    EXPECT_EQ(ReadRows(FDMemTable1), std::vector<GapRow>{});
    Analyze(kDecemberStart, kDecemberEnd, 7);
    EXPECT_EQ(
        ReadRows(FDMemTable1),
        (std::vector<GapRow>{Gap(7, "10/11/2026 08:00:00 - 10/12/2026 08:00:00", 700.00, 705.00, 71, 72)}));
}

TEST_F(AnalysisPeriodEdges, EveryNozzleOfALargeStationIsWalkedAcrossItsOtherDates) {
    // Nozzles 101 to 160, each with four sales: a gap on 3-4 November, its
    // chain running through December. Listed rows, so that every server
    // takes them.
    std::string bicos, vendas;
    for (int bico = 101; bico <= 160; ++bico) {
        const std::string b = std::to_string(bico);
        bicos += (bicos.empty() ? "" : ", ") + ("(" + b + ", 2)");
        vendas += (vendas.empty() ? "" : ", ") +
                  ("(" + b + "1, " + b + ", '2026-11-02', '08:00:00', 1000, 1010), ") +
                  ("(" + b + "2, " + b + ", '2026-12-02', '08:00:00', 1010, 1020), ") +
                  ("(" + b + "3, " + b + ", '2026-11-03', '08:00:00', 1020, 1030), ") +
                  ("(" + b + "4, " + b + ", '2026-11-04', '08:00:00', 1031, 1040)");
    }
    db.Exec("INSERT INTO bicos (idBico, idTanque) VALUES " + bicos);
    db.Exec(
        "INSERT INTO vendas (idVenda, idBico, dtVenda, hrVenda, encerranteInicial, encerranteFinal) VALUES " +
        vendas);
    Analyze(kNovemberStart, kNovemberEnd);

    std::vector<GapRow> expected = {kAcrossMidnight, kFirstSalesOfNozzle3, kAfterAnOlderSale};
    for (int bico = 101; bico <= 160; ++bico)
        expected.push_back(Gap(bico, "03/11/2026 08:00:00 - 04/11/2026 08:00:00", 1030.00, 1031.00,
                               bico * 10 + 3, bico * 10 + 4));
    EXPECT_EQ(ReadRows(FDMemTable1), expected);
}

TEST_F(AnalysisPeriodEdges, TheGapAcrossMidnightIsWrittenByTheDoubleClickAndLeavesTheList) {
    TZQuery zqId(&ZConnection), zqVendas(&ZConnection), zqItens(&ZConnection);
    BuildLostFuelingStatements(zqId, zqVendas, zqItens);
    TAbastecimento Abastecimento;
    Analyze(kNovemberStart, kNovemberEnd);
    ASSERT_EQ(ReadRows(FDMemTable1).front(), kAcrossMidnight);
    FDMemTable1.SetRecNo(0);

    GenerateHooks hooks;
    hooks.confirm = [](const ::Gap &, const LostFuelingPlan &, const std::vector<SaleAround> &) {
        return true;
    };
    hooks.runAnalysis = [this] { Analyze(kNovemberStart, kNovemberEnd); };
    GenerateLostFueling(ZConnection, FDMemTable1.CurrentRow(), Abastecimento, zqId, zqVendas, zqItens, hooks);

    // The lost fueling takes the later sale's date and time, so it is
    // November's and closes the chain from 1010.00 to 1011.50.
    const std::vector<TestRow> written = db.Query(
        "SELECT idVenda, tipo, idBico, dtVenda, hrVenda, encerranteInicial, encerranteFinal, vTotal "
        "FROM vendas WHERE tipo = 'ABS'");
    const std::vector<TestRow> expected = {
        {"100001", "ABS", "1", "2026-11-01", "00:10:00", "1010.000", "1011.500", "6.75"}};
    EXPECT_EQ(written, expected);
    EXPECT_EQ(db.Query("SELECT idVenda, idItem, qtde, vTotal FROM itens_vendas WHERE idVenda = 100001"),
              (std::vector<TestRow>{{"100001", "1", "1.500", "6.75"}}));
    EXPECT_EQ(ReadRows(FDMemTable1), (std::vector<GapRow>{kFirstSalesOfNozzle3, kAfterAnOlderSale}));
    Analyze(kOctoberStart, kOctoberEnd);
    EXPECT_TRUE(FDMemTable1.IsEmpty());
}

}  // namespace
