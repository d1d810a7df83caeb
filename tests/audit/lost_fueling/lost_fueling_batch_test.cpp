// Several lost fuelings written with one confirmation: planned as their
// double-clicks plan them, then each written in its own transaction, read
// back on the server.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "station.h"

namespace {

using Events = std::vector<std::string>;

// Nozzle 9: a board swap, 3.000 L in three minutes, listed after the fixture's
// eight gaps.
const char *const kDiscontinuity =
    "INSERT INTO bicos (idBico, idTanque) VALUES (9, 1);"
    "INSERT INTO vendas (idVenda, tipo, status, idBico, idVendedor, dtVenda, hrVenda, subtotal, vTotal, "
    "encerranteInicial, encerranteFinal, custoVenda) VALUES "
    "(90, 'VEN', 'F', 9, 4, '2018-09-22', '09:00:00', 10.00, 10.00, 8990.000, 9000.000, 1.0000),"
    "(91, 'VEN', 'F', 9, 4, '2018-09-22', '09:03:00', 10.00, 10.00, 12000.000, 12010.000, 1.0000);"
    "INSERT INTO itens_vendas (idVenda, idItem, tipo, dtInclusao, idEstoque, idProduto, nome, un, cstICMS, "
    "pICMS, qtde, custoUn, vAquisicao, valUn, vSubTotal, vTotal) VALUES "
    "(91, 1, 'C', '2018-09-22', 7, 3, 'GASOLINA COMUM', 'L', '060', 18.0000, 10.000, 0.1000, 0.1000, 1.000, "
    "10.00, 10.00)";

const std::vector<int> kFiveAndTheDiscontinuity{1, 2, 3, 4, 6, 9};

class LostFuelingBatch : public LostFuelingStation {
protected:
    void SetUp() override {
        LostFuelingStation::SetUp();
        db.Exec(kDiscontinuity);
        station.Analyze();
    }

    // The command's window side: records what it was shown and answers.
    BatchWriteHooks Hooks() {
        BatchWriteHooks hooks;
        hooks.setWaitCursor = [this] { events.push_back("wait"); };
        hooks.resetCursor = [this] { events.push_back("reset"); };
        hooks.confirm = [this](const LostFuelingBatchPlan &plan) {
            events.push_back("confirm");
            asked = plan;
            countersAtQuestion = Counter();
            return answer;
        };
        hooks.beforeSale = [this](int index, int count) {
            if (index < count) events.push_back("sale " + std::to_string(index));
            return beforeSale ? beforeSale(index) : true;
        };
        hooks.runAnalysis = [this] {
            events.push_back("analysis");
            station.Analyze();
        };
        hooks.report = [this](const LostFuelingBatchResult &r) {
            events.push_back("report");
            result = r;
        };
        return hooks;
    }

    static std::vector<int> Nozzles(const std::vector<PlannedLostFueling> &sales) {
        std::vector<int> nozzles;
        for (const PlannedLostFueling &sale : sales) nozzles.push_back(sale.gap.Bico);
        return nozzles;
    }

    // The ABS sales on the books, each with its item, in id order.
    std::vector<TestRow> WrittenSales() {
        return db.Query(
            "SELECT v.idVenda, v.idBico, v.encerranteInicial, v.encerranteFinal, i.qtde, i.valUn, "
            "v.subtotal, "
            "i.vTotal FROM vendas v JOIN itens_vendas i ON i.idVenda = v.idVenda AND i.idItem = 1 "
            "WHERE v.tipo = 'ABS' ORDER BY v.idVenda");
    }

    // No sale without its item, no item without its sale.
    void ExpectEverySaleWhole() {
        EXPECT_EQ(Scalar("SELECT COUNT(*) FROM vendas v LEFT JOIN itens_vendas i ON i.idVenda = v.idVenda "
                         "WHERE v.tipo = 'ABS' AND i.idVenda IS NULL"),
                  "0");
        EXPECT_EQ(Scalar("SELECT COUNT(*) FROM itens_vendas i LEFT JOIN vendas v ON v.idVenda = i.idVenda "
                         "WHERE v.idVenda IS NULL"),
                  "0");
    }

