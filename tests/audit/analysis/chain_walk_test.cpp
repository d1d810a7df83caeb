// The rule that decides what may be written, run without a server: the walk
// over a period's rows held in memory, merged with sales of other dates the
// way the analysis merges them. One nozzle per case; the kinds mirror
// tests/fixtures/gap_kinds.sql, the rest are the chain's own edges.

#include <gtest/gtest.h>

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <algorithm>
#include <optional>
#include <vector>

#include "audit/chain_order.h"
#include "audit/chain_walk.h"
#include "audit/gap_table.h"
#include "audit/plans/chain_sales.h"
#include "audit/plans/period_rows.h"

namespace {

Currency L(double litres) {
    return Currency::FromDouble(litres);
}

// A sale; `when` is "yyyy-MM-dd HH:mm:ss" or empty for none, `final_`
// negative for none (an open sale).
struct Sale {
    int bico;
    qint64 id;
    const char *when;
    double inicial;
    double final_;
    bool ofPeriod = true;
};

ChainSale ChainSaleOf(const Sale &s) {
    ChainSale sale;
    sale.idBico = s.bico;
    sale.idVenda = s.id;
    if (*s.when)
        sale.dtHrVenda = EncodeDateTime(
            QDateTime::fromString(QString::fromLatin1(s.when), QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    sale.encerranteInicial = L(s.inicial);
    if (s.final_ >= 0) sale.encerranteFinal = L(s.final_);
    sale.ofPeriod = s.ofPeriod;
    return sale;
}

struct Listed {
    int bico;
    qint64 anterior;
    qint64 posterior;
    GapKind kind;
    bool operator==(const Listed &) const = default;
};

void PrintTo(const Listed &l, std::ostream *os) {
    *os << "{bico " << l.bico << ", " << l.anterior << " -> " << l.posterior << ", "
        << (l.kind == GapKind::Discontinuity ? "discontinuity" : "lost fueling") << "}";
}

constexpr GapKind Lost = GapKind::LostFueling;
constexpr GapKind Jump = GapKind::Discontinuity;

// The period's rows go in the order the analysis query gives them (written
// out by hand below, so that the order's owner is tested, not used); the
// sales of other dates are sorted by it, as the reading of them is.
std::vector<Gap> Walk(const std::vector<Sale> &sales) {
    std::vector<PeriodRowsInMemory::Row> period;
    std::vector<ChainSale> others;
    for (const Sale &s : sales) {
        if (s.ofPeriod)
            period.emplace_back(ChainSaleOf(s), L(6.0));
        else
            others.push_back(ChainSaleOf(s));
    }
    std::sort(others.begin(), others.end(), ChainBefore);
    PeriodRowsInMemory rows(std::move(period));
    ChainSales chain(rows, std::move(others));
    TGapTable table;
    table.CreateDataSet();
    WalkAnalysisRows(chain, table);
    std::vector<Gap> gaps;
    for (int i = 0; i < table.RecordCount(); ++i) gaps.push_back(table.Row(i));
    return gaps;
}

std::vector<Listed> ListedOf(const std::vector<Gap> &gaps) {
    std::vector<Listed> listed;
    for (const Gap &g : gaps) listed.push_back({g.Bico, g.idVendaAnterior, g.idVendaPosterior, g.kind});
    return listed;
}

constexpr bool Other = false;

// Period rows in the analysis query's order: nozzle, final (open first), id.
const std::vector<Sale> kStation = {
    // 1: board swap, 3 000 L in three minutes.
    {1, 101, "2018-09-10 08:00:00", 316400.08, 316416.08},
    {1, 102, "2018-09-10 08:03:00", 319416.08, 319436.08},
    // 2: roll-over: the sale after it sorts first, made a day before.
    {2, 201, "2018-09-20 10:00:00", 0, 30},
    {2, 202, "2018-09-19 10:00:00", 999900, 999950},
    // 3: 2 400 L over a weekend.
    {3, 301, "2018-09-14 18:00:00", 4900, 5000},
    {3, 302, "2018-09-17 08:00:00", 7400, 7450},
    // 4: 0,06 L within one second.
    {4, 401, "2018-09-11 10:00:00", 90, 100},
    {4, 402, "2018-09-11 10:00:01", 100.06, 110.06},
    // 5: 0,50 L on a backwards clock.
    {5, 501, "2018-09-21 10:00:00", 190, 200},
    {5, 502, "2018-09-20 10:00:00", 200.5, 210.5},
    // 6 and 7: 130,00 and 130,01 L in one minute.
    {6, 601, "2018-09-12 08:00:00", 990, 1000},
    {6, 602, "2018-09-12 08:01:00", 1130, 1140},
    {7, 701, "2018-09-12 08:00:00", 990, 1000},
    {7, 702, "2018-09-12 08:01:00", 1130.01, 1140.01},
    // 8: the earlier sale reads backwards.
    {8, 801, "2018-09-13 08:00:00", 500, 490},
    {8, 802, "2018-09-13 09:00:00", 510, 520},
    // 9: an open sale of the period starts inside the gap.
    {9, 903, "2018-09-13 08:05:00", 300, -1},
    {9, 901, "2018-09-13 08:00:00", 290, 300},
    {9, 902, "2018-09-13 09:00:00", 340, 350},
    // 10: 200 L where the earlier sale was made a day after the later one.
    {10, 1001, "2018-09-25 08:00:00", 590, 600},
    {10, 1002, "2018-09-24 08:00:00", 800, 810},
    // 11: an open sale of another date, before the period, starts inside a
    // gap across the period's start: its litres, not a lost fueling.
    {11, 1101, "2018-08-31 23:40:00", 1000, 1010, Other},
    {11, 1102, "2018-08-31 23:50:00", 1010, -1, Other},
    {11, 1103, "2018-09-01 00:10:00", 1030, 1040},
    // 12: an open sale of another date, after the period, inside a gap.
    {12, 1201, "2018-09-01 08:00:00", 780, 790},
    {12, 1203, "2018-10-20 08:00:00", 805, -1, Other},
    {12, 1202, "2018-09-10 08:00:00", 810, 820},
    // 13: a sale of another date with the same final as the period's first
    // sale and a lower id stands before it: the gap starts at the period's.
    {13, 1302, "2018-08-30 08:00:00", 1290, 1300, Other},
    {13, 1303, "2018-09-02 08:00:00", 1295, 1300},
    {13, 1304, "2018-09-02 09:00:00", 1310, 1320},
    // 14: a sale of another date between two of the period's closes the gap.
    {14, 1401, "2018-09-03 08:00:00", 100, 110},
    {14, 1402, "2018-10-03 08:00:00", 110, 120, Other},
    {14, 1403, "2018-09-04 08:00:00", 120, 130},
    // 15: a gap before a sale of another date belongs to that sale's period.
    {15, 1501, "2018-09-05 08:00:00", 100, 110},
    {15, 1502, "2018-10-05 08:00:00", 115, 120, Other},
    // 16: an open sale of the nozzle before it does not reach nozzle 17.
    {16, 1601, "2018-09-06 08:00:00", 505, -1},
    {17, 1701, "2018-09-06 08:00:00", 490, 500},
    {17, 1702, "2018-09-06 09:00:00", 510, 520},
    // 18: an open sale that starts 0,005 below the gap rounds into it.
    {18, 1803, "2018-09-07 08:30:00", 499.995, -1},
    {18, 1801, "2018-09-07 08:00:00", 490, 500},
    {18, 1802, "2018-09-07 09:00:00", 510, 520},
    // 19: one that starts 0,004 below its end rounds to the end: outside.
    {19, 1903, "2018-09-07 08:30:00", 509.996, -1},
    {19, 1901, "2018-09-07 08:00:00", 490, 500},
    {19, 1902, "2018-09-07 09:00:00", 510, 520},
    // 20: the later sale reads backwards.
    {20, 2001, "2018-09-08 08:00:00", 100, 110},
    {20, 2002, "2018-09-08 09:00:00", 130, 125},
    // 21: equal finals: the lower id is the earlier sale of the gap.
    {21, 2101, "2018-09-09 08:00:00", 95, 100},
    {21, 2102, "2018-09-09 08:10:00", 95, 100},
    {21, 2103, "2018-09-09 09:00:00", 110, 120},
    // 22: a sale without a date between two of the period's.
    {22, 2201, "2018-09-09 08:00:00", 100, 110},
    {22, 2202, "", 110, 120, Other},
    {22, 2203, "2018-09-09 09:00:00", 120, 130},
};

TEST(ChainWalk, EachGapIsListedWithItsKind) {
    const std::vector<Listed> expected = {
        {1, 101, 102, Jump},    {2, 201, 202, Jump},    {3, 301, 302, Lost},    {4, 401, 402, Lost},
        {5, 501, 502, Lost},    {6, 601, 602, Lost},    {7, 701, 702, Jump},    {8, 801, 802, Jump},
        {9, 901, 902, Jump},    {10, 1001, 1002, Jump}, {11, 1101, 1103, Jump}, {12, 1201, 1202, Jump},
        {13, 1303, 1304, Lost}, {17, 1701, 1702, Lost}, {18, 1801, 1802, Jump}, {19, 1901, 1902, Lost},
        {20, 2001, 2002, Jump}, {21, 2102, 2103, Lost},
    };
    EXPECT_EQ(ListedOf(Walk(kStation)), expected);
}

TEST(ChainWalk, AGapCarriesBothSalesDateTimesAndReadings) {
    const std::vector<Gap> gaps = Walk({
        {1, 11, "2018-08-31 23:40:00", 1000, 1010, Other},
        {1, 12, "2018-09-01 00:10:05", 1012.344, 1020},
    });
    ASSERT_EQ(gaps.size(), 1u);
    EXPECT_EQ(gaps[0].EncerranteInicial, L(1010));
    EXPECT_EQ(gaps[0].EncerranteFinal, L(1012.34));
    ASSERT_TRUE(gaps[0].earlierWhen && gaps[0].laterWhen);
    EXPECT_EQ(DateTimeOf(*gaps[0].earlierWhen), QDateTime(QDate(2018, 8, 31), QTime(23, 40)));
    EXPECT_EQ(DateTimeOf(*gaps[0].laterWhen), QDateTime(QDate(2018, 9, 1), QTime(0, 10, 5)));
    EXPECT_EQ(gaps[0].kind, GapKind::LostFueling);
}

TEST(ChainWalk, TheReasonNamesTheOpenSaleOfAnotherDate) {
    const std::vector<Gap> gaps = Walk({
        {1, 1, "2018-01-31 23:40:00", 1000, 1010, Other},
        {1, 2, "2018-01-31 23:50:00", 1010, -1, Other},
        {1, 3, "2018-02-01 00:10:00", 1030, 1040},
    });
    ASSERT_EQ(gaps.size(), 1u);
    EXPECT_EQ(gaps[0].kind, GapKind::Discontinuity);
    EXPECT_EQ(gaps[0].kindReason,
              QStringLiteral("A venda 2 não tem encerrante final e começa dentro desta quebra (em 1.010,00): "
                             "estes litros são dela."));
}

// The order itself, both ways round for each pair.
TEST(ChainOrder, OpenSalesFirstThenReadingsThenIds) {
    const auto place = [](std::optional<double> final_, qint64 id) {
        return ChainPlace{final_ ? std::optional<Currency>(L(*final_)) : std::nullopt, id};
    };
    struct Case {
        ChainPlace a, b;
    };
    const Case ordered[] = {
        {place(std::nullopt, 9), place(1, 1)},             // open before any reading
        {place(std::nullopt, 1), place(std::nullopt, 2)},  // open sales by id
        {place(1, 9), place(2, 1)},                        // readings upwards
        {place(2, 1), place(2, 2)},                        // equal readings by id
    };
    for (const Case &c : ordered) {
        EXPECT_TRUE(PlaceBefore(c.a, c.b));
        EXPECT_FALSE(PlaceBefore(c.b, c.a));
    }
    EXPECT_FALSE(PlaceBefore(place(2, 2), place(2, 2)));
}

}  // namespace
