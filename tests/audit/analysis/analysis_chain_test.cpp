// Where the walk rounds (readings and totals on a tie) and what it marks on
// a row besides its fields.

#include <string>

#include "analysis_fixture.h"

namespace {

class AnalysisDbChain : public AnalysisDatabase {};

// Round-half-up anywhere in the walk or the total fails here: the ties are
// to even, and 1000.005 becomes the sale's encerranteInicial when written.
TEST_F(AnalysisDbChain, ReadingsAndTotalsOnATieRoundToEven) {
    Load("analysis_chain.sql");
    Analyze(At(2018, 9, 1), At(2018, 9, 30, 23, 59, 59), 0);

    const std::vector<GapRow> rows = ReadRows(FDMemTable1);
    ASSERT_EQ(rows.size(), 5u);
    const std::vector<GapRow> expected = {
        {1, "10/09/2018 08:00:00 - 10/09/2018 09:00:00", 1000.00, 1001.25, 1.25, 11, 12, 4.5, 5.62},
        {2, "11/09/2018 08:00:00 - 11/09/2018 09:00:00", 2000.00, 2000.06, rows[1].qtde, 21, 22, 4.5, 0.27},
        {3, "12/09/2018 08:00:00 - 12/09/2018 09:00:00", 3000.00, 3001.26, rows[2].qtde, 31, 32, 4.5, 5.67},
        {4, "13/09/2018 08:00:00 - 13/09/2018 09:00:00", 65536.08, 65536.14, rows[3].qtde, 41, 42, 4.5, 0.27},
        {5, "21/09/2018 08:00:00 - 20/09/2018 08:00:00", 30.00, 999950.00, 999920.0, 52, 51, 4.5, 4499640.0},
    };
    EXPECT_EQ(rows, expected);
    EXPECT_NEAR(rows[1].qtde, 0.06, 1e-9);
    EXPECT_NEAR(rows[2].qtde, 1.26, 1e-9);
    EXPECT_NEAR(rows[3].qtde, 0.06, 1e-9);
}

// Breaks on either side of the threshold, each on a nozzle of its own next
// to the others: only a break that still exceeds 0,05 once both readings are
// rounded to cents is listed, and it is listed with its rounded readings.
TEST_F(AnalysisDbChain, OnlyABreakAboveFiveHundredthsAfterRoundingIsListed) {
    struct Case {
        const char *what;
        const char *earlierFinal;
        const char *laterInicial;
        bool listed;
    };
    const Case cases[] = {
        {"exactly 0,05", "1000.000", "1000.050", false},
        {"0,06", "1000.000", "1000.060", true},
        {"0,058 that rounds to 0,05", "1000.006", "1000.064", false},
        {"0,052 that rounds to 0,06", "1000.004", "1000.056", true},
        {"0,049 that rounds to 0,05", "1000.001", "1000.050", false},
        {"0,04", "1000.000", "1000.040", false},
        {"a sale starting below the previous end", "1000.000", "999.900", false},
    };
    std::string sql =
        "INSERT INTO produtos (idProduto, descricao, valVenda) VALUES (2, 'Diesel', 4.500);"
        "INSERT INTO tanques (idTanque, idProduto) VALUES (2, 2);";
    std::vector<int> listed;
    int bico = 0;
    for (const Case &c : cases) {
        ++bico;
        const std::string b = std::to_string(bico);
        sql += "INSERT INTO bicos (idBico, idTanque) VALUES (" + b + ", 2);";
        sql +=
            "INSERT INTO vendas (idVenda, idBico, dtVenda, hrVenda, encerranteInicial, encerranteFinal) "
            "VALUES (" +
            b + "1, " + b + ", '2018-09-10', '08:00:00', 990.000, " + c.earlierFinal + "), (" + b + "2, " +
            b + ", '2018-09-10', '09:00:00', " + c.laterInicial + ", 1010.000);";
        if (c.listed) listed.push_back(bico);
    }
    db.Exec(sql);
    Analyze(At(2018, 9, 1), At(2018, 9, 30), 0);

    std::vector<int> bicos;
    for (const GapRow &row : ReadRows(FDMemTable1)) {
        SCOPED_TRACE(cases[row.bico - 1].what);
        bicos.push_back(row.bico);
        EXPECT_NEAR(row.qtde, 0.06, 1e-9);
        EXPECT_NEAR(row.total.value_or(0), 0.27, 1e-9);
    }
    EXPECT_EQ(bicos, listed);
}

TEST_F(AnalysisDbChain, MarksTheGapWhereTheChainRunsBackwardsInTime) {
    Load("analysis_chain.sql");
    Analyze(At(2018, 9, 1), At(2018, 9, 30, 23, 59, 59), 0);

    std::vector<bool> backwards;
    for (int row = 0; row < FDMemTable1.RecordCount(); ++row)
        backwards.push_back(FDMemTable1.Row(row).runsBackwardsInTime);
    EXPECT_EQ(backwards, (std::vector<bool>{false, false, false, false, true}));
}

// Only an earlier sale made strictly later than the next one runs backwards:
// two sales in the same second do not, nor does a sale at midnight after one
// at the end of the day before.
TEST_F(AnalysisDbChain, SalesInTheSameSecondDoNotRunBackwardsInTime) {
    struct Case {
        const char *what;
        const char *earlier;  // date and time of the earlier sale in the chain
        const char *later;
        bool backwards;
    };
    const Case cases[] = {
        {"the same second", "'2018-09-10', '08:00:00'", "'2018-09-10', '08:00:00'", false},
        {"one second after", "'2018-09-10', '08:00:01'", "'2018-09-10', '08:00:00'", true},
        {"one second before", "'2018-09-10', '07:59:59'", "'2018-09-10', '08:00:00'", false},
        {"midnight after the day before", "'2018-09-10', '23:59:59'", "'2018-09-11', '00:00:00'", false},
    };
    std::string sql =
        "INSERT INTO produtos (idProduto, descricao, valVenda) VALUES (2, 'Diesel', 4.500);"
        "INSERT INTO tanques (idTanque, idProduto) VALUES (2, 2);";
    int bico = 0;
    for (const Case &c : cases) {
        ++bico;
        const std::string b = std::to_string(bico);
        sql += "INSERT INTO bicos (idBico, idTanque) VALUES (" + b + ", 2);";
        sql +=
            "INSERT INTO vendas (idVenda, idBico, dtVenda, hrVenda, encerranteInicial, encerranteFinal) "
            "VALUES (" +
            b + "1, " + b + ", " + c.earlier + ", 990.000, 1000.000), (" + b + "2, " + b + ", " + c.later +
            ", 1001.000, 1010.000);";
    }
    db.Exec(sql);
    Analyze(At(2018, 9, 1), At(2018, 9, 30), 0);

    ASSERT_EQ(FDMemTable1.RecordCount(), static_cast<int>(std::size(cases)));
    for (int row = 0; row < FDMemTable1.RecordCount(); ++row) {
        SCOPED_TRACE(cases[row].what);
        EXPECT_EQ(FDMemTable1.Row(row).runsBackwardsInTime, cases[row].backwards);
    }
}

}  // namespace
