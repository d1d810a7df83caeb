// TDateTime: days since 30 December 1899, the fraction the time of day.
#include <gtest/gtest.h>

#include "db/date_time.h"

namespace {

// A local date-time and the number of days that stands for it.
struct DateTimeCase {
    QDateTime local;
    TDateTime value;
};

class DateTimeValues : public testing::TestWithParam<DateTimeCase> {};

// The encoded number may differ by a few units in the last place, but decoding must give back the
// exact date and time.
TEST_P(DateTimeValues, EncodeAndDecodeBothWays) {
    const DateTimeCase &c = GetParam();
    EXPECT_DOUBLE_EQ(EncodeDateTime(c.local), c.value);
    EXPECT_EQ(DateOf(c.value), c.local.date());
    EXPECT_EQ(TimeOf(c.value), c.local.time());
    EXPECT_EQ(DateTimeOf(c.value), c.local);
}

// At 18:00 the fraction is 18/24, so day 43357 becomes 43357.75. For 29 December 1899 at 06:00 the
// day is -1 and the fraction 0.25, written -1.25; plain addition would give -0.75.
INSTANTIATE_TEST_SUITE_P(Values, DateTimeValues,
                         testing::Values(DateTimeCase{QDateTime(QDate(1899, 12, 30), QTime(0, 0)), 0.0},
                                         DateTimeCase{QDateTime(QDate(1899, 12, 30), QTime(6, 0)), 0.25},
                                         DateTimeCase{QDateTime(QDate(2018, 9, 14), QTime(0, 0)), 43357.0},
                                         DateTimeCase{QDateTime(QDate(2018, 9, 14), QTime(18, 0)), 43357.75},
                                         // Before day 0 the fraction still counts forward from midnight.
                                         DateTimeCase{QDateTime(QDate(1899, 12, 29), QTime(6, 0)), -1.25},
                                         DateTimeCase{QDateTime(QDate(1800, 1, 1), QTime(12, 0)), -36522.5}));

// The dates cover both sides of day 0 and year 9999, whose large day number leaves fewer bits for
// the time.
TEST(DateTime, EveryMillisecondOfADaySurvivesTheRoundTrip) {
    for (const QDate date :
         {QDate(2018, 9, 14), QDate(1899, 12, 30), QDate(1850, 6, 1), QDate(9999, 12, 31)}) {
        // Stepping by 997 keeps the run short, at 86,660 times per date, while the millisecond
        // part keeps changing.
        for (int ms = 0; ms < kMSecsPerDay; ms += 997) {
            const QDateTime expected(date, QTime::fromMSecsSinceStartOfDay(ms));
            ASSERT_EQ(DateTimeOf(EncodeDateTime(expected)), expected)
                << expected.toString(Qt::ISODateWithMs).toStdString();
        }
    }
}

TEST(DateTime, DecodingRoundsToTheNearestMillisecond) {
    const TDateTime day = EncodeDate(QDate(2018, 9, 14));
    EXPECT_EQ(TimeOf(day + 50733249.6 / kMSecsPerDay), QTime(14, 5, 33, 250));
    EXPECT_EQ(TimeOf(day + 50733250.4 / kMSecsPerDay), QTime(14, 5, 33, 250));
    // 0.4 ms before midnight rounds up to midnight, so the date must move on to the 15th along
    // with the time.
    EXPECT_EQ(DateOf(day + (kMSecsPerDay - 0.4) / kMSecsPerDay), QDate(2018, 9, 15));
}

// Zero is also the valid value for midnight on 30 December 1899, so the result alone does not tell
// an invalid input from that moment.
TEST(DateTime, InvalidInputsEncodeAsDayZero) {
    EXPECT_EQ(EncodeDate(QDate()), 0.0);
    EXPECT_EQ(EncodeTime(QTime()), 0.0);
    EXPECT_EQ(EncodeDateTime(QDateTime()), 0.0);
}

}  // namespace