    bool answer = true;
    std::function<bool(int)> beforeSale;
    Events events;
    std::optional<LostFuelingBatchPlan> asked;
    std::string countersAtQuestion;
    std::optional<LostFuelingBatchResult> result;
};

const TestRow kSale1{"100001", "1", "1000.000", "1012.340", "12.340", "5.679", "70.08", "70.08"};
const TestRow kSale2{"100002", "2", "2000.000", "2001.000", "1.000", "2.345", "2.34", "2.34"};
const TestRow kSale3{"100003", "3", "3000.000", "3001.500", "1.500", "1.570", "2.36", "2.36"};

// Five lost fuelings and a discontinuity: the question shows the five sales
// with the prices they are written at (the later sales' items', not the
// grid's) and names the discontinuity; OK writes exactly those five, in the
// list's order, then the list is analysed once.
TEST_F(LostFuelingBatch, FiveLostFuelingsWrittenInOrderAndTheDiscontinuityLeftOut) {
    station.WriteSelected(kFiveAndTheDiscontinuity, Hooks());

    ASSERT_TRUE(asked);
    EXPECT_EQ(countersAtQuestion, "100000");  // nothing written while planning
    EXPECT_EQ(Nozzles(asked->sales), (std::vector<int>{1, 2, 3, 4, 6}));
    const PlannedLostFueling &first = asked->sales[0];
    EXPECT_EQ(first.plan.Abastecimento.ValUn, Currency::FromDouble(5.679));
    ASSERT_TRUE(first.gap.valUn);
    EXPECT_EQ(*first.gap.valUn, Currency::FromDouble(5.799));  // the grid's Val. Un
    EXPECT_EQ(first.plan.subTotal, Currency::FromDouble(70.08));
    EXPECT_EQ(asked->Litres(), Currency::FromDouble(12.34 + 1 + 1.5 + 1.5 + 3));
    EXPECT_EQ(asked->Total(), Currency::FromDouble(70.08 + 2.34 + 2.36 + 2.34 + 3));
    ASSERT_EQ(asked->leftOut.size(), 1u);
    EXPECT_EQ(asked->leftOut[0].gap.Bico, 9);
    EXPECT_TRUE(asked->leftOut[0].discontinuity);
    EXPECT_EQ(asked->leftOut[0].reason, asked->leftOut[0].gap.kindReason);

    EXPECT_EQ(WrittenSales(), (std::vector<TestRow>{
                                  kSale1,
                                  kSale2,
                                  kSale3,
                                  {"100004", "4", "4000.000", "4001.500", "1.500", "1.563", "2.34", "2.34"},
                                  {"100005", "6", "6000.000", "6003.000", "3.000", "1.000", "3.00", "3.00"},
                              }));
    ExpectEverySaleWhole();
    EXPECT_EQ(Counter(), "100005");
    EXPECT_EQ(events, (Events{"wait", "reset", "confirm", "wait", "sale 0", "sale 1", "sale 2", "sale 3",
                              "sale 4", "analysis", "reset", "report", "reset"}));
    ASSERT_TRUE(result);
    ASSERT_EQ(result->written.size(), 5u);
    for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(result->written[i].idVenda, 100001 + std::int64_t(i));
    EXPECT_TRUE(result->refused.empty());
    EXPECT_TRUE(result->notTried.empty());
    EXPECT_EQ(result->leftOut.size(), 1u);
    EXPECT_EQ(station.ListedNozzles(), (std::vector<int>{5, 7, 8, 9}));
}

// Rows that cannot be planned are named with their reasons before the
// question; Cancel then writes nothing at all.
TEST_F(LostFuelingBatch, UnplannableRowsAreNamedAndCancelWritesNothing) {
    db.Exec("UPDATE itens_vendas SET idItem = 3 WHERE idVenda = 11 AND idItem = 1");  // nozzle 1: its later
                                                                                      // sale has no item 1
    answer = false;
    station.WriteSelected({1, 2, 5, 7, 8, 9}, Hooks());

    ASSERT_TRUE(asked);
    EXPECT_EQ(Nozzles(asked->sales), (std::vector<int>{2}));
    std::vector<std::string> reasons;
    for (const LeftOutGap &row : asked->leftOut)
        reasons.push_back(std::to_string(row.gap.Bico) + " " + row.reason.toStdString());
    EXPECT_EQ(reasons, (std::vector<std::string>{
                           "1 " + LaterSaleWithoutItemMessage(11).toStdString(),
                           "5 " + ItemWithoutPriceMessage(51).toStdString(),
                           "7 " + ItemWithoutProductMessage(71).toStdString(),
                           "8 " + LaterSaleWithoutItemMessage(81).toStdString(),
                           "9 " + asked->leftOut.back().gap.kindReason.toStdString(),
                       }));
    EXPECT_EQ(events, (Events{"wait", "reset", "confirm", "reset"}));
    EXPECT_FALSE(result);
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM vendas WHERE tipo = 'ABS'"), "0");
    EXPECT_EQ(Counter(), "100000");
}

// Another connection closes nozzle 3's gap after the question, before its
// turn: that sale is refused as its double-click would be, the others go on.
TEST_F(LostFuelingBatch, AGapClosedBeforeItsTurnIsRefusedAndTheOthersWritten) {
    beforeSale = [this](int index) {
        if (index == 2)
            db.Exec(
                "INSERT INTO vendas (idVenda, tipo, status, idBico, dtVenda, hrVenda, encerranteInicial, "
                "encerranteFinal) VALUES (35, 'VEN', 'F', 3, '2018-09-16', '10:00:00', 3000.000, 3001.500)");
        return true;
    };
    station.WriteSelected(kFiveAndTheDiscontinuity, Hooks());

    ASSERT_TRUE(result);
    ASSERT_EQ(result->refused.size(), 1u);
    EXPECT_EQ(result->refused[0].sale.gap.Bico, 3);
    EXPECT_EQ(result->refused[0].refusal.message,
              QStringLiteral("Esta quebra já foi fechada pela venda 35. Nada foi gravado."));
    EXPECT_TRUE(result->refused[0].refusal.gapClosed);
    EXPECT_EQ(Nozzles([&] {
                  std::vector<PlannedLostFueling> sales;
                  for (const auto &w : result->written) sales.push_back(w.sale);
                  return sales;
              }()),
              (std::vector<int>{1, 2, 4, 6}));
    EXPECT_EQ(Scalar("SELECT GROUP_CONCAT(idBico ORDER BY idVenda) FROM vendas WHERE tipo = 'ABS'"),
              "1,2,4,6");
    ExpectEverySaleWhole();
    EXPECT_EQ(Counter(), "100004");  // the refused sale took no id
    EXPECT_EQ(std::count(events.begin(), events.end(), "analysis"), 1);
}

// Cancel in the progress after the second sale: exactly two are written,
// the rest are reported as not tried, and the list is analysed once.
TEST_F(LostFuelingBatch, CancellingAfterTheSecondSaleLeavesExactlyTwo) {
    beforeSale = [](int index) { return index < 2; };
    station.WriteSelected(kFiveAndTheDiscontinuity, Hooks());

    EXPECT_EQ(WrittenSales(), (std::vector<TestRow>{kSale1, kSale2}));
    ExpectEverySaleWhole();
    EXPECT_EQ(Counter(), "100002");
    ASSERT_TRUE(result);
    EXPECT_TRUE(result->cancelled);
    EXPECT_EQ(Nozzles(result->notTried), (std::vector<int>{3, 4, 6}));
    EXPECT_EQ(events, (Events{"wait", "reset", "confirm", "wait", "sale 0", "sale 1", "sale 2", "analysis",
                              "reset", "report", "reset"}));
    EXPECT_EQ(station.ListedNozzles(), (std::vector<int>{3, 4, 5, 6, 7, 8, 9}));
}

// The session is killed while the third sale's item insert waits: that
// transaction is lost whole, the run ends there, the two before it stay
// whole, and the summary says why the rest were not tried.
TEST_F(LostFuelingBatch, ASessionKilledInTheMiddleLeavesEachSaleWholeOrAbsent) {
    db.Exec("START TRANSACTION; INSERT INTO itens_vendas (idVenda, idItem) VALUES (100003, 1)");

    // The first two sales' item inserts run the same text: only the third
    // waits for the row held above.
    SessionKiller killer(station.SessionId(), "INSERT INTO itens_vendas%", true);
    station.WriteSelected(kFiveAndTheDiscontinuity, Hooks());
    const std::string killerError = killer.Finish();
    db.Exec("ROLLBACK");
    ASSERT_EQ(killerError, "");

    EXPECT_EQ(WrittenSales(), (std::vector<TestRow>{kSale1, kSale2}));
    ExpectEverySaleWhole();
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM vendas WHERE idVenda = 100003"), "0");
    ASSERT_TRUE(result);
    EXPECT_FALSE(result->fault.isEmpty());
    EXPECT_FALSE(result->cancelled);
    EXPECT_EQ(Nozzles(result->notTried), (std::vector<int>{3, 4, 6}));
    // The analysis reconnects and lists what is still open.
    EXPECT_EQ(station.ListedNozzles(), (std::vector<int>{3, 4, 5, 6, 7, 8, 9}));
    EXPECT_TRUE(station.connection.AutoCommit());
}

}  // namespace
