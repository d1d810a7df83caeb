// Whether a gap's litres could have left the nozzle decides what it is: a
// lost fueling, written on a double-click, or a discontinuity of the
// totalizer, never written. Judged on the real server's rows and read back.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "station.h"

namespace {

using Events = std::vector<std::string>;

// Each test runs on its own fixture object, so a sale written or a row added by one test never
// reaches the next.
class GapKinds : public ::testing::Test {
protected:
    // The rows must be loaded before the first analysis, which builds the gap list from them. The
    // hook runs the same analysis again after a write, so the list the tests read afterwards no
    // longer holds the gap just closed.
    void SetUp() override {
        db.ExecFile("gap_kinds.sql");
        station.Analyze();
        window.analysis = [this] { station.Analyze(); };
    }

    // A missing value becomes the text NULL, so it shows up as a failed comparison instead of an
    // exception.
    std::string Scalar(const std::string &sql) { return db.Scalar(sql).value_or("NULL"); }

    // Moves the station's selection as a side effect: the row returned is the one RecNo() points
    // at after SelectGap.
    const Gap &GapOf(int bico) {
        station.SelectGap(bico);
        return station.table.Row(station.table.RecNo());
    }

    // Declared before the station, which is built from it and so must be destroyed first.
    TestDatabase db;
    Station station{db};
    WindowHooks window;
};

TEST_F(GapKinds, EachGapIsJudgedWhenListed) {
    struct Case {
        int bico;
        GapKind kind;
        const char *reason;  // for a discontinuity
        // The sale with the lower reading is the more recent of the two.
        bool backwardsInTime;
    };
    // The limit is inclusive: 130 L in one minute (nozzle 6) is still a lost fueling, 130,01 L
    // (nozzle 7) is not. A backwards clock does not decide alone: 0.50 L passes on nozzle 5, while
    // 200 L on nozzle 10 does not. Nozzles 8 and 9 are judged by their sales' readings, not by the
    // rate.
    const Case cases[] = {
        {1, GapKind::Discontinuity,
         "3.000,00 L em 3 minutos: mais do que um bico entrega (até 130 L por minuto).", false},
        {2, GapKind::Discontinuity,
         "999.870,00 L sem tempo entre as duas vendas (a anterior no encerrante é mais recente que a "
         "seguinte): "
         "mais do que um bico entrega (até 130 L por minuto).",
         true},
        {3, GapKind::LostFueling, "", false},
        {4, GapKind::LostFueling, "", false},
        {5, GapKind::LostFueling, "", true},
        {6, GapKind::LostFueling, "", false},
        {7, GapKind::Discontinuity,
         "130,01 L em 1 minuto: mais do que um bico entrega (até 130 L por minuto).", false},
        {8, GapKind::Discontinuity,
         "A venda 801 tem o encerrante final (490,00) abaixo do inicial (500,00): leitura invertida. Estes "
         "litros não saíram do bico entre as duas vendas.",
         false},
        {9, GapKind::Discontinuity,
         "A venda 903 não tem encerrante final e começa dentro desta quebra (em 300,00): estes litros são "
         "dela.",
         false},
        {10, GapKind::Discontinuity,
         "200,00 L sem tempo entre as duas vendas (a anterior no encerrante é mais recente que a seguinte): "
         "mais do que um bico entrega (até 130 L por minuto).",
         true},
    };
    // The loop looks up only the nozzles it names, so an extra gap in the list would show only
    // here.
    ASSERT_EQ(station.table.RecordCount(), int(std::size(cases)));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.bico);
        const Gap &gap = GapOf(c.bico);
        EXPECT_EQ(gap.kind, c.kind);
        // A lost fueling must carry no reason; Qt treats a null and an empty QString as equal.
        EXPECT_EQ(gap.kindReason, QString::fromUtf8(c.reason));
        EXPECT_EQ(gap.runsBackwardsInTime, c.backwardsInTime);
    }
}

TEST_F(GapKinds, ADiscontinuityIsNeverWritten) {
    for (int bico : {1, 2, 7, 8, 9, 10}) {
        SCOPED_TRACE(bico);
        station.SelectGap(bico);
        window.events.clear();
        // The refusal arrives through a hook and Generate returns normally, so nothing is caught
        // here.
        station.Generate(window.Hooks());
        // Told why, with the sales around it; asked nothing, no getId.
        EXPECT_EQ(window.events, (Events{"wait", "reset", "refused", "reset"}));
        EXPECT_FALSE(window.around.empty());
        // The row counts and the counter must stay the same through all six attempts; a moved
        // counter would mean an id was taken for a sale that was never written.
        EXPECT_EQ(Scalar("SELECT COUNT(*) FROM vendas"), "21");
        EXPECT_EQ(Scalar("SELECT COUNT(*) FROM itens_vendas"), "9");
        EXPECT_EQ(Scalar("SELECT ultimo FROM ids"), "100000");
    }
}

