#include <gtest/gtest.h>

#include "audit/chain_rules.h"

namespace {

Currency Litres(std::int64_t tenThousandths) {
    return Currency::FromRaw(tenThousandths);
}

TEST(ChainRules, ABreakIsAGapOnlyAboveFiveHundredths) {
    EXPECT_FALSE(IsGap(Litres(500)));
    EXPECT_TRUE(IsGap(Litres(501)));
    EXPECT_TRUE(IsGap(Litres(600)));
    EXPECT_FALSE(IsGap(Litres(-600)));
}

TEST(ChainRules, ANozzleDeliversAtMost130LitresAMinuteWithOneMinuteAtLeast) {
    struct Case {
        std::int64_t litres;  // ten-thousandths
        std::int64_t seconds;
        bool possible;
    };
    const Case cases[] = {
        {1'300'000, 60, true},                                 // 130 L in one minute
        {1'300'100, 60, false},                                // 130,01 L
        {1'300'000, 0, true},                                  // the same second: one minute counted
        {1'300'000, -86'400, true},                            // backwards in time: one minute counted
        {1'300'001, 1, false},        {600, 1, true},          // 0,06 L within one second
        {24'000'000, 223'200, true},                           // 2 400 L over a weekend (62 h)
        {30'000'000, 180, false},                              // 3 000 L in three minutes
        {3'900'000, 180, true},                                // 390 L in three minutes
        {3'900'001, 180, false},      {INT64_MAX, 60, false},  // no overflow on absurd litres
        {INT64_MAX, INT64_MAX, true},                          // nor on absurd times
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.litres) + " in " + std::to_string(c.seconds) + " s");
        EXPECT_EQ(NozzleCouldDeliver(Litres(c.litres), c.seconds), c.possible);
    }
}

}  // namespace
