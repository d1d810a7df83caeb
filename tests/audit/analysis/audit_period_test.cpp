#include <gtest/gtest.h>

#include "audit/audit_period.h"

// Whole days run to the last millisecond of the last day, which still
// decodes as that day; a nozzle of 0 or less is every nozzle.
TEST(AuditPeriod, WholeDaysRunToTheLastMillisecondOfTheLastDay) {
    const AuditPeriod period = AuditPeriod::OfDays(QDate(2024, 2, 1), QDate(2024, 2, 29), 7);
    EXPECT_EQ(period.Start(), EncodeDate(QDate(2024, 2, 1)));
    EXPECT_EQ(DateTimeOf(period.End()), QDateTime(QDate(2024, 2, 29), QTime(23, 59, 59, 999)));
    EXPECT_EQ(period.FirstDay(), QDate(2024, 2, 1));
    EXPECT_EQ(period.LastDay(), QDate(2024, 2, 29));
    EXPECT_FALSE(period.EveryNozzle());
    EXPECT_EQ(period.Nozzle(), 7);
    EXPECT_LT(EndOfDay(QDate(2024, 2, 29)), EncodeDate(QDate(2024, 3, 1)));
}

TEST(AuditPeriod, NoNozzleOrANegativeOneIsEveryNozzle) {
    for (const int nozzle : {0, -1, -2147483647}) {
        const AuditPeriod period(EncodeDate(QDate(2024, 1, 1)), EncodeDate(QDate(2024, 1, 2)), nozzle);
        EXPECT_TRUE(period.EveryNozzle()) << nozzle;
        EXPECT_EQ(period.Nozzle(), AuditPeriod::kEveryNozzle) << nozzle;
    }
}
