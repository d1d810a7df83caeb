// The server's texts of time and date-time columns as the rows hold them,
// down to texts no server sends (found by fuzzing the parser).
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "db/date_time.h"
#include "db/internal/cell_parser.h"

namespace {

struct CellCase {
    const char *name;
    ColumnKind kind;
    std::string text;
    // The date-time held; nothing when the text is held as it came.
    std::optional<TDateTime> value;
};

class ServerText : public testing::TestWithParam<CellCase> {};

TEST_P(ServerText, IsHeldAsADateTimeOrAsTheTextThatCannotBeRead) {
    const CellCase &c = GetParam();
    ResultCell cell = ParseCell(c.kind, c.text.data(), c.text.size(), QString());
    cell.bytes = c.text.data();
    cell.size = c.text.size();
    if (c.value) {
        ASSERT_EQ(cell.held, ResultCell::Held::DateTime);
        EXPECT_EQ(cell.number, *c.value);
    } else {
        // Held as text, it raises when read as a date-time or a number.
        EXPECT_EQ(cell.held, ResultCell::Held::Text);
    }
    EXPECT_EQ(CellText(cell), QString::fromStdString(c.text));
}

constexpr TDateTime kSept14 = 43357;

INSTANTIATE_TEST_SUITE_P(
    Texts, ServerText,
    testing::Values(CellCase{"Time", ColumnKind::Time, "14:05:33", EncodeTime(QTime(14, 5, 33))},
                    CellCase{"TimeRoundsToTheMillisecond", ColumnKind::Time, "14:05:33.2495",
                             EncodeTime(QTime(14, 5, 33, 250))},
                    CellCase{"NegativeTime", ColumnKind::Time, "-01:30:00", -0.0625},
                    CellCase{"LargestTime", ColumnKind::Time, "838:59:59.999999",
                             static_cast<double>(static_cast<long double>(3020400000) / kMSecsPerDay)},
                    // Minutes of 35 791 395 and more overflowed 32 bits.
                    CellCase{"MinutesBeyond32Bits", ColumnKind::Time, "00:35791395:00", std::nullopt},
                    CellCase{"MinutesPast59", ColumnKind::Time, "14:60:00", std::nullopt},
                    CellCase{"SecondsPast59", ColumnKind::Time, "14:05:60", std::nullopt},
                    CellCase{"HoursPastATime", ColumnKind::Time, "839:00:00", std::nullopt},
                    CellCase{"NoTime", ColumnKind::Time, "14h05", std::nullopt},
                    CellCase{"DateTime", ColumnKind::DateTime, "2018-09-14 14:05:33.250",
                             EncodeDateTime(QDateTime(QDate(2018, 9, 14), QTime(14, 5, 33, 250)))},
                    CellCase{"DateTimeAtMidnight", ColumnKind::DateTime, "2018-09-14 00:00:00", kSept14},
                    CellCase{"DateTimeHoursPastADay", ColumnKind::DateTime, "2018-09-14 24:00:00",
                             std::nullopt},
                    CellCase{"DateTimeMinutesBeyond32Bits", ColumnKind::DateTime,
                             "2018-09-14 00:999999999:00", std::nullopt}),
    [](const testing::TestParamInfo<CellCase> &info) { return std::string(info.param.name); });

}  // namespace
