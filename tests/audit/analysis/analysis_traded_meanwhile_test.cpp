// A period sale and a sale of another date trade readings in one
// transaction while the analysis runs, between the points where its reads
// stand apart, under every set of indexes. Each state of the station is
// continuous; a list made of the period as the first read saw it and the
// sales around it as a later read saw them shows a gap no state had.

#include <string>
#include <vector>

#include "analysis_fixture.h"
#include "before_statement.h"
#include "index_sets.h"

namespace {

const std::string kStation =
    "INSERT INTO produtos (idProduto, descricao, valVenda) VALUES (1, 'GASOLINA COMUM', 6.199);"
    "INSERT INTO tanques (idTanque, idProduto) VALUES (1, 1);"
    "INSERT INTO bicos (idBico, idTanque) VALUES (5, 1), (9, 1);";

// Nozzle 5 before the trade: 51, 53 (of January), 52, 54; after it 51, 52,
// 53, 54. Either way continuous, the same period sales, the same lowest and
// highest final reading. Nozzle 9's lost fueling (55 -> 56) is in both.
// February's ids lie close together, so that where the date index stands
// the second session reads the period's readings through the primary key.
const std::string kSales =
    "DELETE FROM vendas;"
    "INSERT INTO vendas (idVenda, idBico, dtVenda, hrVenda, encerranteInicial, encerranteFinal) VALUES"
    " (51, 5, '2027-02-10', '08:00:00', 1000.000, 1010.000),"
    " (52, 5, '2027-02-11', '08:00:00', 1050.000, 1055.000),"
    " (53, 5, '2027-01-20', '09:00:00', 1010.000, 1050.000),"
    " (54, 5, '2027-02-12', '08:00:00', 1055.000, 1060.000),"
    " (55, 9, '2027-02-03', '08:00:00',  100.000,  110.000),"
    " (56, 9, '2027-02-04', '08:00:00',  115.000,  120.000);";

const char kTrade[] =
    "UPDATE vendas SET encerranteInicial = IF(idVenda = 52, 1010.000, 1050.000),"
    " encerranteFinal = IF(idVenda = 52, 1050.000, 1055.000) WHERE idVenda IN (52, 53)";

class AnalysisTradedMeanwhile : public AnalysisDatabase {
protected:
    void SetUp() override {
        db.Exec(kStation);
        ZConnection.LibraryLocation = QStringLiteral(QE_CLIENT_FAULT_LIBRARY);
    }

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

TEST_F(AnalysisTradedMeanwhile, ReadingsTradedWithASaleOfAnotherDateMeanwhileListNoPhantom) {
    // With the chain index the window's session reads everything: the trade
    // falls after its analysis query. Without it, between the two sessions'
    // snapshots, or after the second session's readings.
    struct Point {
        const char *beforeStatement;
        int skip;
    };
    const Point chainPoints[] = {{"SELECT x.idVenda FROM vendas x", 0}};
    const Point aheadPoints[] = {{"START TRANSACTION WITH CONSISTENT SNAPSHOT", 1},
                                 {"SELECT x.idVenda FROM vendas x", 0}};
    const std::vector<std::string> theStations = {"9: 55 -> 56"};
    for (const IndexSet &indexes : kIndexSets) {
        if (*indexes.change) db.Exec(indexes.change);
        for (const Point &point : indexes.chainIndex
                                      ? std::vector<Point>(std::begin(chainPoints), std::end(chainPoints))
                                      : std::vector<Point>(std::begin(aheadPoints), std::end(aheadPoints))) {
            SCOPED_TRACE(std::string(indexes.name) + ", traded before " + point.beforeStatement);
            db.Exec(kSales);
            const BeforeStatement trade(point.beforeStatement, point.skip, [&] { db.Exec(kTrade); });
            Analyze(At(2027, 2, 1), At(2027, 2, 28, 23, 59, 59));
            EXPECT_TRUE(trade.Fired());
            EXPECT_EQ(db.Scalar("SELECT encerranteFinal FROM vendas WHERE idVenda = 53"), "1055.000");
            EXPECT_EQ(Listed(), theStations);
        }
    }
}

}  // namespace
