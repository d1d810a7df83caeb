#include <gtest/gtest.h>

#include <QDateTime>

#include "audit/analysis.h"
#include "audit/chain_rules.h"
#include "audit/chain_walk.h"
#include "audit/gap_table.h"
#include "calc/calculo.h"
#include "calc/cents.h"

namespace {

TDateTime At(int y, int m, int d, int h = 0, int mi = 0, int s = 0, int ms = 0) {
    return EncodeDateTime(QDateTime(QDate(y, m, d), QTime(h, mi, s, ms)));
}

TEST(AnalysisText, DataMySqlIsTheQuotedCalendarDate) {
    struct Case {
        TDateTime date;
        const char *literal;
    };
    const Case cases[] = {
        {At(2018, 9, 1), "'2018-09-01'"},
        {At(2018, 9, 30, 23, 59, 59, 999), "'2018-09-30'"},  // the time of day is dropped
        {At(2018, 9, 30) + 0.9999999999, "'2018-09-30'"},    // truncated, not rounded to the millisecond
        {-1.75, "'1899-12-29'"},                             // toward zero before day zero
        {At(2024, 2, 29, 12), "'2024-02-29'"},
        {0.0, "'1899-12-30'"},
        {At(999, 1, 2), "'0999-01-02'"},
    };
    for (const Case &c : cases) EXPECT_EQ(dataMySQL(c.date, 0), QLatin1String(c.literal)) << c.literal;
}

TEST(AnalysisText, DateTimeTextIsShortDateAndLongTimeWithoutZone) {
    struct Case {
        TDateTime value;
        const char *text;
        QLocale locale = QLocale::system();  // Brazilian in the tests
    };
    const QLocale american(QLocale::English, QLocale::UnitedStates);
    const Case cases[] = {
        {At(2018, 9, 14, 17, 10, 41), "14/09/2018 17:10:41"},
        {At(2018, 9, 14), "14/09/2018"},  // exactly midnight: the date alone
        {At(2018, 9, 14, 0, 0, 1), "14/09/2018 00:00:01"},
        {At(2018, 9, 14, 0, 0, 0, 500), "14/09/2018 00:00:00"},  // not exactly midnight
        {0.0, "30/12/1899"},                                     // an empty date-time reads as day zero
        // A short date with a two-digit year is widened: the century stays.
        {0.0, "12/30/1899", american},
        {At(2018, 9, 14, 17, 10, 41), "9/14/2018 5:10:41 PM", american},
    };
    for (const Case &c : cases)
        EXPECT_EQ(DateTimeText(c.value, c.locale), QString::fromUtf8(c.text)) << c.text;
}

TEST(AnalysisText, QueryLinesForEachNozzleFilter) {
    const QStringList fixed = {
        "SELECT",
        "  ADDTIME(dtVenda, hrVenda) AS DtHrVenda,",
        "  idBico,",
        "  idVenda,",
        "  encerranteInicial,",
        "  encerranteFinal,",
        "  (SELECT",
        "     p.valVenda",
        "   FROM bicos b",
        "     JOIN tanques t ON(t.idTanque = b.idTanque)",
        "     JOIN produtos p ON(p.idProduto = t.idProduto)",
        "   WHERE b.idBico = v.idBico",
        "   LIMIT 1) AS ValVenda",
        "FROM vendas v",
    };
    const QStringList tail = {"ORDER BY", "  idBico,", "  encerranteFinal,", "  idVenda"};
    struct Case {
        int nozzle;
        const char *line16;
    };
    const Case cases[] = {
        {7, "  AND idBico = 7"},
        {2147483647, "  AND idBico = 2147483647"},
        {0, "  AND idBico > 0"},
        {-3, "  AND idBico > 0"},
    };
    for (const Case &c : cases) {
        const QStringList lines =
            AnalysisQueryLines({At(2018, 9, 1), At(2018, 9, 30, 23, 59, 59, 999), c.nozzle});
        const QStringList expected = fixed +
                                     QStringList{"WHERE dtVenda BETWEEN '2018-09-01' AND '2018-09-30'",
                                                 QString::fromLatin1(c.line16)} +
                                     tail;
        ASSERT_EQ(lines.size(), 20);
        EXPECT_EQ(lines, expected) << c.nozzle;
    }
}

}  // namespace

namespace {

// The walk skips rounding a sale's start and the previous end where rounding
// cannot make a gap; this holds the rounding itself to that promise around
// every hundredth, at magnitudes where doubles are exact and where they are not.
TEST(AnalysisText, RoundingCannotMakeAGapWhereTheWalkSkipsIt) {
    const std::int64_t hundredths[] = {0,       99'999, 6'553'599, 98'765'433, 200'000'000, 9'999'999'999'000,
                                       -100'000};
    const auto rounded = [](Currency value) { return RoundedToCents(value); };
    int skipped = 0;
    for (const std::int64_t base : hundredths) {
        for (std::int64_t endOffset = 0; endOffset < 200; endOffset += 3) {
            const Currency end = Currency::FromRaw(base * 100 + endOffset);
            const Currency roundedEnd = rounded(end);
            for (std::int64_t offset = -300; offset <= 800; ++offset) {
                const Currency start = Currency::FromRaw(end.Raw() + offset);
                if (!CannotBeAGap(start, end)) continue;
                ++skipped;
                ASSERT_FALSE(IsGap(rounded(start) - roundedEnd)) << start.Raw() << " after " << end.Raw();
            }
        }
    }
    // The skip covers the usual sale, which starts at or just above the last end.
    EXPECT_GT(skipped, 7 * 67 * 500);
    EXPECT_TRUE(CannotBeAGap(Currency::FromRaw(10'000'040), Currency::FromRaw(10'000'004)));
    EXPECT_TRUE(CannotBeAGap(Currency::FromRaw(10'000'500), Currency::FromRaw(10'000'000)));
    EXPECT_FALSE(CannotBeAGap(Currency::FromRaw(10'000'560), Currency::FromRaw(10'000'040)));
    // Beyond 10^11 the walk always rounds.
    EXPECT_FALSE(
        CannotBeAGap(Currency::FromRaw(1'000'000'000'000'000), Currency::FromRaw(1'000'000'000'000'000)));
}

}  // namespace
