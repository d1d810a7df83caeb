// Where the walk rounds (readings and totals on a tie) and what it marks on
// a row besides its fields.

#include "analysis_fixture.h"

namespace {

class AnalysisDbChain : public AnalysisDatabase {};

// Round-half-up anywhere in the walk or the total fails here: the ties are
// to even, and 1000.005 becomes the sale's encerranteInicial when written.
TEST_F(AnalysisDbChain, ReadingsAndTotalsOnATieRoundToEven) {
    Load("analysis_chain.sql");
    Analyze(At(2018, 9, 1), At(2018, 9, 30, 23, 59, 59), 0);

    const std::vector<GapRow> rows = ReadRows(FDMemTable1);
    ASSERT_EQ(rows.size(), 4u);
    const std::vector<GapRow> expected = {
        {1, "10/09/2018 08:00:00 - 10/09/2018 09:00:00", 1000.00, 1001.25, 1.25, 11, 12, 4.5, 5.62},
        {2, "11/09/2018 08:00:00 - 11/09/2018 09:00:00", 2000.00, 2000.06, rows[1].qtde, 21, 22, 4.5, 0.27},
        {3, "12/09/2018 08:00:00 - 12/09/2018 09:00:00", 3000.00, 3001.26, rows[2].qtde, 31, 32, 4.5, 5.67},
        {5, "21/09/2018 08:00:00 - 20/09/2018 08:00:00", 30.00, 999950.00, 999920.0, 52, 51, 4.5, 4499640.0},
    };
    EXPECT_EQ(rows, expected);
    EXPECT_NEAR(rows[1].qtde, 0.06, 1e-9);
    EXPECT_NEAR(rows[2].qtde, 1.26, 1e-9);
}

TEST_F(AnalysisDbChain, MarksTheGapWhereTheChainRunsBackwardsInTime) {
    Load("analysis_chain.sql");
    Analyze(At(2018, 9, 1), At(2018, 9, 30, 23, 59, 59), 0);

    std::vector<bool> backwards;
    for (int row = 0; row < FDMemTable1.RecordCount(); ++row)
        backwards.push_back(FDMemTable1.Row(row).RunsBackwardsInTime);
    EXPECT_EQ(backwards, (std::vector<bool>{false, false, false, true}));
}

}  // namespace
