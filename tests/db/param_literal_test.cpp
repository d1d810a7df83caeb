// The texts parameters write into a statement.
#include <gtest/gtest.h>

#include <limits>

#include "db/internal/param_literal.h"

namespace {

// Pins the exact characters a parameter contributes to a statement, with no server involved. Raw
// currency amounts, counted in ten-thousandths, go through CurrencyLiteral one case at a time. A
// single TZParam is then given one kind after another and read back through ParamLiteral, and the
// last test feeds the same moment to DateLiteral and TimeLiteral.
struct CurrencyCase {
    std::int64_t raw;
    const char *text;
};

class CurrencyText : public testing::TestWithParam<CurrencyCase> {};

TEST_P(CurrencyText, IsGeneralDecimalNotation) {
    EXPECT_EQ(CurrencyLiteral(Currency::FromRaw(GetParam().raw)).toStdString(), GetParam().text);
}

// Raw 12345678901234567 is 1234567890123.4567; 15 digits leave two decimals, hence .46. The
// negative case ends in .4549 and must give .45, so rounding happens once, not digit by digit.
INSTANTIATE_TEST_SUITE_P(
    Amounts, CurrencyText,
    testing::Values(CurrencyCase{123400, "12.34"}, CurrencyCase{700800, "70.08"}, CurrencyCase{0, "0"},
                    CurrencyCase{-15000, "-1.5"}, CurrencyCase{12345678910, "1234567.891"},
                    CurrencyCase{50000, "5"}, CurrencyCase{500, "0.05"}, CurrencyCase{1, "0.0001"},
                    CurrencyCase{-1, "-0.0001"}, CurrencyCase{10000560, "1000.056"},
                    // Past 15 significant digits the amount is rounded, half away from zero.
                    CurrencyCase{12345678901234567, "1234567890123.46"},
                    CurrencyCase{-12345678901234549, "-1234567890123.45"},
                    CurrencyCase{99999999999999999, "10000000000000"},
                    CurrencyCase{std::numeric_limits<std::int64_t>::max(), "922337203685478"},
                    CurrencyCase{std::numeric_limits<std::int64_t>::min(), "-922337203685478"}));

TEST(ParamText, EachKindWritesItsText) {
    const TDateTime moment = EncodeDateTime(QDateTime(QDate(2018, 9, 14), QTime(14, 5, 33, 250)));
    TZParam param(QStringLiteral("p"));
    EXPECT_EQ(ParamLiteral(param), QStringLiteral("NULL"));
    // The same moment is passed to AsDate and AsTime, and each writes only its own half; the 250
    // milliseconds vanish from the time text.
    param.AsDate(moment);
    EXPECT_EQ(ParamLiteral(param), QStringLiteral("'2018-09-14'"));
    param.AsTime(moment);
    EXPECT_EQ(ParamLiteral(param), QStringLiteral("'14:05:33'"));
    param.AsInteger(-7);
    EXPECT_EQ(ParamLiteral(param), QStringLiteral("-7"));
    param.AsLargeInt(std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(ParamLiteral(param), QStringLiteral("-9223372036854775808"));
    param.AsCurrency(Currency::FromRaw(123400));
    EXPECT_EQ(ParamLiteral(param), QStringLiteral("12.34"));
    param.Clear();
    EXPECT_EQ(ParamLiteral(param), QStringLiteral("NULL"));
}

TEST(ParamText, DateAndTimeOfOneValueAgreeAtMidnight) {
    // 23:59:59.9996 is the next midnight to the millisecond: both texts say so.
    const TDateTime almostMidnight = EncodeDate(QDate(2018, 9, 14)) + (kMSecsPerDay - 0.4) / kMSecsPerDay;
    // Rounding to the millisecond has to come before the split into day and time, or the texts
    // could pair 2018-09-14 with 00:00:00, a full day early.
    EXPECT_EQ(DateLiteral(almostMidnight), QStringLiteral("'2018-09-15'"));
    EXPECT_EQ(TimeLiteral(almostMidnight), QStringLiteral("'00:00:00'"));
    // Milliseconds are dropped, not rounded into the next second.
    EXPECT_EQ(TimeLiteral(EncodeTime(QTime(10, 0, 59, 999))), QStringLiteral("'10:00:59'"));
}

}  // namespace
