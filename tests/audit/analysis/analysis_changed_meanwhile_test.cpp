// The station changed while the analysis runs, at each point where its reads
// stand apart, under every set of indexes: a sale dated into the period, or
// a period sale and one of another date trading readings. The list is always
// one the station had, never a gap that no state of it had.

#include <string>
#include <vector>

#include "analysis_fixture.h"
#include "before_statement.h"
#include "dated_into_period.h"
#include "index_sets.h"

namespace {

class AnalysisChangedMeanwhile : public AnalysisDatabase {
protected:
    void SetUp() override { ZConnection.LibraryLocation = QStringLiteral(QE_CLIENT_FAULT_LIBRARY); }

    // Each row as "bico: anterior -> posterior".
    std::vector<std::string> Listed() {
        std::vector<std::string> listed;
        for (int r = 0; r < FDMemTable1.RecordCount(); ++r) {
            const Gap &gap = FDMemTable1.Row(r);
            listed.push_back(std::to_string(gap.Bico) + ": " + std::to_string(gap.idVendaAnterior) + " -> " +
                             std::to_string(gap.idVendaPosterior));
        }
        return listed;
    }
};

using AnalysisDatedMeanwhile = AnalysisChangedMeanwhile;

TEST_F(AnalysisDatedMeanwhile, ASaleDatedIntoThePeriodMeanwhileListsNoPhantom) {
    using namespace dated_into_period;
    db.Exec(kStation);
    const std::vector<std::string> theStations = {"9: " + std::to_string(kListedEarlier) + " -> " +
                                                  std::to_string(kListedLater)};
    const TDateTime start = At(2027, 2, 1), end = At(2027, 2, 28, 23, 59, 59);
    ExpectNoPhantom(db, theStations, [&] {
        Analyze(start, end);
        return Listed();
    });
}

// Nozzle 5 trades readings between its February sale 52 and its January
// sale 53, and between its February sale 57 and its March sale 58.
const std::string kTradeStation =
    "INSERT INTO produtos (idProduto, descricao, valVenda) VALUES (1, 'GASOLINA COMUM', 6.199);"
    "INSERT INTO tanques (idTanque, idProduto) VALUES (1, 1);"
    "INSERT INTO bicos (idBico, idTanque) VALUES (5, 1), (9, 1);";

// Nozzle 5 before the trade: 51, 53 (of January), 52, 54, 57, 58 (of March);
// after it 51, 52, 53, 54, 58, 57. Either way continuous, the same period
// sales, the same lowest final reading and the same sums of the period's
// initial and final readings. Nozzle 9's lost fueling (55 -> 56) is in both.
// February's ids lie close together, so that where the date index stands
// the second session reads the period's readings through the primary key.
const std::string kTradeSales =
    "DELETE FROM vendas;"
    "INSERT INTO vendas (idVenda, idBico, dtVenda, hrVenda, encerranteInicial, encerranteFinal) VALUES"
    " (51, 5, '2027-02-10', '08:00:00', 1000.000, 1010.000),"
    " (52, 5, '2027-02-11', '08:00:00', 1050.000, 1055.000),"
    " (53, 5, '2027-01-20', '09:00:00', 1010.000, 1050.000),"
    " (54, 5, '2027-02-12', '08:00:00', 1055.000, 1060.000),"
    " (57, 5, '2027-02-13', '08:00:00', 1060.000, 1100.000),"
    " (58, 5, '2027-03-01', '08:00:00', 1100.000, 1105.000),"
    " (55, 9, '2027-02-03', '08:00:00',  100.000,  110.000),"
    " (56, 9, '2027-02-04', '08:00:00',  115.000,  120.000);";

// Two trades in one transaction: 52 with 53, and 57 with 58, whose moves of
// the period's readings cancel out, so that only the sum weighted by id
// tells the two states apart.
const char kTrade[] =
    "UPDATE vendas SET"
    " encerranteInicial = ELT(FIELD(idVenda, 52, 53, 57, 58), 1010.000, 1050.000, 1100.000, 1060.000),"
    " encerranteFinal = ELT(FIELD(idVenda, 52, 53, 57, 58), 1050.000, 1055.000, 1105.000, 1100.000)"
    " WHERE idVenda IN (52, 53, 57, 58)";

using AnalysisTradedMeanwhile = AnalysisChangedMeanwhile;

TEST_F(AnalysisTradedMeanwhile, ReadingsTradedWithASaleOfAnotherDateMeanwhileListNoPhantom) {
    db.Exec(kTradeStation);
    // With the chain index the window's session reads everything: the trade
    // falls after its analysis query. Without it, between the two sessions'
    // snapshots, or after the second session's readings.
    struct Point {
        const char *beforeStatement;
        int skip;
    };
    const std::vector<Point> chainPoints = {{"SELECT x.idVenda FROM vendas x", 0}};
    const std::vector<Point> aheadPoints = {{"START TRANSACTION WITH CONSISTENT SNAPSHOT", 1},
                                            {"SELECT x.idVenda FROM vendas x", 0}};
    const std::vector<std::string> theStations = {"9: 55 -> 56"};
    for (const IndexSet &indexes : kIndexSets) {
        if (*indexes.change) db.Exec(indexes.change);
        for (const Point &point : indexes.chainIndex ? chainPoints : aheadPoints) {
            SCOPED_TRACE(std::string(indexes.name) + ", traded before " + point.beforeStatement);
            db.Exec(kTradeSales);
            const BeforeStatement trade(point.beforeStatement, point.skip, [&] { db.Exec(kTrade); });
            Analyze(At(2027, 2, 1), At(2027, 2, 28, 23, 59, 59));
            EXPECT_TRUE(trade.Fired());
            EXPECT_EQ(db.Scalar("SELECT encerranteFinal FROM vendas WHERE idVenda = 53"), "1055.000");
            EXPECT_EQ(Listed(), theStations);
        }
    }
}

}  // namespace
