/*
 * Checks how a grid value becomes text and how a double is rounded for display. The text cases go
 * through DisplayText with the locale passed in, Brazilian and then US, so the machine's own
 * settings play no part. The rounding cases call DisplayRound directly and compare doubles
 * exactly, with no tolerance.
 */
#include <gtest/gtest.h>
#include <QLocale>

#include "exports/display_format.h"
#include "exports/grid_columns.h"

namespace {

// The Brazilian currency cases expect a no-break space after R$; an ordinary space would not
// compare equal.
const QString kNbsp(QChar(0x00A0));

struct FormatCase {
    DisplayKind kind;
    QVariant value;
    QString brazil;
    QString english;
};

TEST(GridDisplayText, FollowsTheRegionalSettings) {
    const QLocale brazil(QLocale::Portuguese, QLocale::Brazil);
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    // Fixed3 differs from Grouped2 in having no thousands separator: 1234.5 gives 1234,500. The
    // tie -1000.125 moves away from zero, to -1.000,13.
    const std::vector<FormatCase> cases{
        {DisplayKind::Grouped2, 1234567.891, "1.234.567,89", "1,234,567.89"},
        {DisplayKind::Grouped2, 0.5, "0,50", "0.50"},
        {DisplayKind::Grouped2, 12.340000000000032, "12,34", "12.34"},
        {DisplayKind::Grouped2, -1000.125, "-1.000,13", "-1,000.13"},
        {DisplayKind::Grouped2, 0.0, "0,00", "0.00"},
        {DisplayKind::Fixed3, 5.679, "5,679", "5.679"},
        {DisplayKind::Fixed3, 1234.5, "1234,500", "1234.500"},
        // A stored four-place price exactly halfway goes up, though its double lies below.
        {DisplayKind::Fixed3, 5.6785, "5,679", "5.679"},
        {DisplayKind::Currency, 70.08, "R$" + kNbsp + "70,08", "$70.08"},
        {DisplayKind::Currency, 1234567.5, "R$" + kNbsp + "1.234.567,50", "$1,234,567.50"},
        {DisplayKind::Integer, 7, "7", "7"},
        {DisplayKind::Integer, 12345, "12345", "12345"},
        {DisplayKind::Text, QString("14/09/2018 17:10:41 - 14/09/2018"), "14/09/2018 17:10:41 - 14/09/2018",
         "14/09/2018 17:10:41 - 14/09/2018"},
    };
    for (const FormatCase &c : cases) {
        EXPECT_EQ(DisplayText(c.kind, c.value, brazil), c.brazil) << c.value.toString().toStdString();
        EXPECT_EQ(DisplayText(c.kind, c.value, english), c.english) << c.value.toString().toStdString();
    }
}

TEST(GridDisplayText, EmptyValueShowsAnEmptyCell) {
    const QLocale brazil(QLocale::Portuguese, QLocale::Brazil);
    // An invalid QVariant converts to 0, so without a check for it a missing number would read
    // 0,00.
    for (DisplayKind kind : {DisplayKind::Integer, DisplayKind::Text, DisplayKind::Grouped2,
                             DisplayKind::Fixed3, DisplayKind::Currency})
        EXPECT_EQ(DisplayText(kind, QVariant(), brazil), QString());
}

TEST(DisplayRound, TiesGoAwayFromZeroAtFifteenDigits) {
    struct Case {
        double value;
        int places;
        double expected;
    };
    // The double for 2.675 lies slightly below it, yet at fifteen digits it reads as a tie and
    // gives 2.68; 1.0049 is no tie and gives 1.0.
    const Case cases[] = {
        {0.125, 2, 0.13},     {-0.125, 2, -0.13}, {2.675, 2, 2.68},
        {1.005, 2, 1.01},     {1.0049, 2, 1.0},   {0.004, 2, 0.0},
        {0.005, 2, 0.01},     {-0.005, 2, -0.01}, {999.995, 2, 1000.0},
        {70.07886, 2, 70.08}, {5.6785, 3, 5.679}, {123456789012.345, 2, 123456789012.35},
        {0.1 + 0.2, 1, 0.3},  {1e-20, 2, 0.0},    {0.0, 2, 0.0},
        {42.0, 0, 42.0},
    };
    for (const Case &c : cases)
        EXPECT_EQ(DisplayRound(c.value, c.places), c.expected) << c.value << " to " << c.places;
}

}  // namespace
