// What one analysis sends, as the server's general query log recorded it.

#include <string>
#include <vector>

#include "analysis_fixture.h"
#include "audit/station_indexes.h"

namespace {

class AnalysisGeneralLog : public AnalysisDatabase {
protected:
    // The statements of one analysis, in the order the server received them.
    std::vector<std::string> StatementsOf(TDateTime start, TDateTime end, int nozzle) {
        db.SetGeneralLog(true);
        db.ClearGeneralLog();
        Analyze(start, end, nozzle);
        std::vector<std::string> statements = db.LoggedStatements();
        db.SetGeneralLog(false);
        return statements;
    }
};

// The analysis query goes first and unchanged (each line ended by CR LF, the
// last one dropped by the server before logging); when the period has sales,
// the station's indexes are read, a probe looks for any sale of another date,
// then, with the chain index, each stretch is counted and the sales around it
// read in one statement of index dives.
TEST_F(AnalysisGeneralLog, TheAnalysisQueryGoesFirstAndUnchangedThenTheIndexesAndTheChainAround) {
    Load("analysis_period_edges.sql");
    struct Case {
        const char *what;
        TDateTime start, end;
        int nozzle;
        std::size_t statements;  // 2: no sale; 4: no sale of another date; 6: the chain around read
    };
    const Case cases[] = {
        {"November", At(2026, 11, 1), At(2026, 11, 30), 0, 6},
        {"November, nozzle 5", At(2026, 11, 1), At(2026, 11, 30), 5, 6},
        {"a month without sales", At(2026, 1, 1), At(2026, 1, 31), 0, 2},
        {"a nozzle without sales", At(2026, 11, 1), At(2026, 11, 30), 9, 2},
        {"every sale's date", At(2025, 1, 1), At(2026, 12, 31), 0, 4},
    };
    for (const Case &c : cases) {
        const std::vector<std::string> statements = StatementsOf(c.start, c.end, c.nozzle);
        const std::string analysis =
            AnalysisQueryLines(c.start, c.end, c.nozzle).join(QStringLiteral("\r\n")).toStdString();
        ASSERT_EQ(statements.size(), c.statements) << c.what;
        EXPECT_EQ(statements[0], "SET SESSION TRANSACTION ISOLATION LEVEL READ COMMITTED") << c.what;
        EXPECT_EQ(statements[1], analysis) << c.what;
        if (c.statements > 2) {
            EXPECT_EQ(statements[2], StationIndexesLines().join(QStringLiteral("\r\n")).toStdString());
            EXPECT_EQ(statements[3].rfind("SELECT x.idVenda FROM vendas x\r\nWHERE (x.dtVenda IS NULL OR", 0),
                      0u)
                << c.what << statements[3];
        }
        if (c.statements > 4) {
            EXPECT_NE(
                statements[4].find(" AS idBico, COUNT(*) AS Vendas FROM vendas x\r\n WHERE x.idBico = "),
                std::string::npos)
                << c.what << statements[4];
            EXPECT_EQ(statements[5].rfind("(SELECT x.idBico, x.idVenda,", 0), 0u) << c.what << statements[5];
        }
    }
}

}  // namespace
