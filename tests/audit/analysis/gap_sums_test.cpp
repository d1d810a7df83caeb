#include <gtest/gtest.h>

#include "gap_rows.h"

#include <optional>

#include "audit/analysis.h"
#include "audit/gap_sums.h"
#include "audit/gap_table.h"

namespace {

class SumGapsOf : public ::testing::Test {
protected:
    SumGapsOf() { table.CreateDataSet(); }

    void AddRow(int bico, double from, double to, std::optional<double> price, bool discontinuity = false) {
        table.Append(GapOf({bico, QStringLiteral("x"), from, to, 0, 0, price,
                            discontinuity ? QStringLiteral("troca de placa") : QString()}));
    }

    static std::int64_t Raw(double amount) { return Currency::FromDouble(amount).Raw(); }

    TGapTable table;
};

// Totalizers with four places, as the table keeps them: the grid shows each
// quantity rounded to two places and each total is already rounded, so
// neither the texts nor the litres times the price give the true sums.
// Discontinuities (a board swap, a roll-over) are counted apart and add
// neither litres nor money, priced or not.
TEST_F(SumGapsOf, AddTheTablesAmountsByNozzleAndOverallWithUnpricedRowsAndDiscontinuitiesApart) {
    AddRow(5, 1000.0, 1000.3333, 1.0);            // Qtde shows 0,33; Total 0.33
    AddRow(2, 1000.0, 1012.34, 5.679);            // Total 70.08 (70.07886)
    AddRow(5, 316416.08, 319416.08, 5.79, true);  // a board swap: 3.000 L
    AddRow(5, 2000.0, 2000.3333, 1.0);
    AddRow(2, 500.0049, 501.0, std::nullopt);       // no price: Total reads 0
    AddRow(7, 30.0, 999900.0, std::nullopt, true);  // a roll-over, the nozzle's only gap
    AddRow(5, 3000.0, 3000.3333, 1.0);
    table.SetRecNo(2);

    const GapSums sums = SumGaps(table);

    EXPECT_EQ(table.RecNo(), 2);  // reading the rows moved nothing
    ASSERT_EQ(sums.nozzles.size(), 3u);
    struct Expected {
        int bico;
        int lostFuelings;
        double litres;
        double total;
        int withoutPrice;
        double litresWithoutPrice;
        int discontinuities;
    };
    const Expected expected[] = {
        // 12.34 + 0.9951; the unpriced row adds its litres but no money.
        {2, 2, 13.3351, 70.08, 1, 0.9951, 0},
        // 3 x 0.3333, not 3 x 0,33 = 0.99 from the texts; the total is the
        // sum of the rounded row totals (0.99), not 0.9999 x 1.0 = 1.00.
        {5, 3, 0.9999, 0.99, 0, 0.0, 1},
        {7, 0, 0.0, 0.0, 0, 0.0, 1},
    };
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        const NozzleSum &nozzle = sums.nozzles[i];
        const Expected &e = expected[i];
        EXPECT_EQ(nozzle.bico, e.bico);
        EXPECT_EQ(nozzle.sum.lostFuelings, e.lostFuelings) << e.bico;
        EXPECT_EQ(nozzle.sum.litres.Raw(), Raw(e.litres)) << e.bico;
        EXPECT_EQ(nozzle.sum.total.Raw(), Raw(e.total)) << e.bico;
        EXPECT_EQ(nozzle.sum.gapsWithoutPrice, e.withoutPrice) << e.bico;
        EXPECT_EQ(nozzle.sum.litresWithoutPrice.Raw(), Raw(e.litresWithoutPrice)) << e.bico;
        EXPECT_EQ(nozzle.sum.discontinuities, e.discontinuities) << e.bico;
    }
    EXPECT_EQ(sums.overall.lostFuelings, 5);
    EXPECT_EQ(sums.overall.discontinuities, 2);
    EXPECT_EQ(sums.overall.litres.Raw(), 143350);  // 14.3350 exactly
    EXPECT_EQ(sums.overall.total.Raw(), 710700);   // 71.07
    EXPECT_EQ(sums.overall.gapsWithoutPrice, 1);
    EXPECT_EQ(sums.overall.litresWithoutPrice.Raw(), 9951);
}

TEST_F(SumGapsOf, AnEmptyTableSumsToNothing) {
    const GapSums sums = SumGaps(table);
    EXPECT_TRUE(sums.nozzles.empty());
    EXPECT_EQ(sums.overall.lostFuelings, 0);
    EXPECT_EQ(sums.overall.discontinuities, 0);
    EXPECT_EQ(sums.overall.litres.Raw(), 0);
    EXPECT_EQ(sums.overall.total.Raw(), 0);
}

}  // namespace
