/*
 * Checks that the picker shows a date alone while its value also carries a time of day. Values go
 * in through SetDateTime, the date part is then changed by keys or by setDate, and DateTime() must
 * return the new date with the old time.
 */
#include <gtest/gtest.h>
#include <QTest>

#include "app/date_time_picker.h"

namespace {

// The last millisecond of a day as a fraction of a day, to be added to a whole-day date.
const TDateTime kLastMoment = EncodeTime(QTime(23, 59, 59, 999));

TEST(DateTimePicker, ShowsTheShortDateWithACalendarAndNoLimits) {
    TDateTimePicker picker;
    EXPECT_TRUE(picker.calendarPopup());
    EXPECT_EQ(picker.displayFormat(), QStringLiteral("dd/MM/yyyy"));
    EXPECT_LE(picker.minimumDate(), QDate(100, 1, 1));
    EXPECT_EQ(picker.maximumDate(), QDate(9999, 12, 31));

    picker.SetDateTime(EncodeDate(QDate(2024, 2, 29)) + kLastMoment);
    EXPECT_EQ(picker.text(), QStringLiteral("29/02/2024"));

    // Zero is a real date here, not an empty value, and must come back as exactly 0.
    picker.SetDateTime(0);  // day zero: 30 December 1899
    EXPECT_EQ(picker.date(), QDate(1899, 12, 30));
    EXPECT_EQ(picker.DateTime(), 0.0);
}

TEST(DateTimePicker, KeepsItsTimeOfDayWhenTheDateChanges) {
    TDateTimePicker picker;
    picker.show();
    picker.activateWindow();
    picker.setFocus();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&picker));

    const TDateTime start = EncodeDate(QDate(2024, 2, 29)) + kLastMoment;
    picker.SetDateTime(start);
    EXPECT_EQ(picker.DateTime(), start);

    // The user types over the day part.
    picker.setSelectedSection(QDateTimeEdit::DaySection);
    QTest::keyClicks(&picker, "15");
    EXPECT_EQ(picker.date(), QDate(2024, 2, 15));
    EXPECT_EQ(picker.DateTime(), EncodeDate(QDate(2024, 2, 15)) + kLastMoment);
    EXPECT_EQ(TimeOf(picker.DateTime()), QTime(23, 59, 59, 999));

    // And steps the month with the arrow key.
    picker.setSelectedSection(QDateTimeEdit::MonthSection);
    // One step up takes 15/02 to 15/03. Day 15 exists in both months, so the day needs no
    // adjusting.
    QTest::keyClick(&picker, Qt::Key_Up);
    EXPECT_EQ(picker.DateTime(), EncodeDate(QDate(2024, 3, 15)) + kLastMoment);

    // Midnight stays midnight.
    picker.SetDateTime(EncodeDate(QDate(2024, 2, 1)));
    picker.setDate(QDate(2031, 7, 9));
    EXPECT_EQ(picker.DateTime(), EncodeDate(QDate(2031, 7, 9)));
}

}  // namespace
