// The texts of the list's line, under the regional settings the tests run
// with (Brazilian).
#include <gtest/gtest.h>
#include <QLocale>

#include "app/list_line_text.h"

namespace {

// Turns no-break spaces into ordinary ones, so the expected text can be typed with plain spaces.
// Other characters stay as they are.
QString Plain(QString text) {
    return text.replace(QChar(0x00A0), u' ');
}

TEST(ListLineText, CountsCarryTheThousandsSeparatorAndEmptyListsSayWhy) {
    const QLocale brazil(QLocale::Portuguese, QLocale::Brazil);
    GapReportHeading list;
    list.database = QStringLiteral("velq_posto");
    list.host = QStringLiteral("localhost");
    list.period = AuditPeriod::OfDays(QDate(2026, 12, 1), QDate(2026, 12, 31));
    GapSum sum;
    sum.lostFuelings = 12992;
    sum.litres = Currency::FromDouble(54321.5);
    sum.total = Currency::FromDouble(421240.62);
    sum.discontinuities = 1001;
    // The 1500 is the count of rows taken off the list, and it gets the thousands separator like
    // the other counts: 1.500.
    EXPECT_EQ(Plain(ListLineText(list, sum, 1500, brazil)).toStdString(),
              "velq_posto em localhost:3306, 01/12/2026 a 31/12/2026, todos os bicos: 12.992 abastecimentos "
              "perdidos, "
              "54.321,50 L, R$ 421.240,62; 1.001 descontinuidades. 1.500 linhas tiradas da lista.");

    // The copy keeps database and host; only the period is replaced, now limited to nozzle 13.
    GapReportHeading nozzle13 = list;
    nozzle13.period = AuditPeriod::OfDays(QDate(2026, 12, 1), QDate(2026, 12, 31), 13);
    struct Case {
        EmptyListReason why;
        const char *line;  // after "velq_posto em localhost:3306, 01/12/2026 a 31/12/2026, bico 13: "
        const char *grid;
    } const cases[] = {
        {EmptyListReason::NoGap, "nenhuma quebra.", "Nenhuma quebra de 01/12/2026 a 31/12/2026 no bico 13."},
        {EmptyListReason::NoSales, "nenhuma venda no período.",
         "Nenhuma venda de 01/12/2026 a 31/12/2026 no bico 13."},
        {EmptyListReason::NoSuchNozzle, "o bico 13 não existe neste posto.",
         "O bico 13 não existe em velq_posto: confira o número em Bico."},
    };
    // With a zero sum and no rows removed, the reason alone decides the wording, in both the
    // status line and the grid's own text.
    for (const Case &c : cases) {
        EXPECT_EQ(ListLineText(nozzle13, GapSum(), 0, brazil, c.why).toStdString(),
                  std::string("velq_posto em localhost:3306, 01/12/2026 a 31/12/2026, bico 13: ") + c.line);
        EXPECT_EQ(EmptyListText(nozzle13, brazil, c.why).toStdString(), c.grid);
    }
    // The start, 20/09, is passed first and the end, 01/09, second, but the sentence names the end
    // first.
    EXPECT_EQ(EndBeforeStartText(QDate(2025, 9, 20), QDate(2025, 9, 1), brazil).toStdString(),
              "A data final 01/09/2025 é anterior à inicial 20/09/2025: nada foi analisado.");
}

}  // namespace