TEST_F(GapKinds, LostFuelingsAreWrittenWhateverTheirTime) {
    struct Case {
        int bico;
        const char *sale;  // readings, subtotal and total as written
    };
    // Every sale comes out at 5.00 a litre: 2400 L gives 12000.00 and 0.06 L gives 0.30.
    const Case cases[] = {
        {3, "5000.000 7400.000 12000.00 12000.00"},  // 2400 L over a weekend
        {4, "100.000 100.060 0.30 0.30"},            // 0.06 L within one second
        {5, "200.000 200.500 2.50 2.50"},            // 0.50 L on a backwards clock
        {6, "1000.000 1130.000 650.00 650.00"},      // 130 L in one minute
    };
    // Starts at the counter's value and grows by one per case, so the sales must get 100001 to
    // 100004 in this order, with no id skipped.
    std::int64_t id = 100000;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.bico);
        // Selected by nozzle, not by position, because the list shrinks after each write.
        station.SelectGap(c.bico);
        window.events.clear();
        station.Generate(window.Hooks());
        EXPECT_EQ(window.events, (Events{"wait", "reset", "confirm", "wait", "analysis", "reset"}));
        const std::string written = std::to_string(++id);
        // Filtering by both nozzle and id ties the new id to this gap; if no such sale exists the
        // result is NULL and the comparison fails.
        EXPECT_EQ(
            Scalar("SELECT CONCAT_WS(' ', encerranteInicial, encerranteFinal, subtotal, vTotal) FROM vendas "
                   "WHERE tipo = 'ABS' AND idBico = " +
                   std::to_string(c.bico) + " AND idVenda = " + written),
            c.sale);
        EXPECT_EQ(Scalar("SELECT COUNT(*) FROM itens_vendas WHERE idVenda = " + written), "1");
    }
    // Catches a sale written under an id or nozzle the loop did not ask for.
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM vendas WHERE tipo = 'ABS'"), "4");
    // Each written gap is closed; the discontinuities stay listed.
    EXPECT_EQ(station.ListedNozzles(), (std::vector<int>{1, 2, 7, 8, 9, 10}));
}

// The sales around the gap, in totalizer order, for the operator to judge:
// the same sales whichever indexes the station has (each step drops or
// swaps one, so the statement for a station without the chain index runs
// with an index that leads with idBico, the date's alone and none).
TEST_F(GapKinds, TheSalesAroundAGapAreReadInTotalizerOrder) {
    db.Exec(
        "INSERT INTO vendas (idVenda, idBico, dtVenda, hrVenda, encerranteInicial, encerranteFinal) VALUES "
        "(311, 3, '2018-08-01', '08:00:00', 4000.000, 4100.000), (312, 3, '2018-08-02', '08:00:00', "
        "4100.000, "
        "4200.000), (313, 3, '2018-08-03', '08:00:00', 4200.000, 4300.000), (314, 3, '2018-08-04', "
        "'08:00:00', "
        "4300.000, 4900.000), (321, 3, '2018-10-01', '08:00:00', 7450.000, 7500.000), (322, 3, '2018-10-02', "
        "'08:00:00', 7500.000, 7600.000), (323, 3, '2018-10-03', '08:00:00', 7600.000, 7700.000), (324, 3, "
        "'2018-10-04', '08:00:00', 7700.000, 7800.000), (399, 4, '2018-09-01', '08:00:00', 4950.000, "
        "4990.000), (331, 3, '2018-07-01', '08:00:00', 6000.000, NULL), (332, 3, '2018-07-02', '08:00:00', "
        "9000.000, NULL)");
    const Gap gap = GapOf(3);
    const char *const indexSteps[] = {
        "",
        "ALTER TABLE vendas DROP KEY ix_vendas_bico, ADD KEY ix_vendas_idbico (idBico)",
        "ALTER TABLE vendas DROP KEY ix_vendas_idbico",
        "ALTER TABLE vendas DROP KEY ix_vendas_data",
    };
    for (const char *step : indexSteps) {
        SCOPED_TRACE(step);
        if (*step) db.Exec(step);
        const std::vector<SaleAround> sales = ReadSalesAround(station.connection, gap);
        std::vector<std::int64_t> ids;
        std::vector<bool> ofTheGap;
        for (const SaleAround &sale : sales) {
            ids.push_back(sale.idVenda);
            ofTheGap.push_back(sale.ofTheGap);
        }
        // Three below, the two, three above, then the open sale inside the gap.
        EXPECT_EQ(ids, (std::vector<std::int64_t>{312, 313, 314, 301, 302, 321, 322, 323, 331}));
        EXPECT_EQ(ofTheGap, (std::vector<bool>{false, false, false, true, true, false, false, false, false}));
        ASSERT_EQ(sales.size(), 9u);
        EXPECT_EQ(sales[3].encerranteFinal, Currency::FromDouble(5000.0));
        EXPECT_EQ(sales[4].encerranteInicial, Currency::FromDouble(7400.0));
        EXPECT_EQ(sales[4].tipo, QStringLiteral("VEN"));
        EXPECT_FALSE(sales[8].encerranteFinal.has_value());
    }
}

}  // namespace
