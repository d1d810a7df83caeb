// One lost fueling per gap: the write checks, under a lock on the later
// sale, that the gap the grid lists is still open; and the cases where the
// grid or the station hold something other than a plain gap.

#include <gtest/gtest.h>

#include <barrier>
#include <exception>
#include <string>
#include <thread>
#include <vector>

#include "audit_write/gap_check.h"
#include "db/errors.h"
#include "station.h"
#include "thrown.h"

namespace {

using Events = std::vector<std::string>;

// The indexes of `vendas` each case runs under, made from the station
// schema's: the check reads the same rows whatever the server's plan.
struct Indexes {
    const char *name;
    const char *change;
};
const Indexes kIndexes[] = {
    {"ChainIndex", ""},
    {"NozzleIndex", "ALTER TABLE vendas DROP KEY ix_vendas_bico, ADD KEY ix_vendas_idbico (idBico)"},
    {"DateIndexOnly", "ALTER TABLE vendas DROP KEY ix_vendas_bico"},
    {"PrimaryKeyOnly", "ALTER TABLE vendas DROP KEY ix_vendas_bico, DROP KEY ix_vendas_data"},
};

void PrintTo(const Indexes &indexes, std::ostream *os) {
    *os << indexes.name;
}

class LostFuelingOpenGap : public LostFuelingStation, public ::testing::WithParamInterface<Indexes> {
protected:
    void SetUp() override {
        LostFuelingStation::SetUp();
        if (*GetParam().change) db.Exec(GetParam().change);
    }

    // Lost fuelings and their items on a nozzle.
    std::string AbsSales(int bico) {
        return Scalar("SELECT COUNT(*) FROM vendas WHERE tipo = 'ABS' AND idBico = " + std::to_string(bico));
    }
    std::string AbsItems(int bico) {
        return Scalar(
            "SELECT COUNT(*) FROM itens_vendas i JOIN vendas v ON v.idVenda = i.idVenda "
            "WHERE v.tipo = 'ABS' AND v.idBico = " +
            std::to_string(bico));
    }
};

std::string MessageOf(const std::exception_ptr &error) {
    if (!error) return "(no error)";
    try {
        std::rethrow_exception(error);
    } catch (const GapClosedError &e) {
        return "GapClosedError: " + e.Message();
    } catch (const std::exception &e) {
        return std::string("other: ") + e.what();
    }
}

// Two windows released together on the same gap, round after round, each
// round on another nozzle: one writes, the other waits on the later sale's
// lock, then finds the first one's sale and writes nothing.
TEST_P(LostFuelingOpenGap, TwoWritersRacingOnOneGapLeaveOneSale) {
    const int nozzles[] = {1, 2, 3, 4, 6};  // 5's item has no price: it is never written
    int expectedCounter = 100000;
    for (const int bico : nozzles) {
        SCOPED_TRACE("nozzle " + std::to_string(bico));
        Station first(db), second(db);
        first.Analyze();
        second.Analyze();
        first.SelectGap(bico);
        second.SelectGap(bico);

        std::barrier bothConfirmed(2);
        auto generate = [&bothConfirmed](Station &writer, std::exception_ptr &error) {
            GenerateHooks hooks;
            hooks.confirm = [&bothConfirmed](const Gap &, const LostFuelingPlan &,
                                             const std::vector<SaleAround> &) {
                bothConfirmed.arrive_and_wait();
                return true;
            };
            hooks.runAnalysis = [] {};
            error = ErrorOf([&] { writer.Generate(hooks); });
        };
        std::exception_ptr firstError, secondError;
        std::thread a(generate, std::ref(first), std::ref(firstError));
        std::thread b(generate, std::ref(second), std::ref(secondError));
        a.join();
        b.join();

        ++expectedCounter;
        const std::string winner = std::to_string(expectedCounter);
        const std::string refusal =
            "GapClosedError: Esta quebra já foi fechada pela venda " + winner + ". Nada foi gravado.";
        const std::vector<std::string> outcomes = {MessageOf(firstError), MessageOf(secondError)};
        EXPECT_TRUE((outcomes == std::vector<std::string>{"(no error)", refusal}) ||
                    (outcomes == std::vector<std::string>{refusal, "(no error)"}))
            << outcomes[0] << " | " << outcomes[1];
        EXPECT_EQ(AbsSales(bico), "1");
        EXPECT_EQ(AbsItems(bico), "1");
        // The loser took no id.
        EXPECT_EQ(Counter(), winner);
        EXPECT_TRUE(first.connection.AutoCommit());
        EXPECT_TRUE(second.connection.AutoCommit());
    }
}

// The grid was listed before another window closed the gap: the write is
// refused, nothing is written, the list is brought up to date, and the
// operator is told which sale closed it.
TEST_P(LostFuelingOpenGap, StaleGridIsRefusedWithTheClosingSale) {
    station.Analyze();
    station.SelectGap(1);

    Station other(db);
    other.Analyze();
    other.SelectGap(1);
    other.Generate(WindowHooks().Hooks());
    ASSERT_EQ(AbsSales(1), "1");

    const std::exception_ptr error = ErrorOf([&] { station.Generate(window.Hooks()); });
    EXPECT_EQ(MessageOf(error),
              "GapClosedError: Esta quebra já foi fechada pela venda 100001. Nada foi gravado.");
    EXPECT_EQ(window.events, (Events{"wait", "reset", "confirm", "wait", "analysis", "reset"}));
    EXPECT_EQ(AbsSales(1), "1");
    EXPECT_EQ(AbsItems(1), "1");
    EXPECT_EQ(Counter(), "100001");
    EXPECT_EQ(station.ListedNozzles(), (std::vector<int>{2, 3, 4, 5, 6, 7, 8}));
    EXPECT_TRUE(station.connection.AutoCommit());
    EXPECT_EQ(station.connection.TransactionLevel(), 0);
}

// What else makes a listed gap no longer open between the analysis and the
// double-click; each change is made by another session.
TEST_P(LostFuelingOpenGap, GapThatChangedSinceTheAnalysisIsRefused) {
    const std::string changed =
        "GapClosedError: Esta quebra não está mais aberta: as vendas dela mudaram desde a análise. Nada foi "
        "gravado.";
    struct Case {
        const char *what;
        const char *change;
        std::string message;
    };
    const Case cases[] = {
        {"a sale of another day now stands between them",
         "INSERT INTO vendas (idVenda, idBico, dtVenda, hrVenda, encerranteInicial, encerranteFinal) "
         "VALUES (5, 1, '2017-01-01', '08:00:00', 1000.000, 1012.340)",
         "GapClosedError: Esta quebra já foi fechada pela venda 5. Nada foi gravado."},
        {"the later sale starts elsewhere",
         "UPDATE vendas SET encerranteInicial = 1012.500 WHERE idVenda = 11", changed},
        {"the earlier sale ends elsewhere", "UPDATE vendas SET encerranteFinal = 1000.010 WHERE idVenda = 10",
         changed},
        {"the earlier sale is gone", "DELETE FROM vendas WHERE idVenda = 10", changed},
        {"the later sale moved to another nozzle", "UPDATE vendas SET idBico = 2 WHERE idVenda = 11",
         changed},
        {"the later sale now ends before the earlier one",
         "UPDATE vendas SET encerranteFinal = 999.000 WHERE idVenda = 11", changed},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        TestDatabase fresh;
        LoadGaps(fresh);
        Station writer(fresh);
        writer.Analyze();
        writer.SelectGap(1);
        fresh.Exec(c.change);
        const std::string sales = fresh.Scalar("SELECT COUNT(*) FROM vendas").value_or("");

        WindowHooks hooks;
        EXPECT_EQ(MessageOf(ErrorOf([&] { writer.Generate(hooks.Hooks()); })), c.message);
        EXPECT_EQ(fresh.Scalar("SELECT COUNT(*) FROM vendas WHERE tipo = 'ABS'"), "0");
        EXPECT_EQ(fresh.Scalar("SELECT COUNT(*) FROM vendas"), sales);
        EXPECT_EQ(fresh.Scalar("SELECT COUNT(*) FROM itens_vendas"), "17");
        EXPECT_EQ(fresh.Scalar("SELECT ultimo FROM ids WHERE tabela = 'vendas'"), "100000");
        EXPECT_TRUE(writer.connection.AutoCommit());
    }
}

// Another session enters one sale after the analysis; whether it closes
// nozzle 1's gap (1000.00 -> 1012.34, sale 10 ending at 1000.000, sale 11
// ending at 1030.340) is decided by its nozzle and its place in the analysis
// order (idBico, encerranteFinal, idVenda) against the two sales, not by its
// date or by how its readings overlap the gap. A sale that closes the gap is
// named and nothing is written; otherwise the lost fueling is written once.
TEST_P(LostFuelingOpenGap, ASaleEnteredSinceTheAnalysisClosesTheGapOnlyBetweenTheTwoSales) {
    struct Case {
        const char *what;
        int idVenda;
        int idBico;
        const char *encerranteInicial;
        const char *encerranteFinal;
        bool closes;
    };
    const Case cases[] = {
        {"a sale of the nozzle between the two, readings other than the gap's", 5, 1, "1003.000", "1008.000",
         true},
        {"a sale overlapping the gap's start", 6, 1, "995.000", "1005.000", true},
        {"a sale overlapping the gap's end", 7, 1, "1010.000", "1020.000", true},
        {"a sale ending at the earlier sale's reading, after it in the order", 12, 1, "995.000", "1000.000",
         true},
        {"a sale ending at the later sale's reading, before it in the order", 9, 1, "1020.000", "1030.340",
         true},
        {"a sale ending at the earlier sale's reading, before it in the order", 5, 1, "995.000", "1000.000",
         false},
        {"a sale ending at the later sale's reading, after it in the order", 12, 1, "1020.000", "1030.340",
         false},
        // The ids of these two would put them between the sales on a tie.
        {"a sale of the nozzle ending before the gap", 12, 1, "980.000", "990.000", false},
        {"a sale overlapping the gap's end and the later sale", 9, 1, "1010.000", "1040.000", false},
        {"another nozzle's totalizer passing through the gap's range", 5, 2, "995.000", "1020.000", false},
        {"another nozzle's sale with exactly the gap's readings", 5, 2, "1000.000", "1012.340", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        TestDatabase fresh;
        LoadGaps(fresh);
        Station writer(fresh);
        writer.Analyze();
        writer.SelectGap(1);
        fresh.Exec(
            "INSERT INTO vendas (idVenda, idBico, dtVenda, hrVenda, encerranteInicial, encerranteFinal) "
            "VALUES (" +
            std::to_string(c.idVenda) + ", " + std::to_string(c.idBico) + ", '2018-09-13', '12:00:00', " +
            c.encerranteInicial + ", " + c.encerranteFinal + ")");

        WindowHooks hooks;
        const std::string outcome = MessageOf(ErrorOf([&] { writer.Generate(hooks.Hooks()); }));
        const auto count = [&fresh](const std::string &sql) { return fresh.Scalar(sql).value_or("NULL"); };
        if (c.closes) {
            EXPECT_EQ(outcome, "GapClosedError: Esta quebra já foi fechada pela venda " +
                                   std::to_string(c.idVenda) + ". Nada foi gravado.");
            EXPECT_EQ(count("SELECT COUNT(*) FROM vendas WHERE tipo = 'ABS'"), "0");
            EXPECT_EQ(count("SELECT ultimo FROM ids WHERE tabela = 'vendas'"), "100000");
        } else {
            EXPECT_EQ(outcome, "(no error)");
            EXPECT_EQ(
                fresh.Query("SELECT v.idVenda, v.idBico, v.encerranteInicial, v.encerranteFinal, i.qtde "
                            "FROM vendas v JOIN itens_vendas i ON i.idVenda = v.idVenda "
                            "WHERE v.tipo = 'ABS'"),
                (std::vector<TestRow>{{"100001", "1", "1000.000", "1012.340", "12.340"}}));
            EXPECT_EQ(count("SELECT ultimo FROM ids WHERE tabela = 'vendas'"), "100001");
        }
        EXPECT_EQ(count("SELECT COUNT(*) FROM vendas"), c.closes ? "17" : "18");
        EXPECT_TRUE(writer.connection.AutoCommit());
    }
}

// Of several sales entered between the two, the refusal names the first in
// the chain order (12 ends lower than 7, whatever their ids).
TEST_P(LostFuelingOpenGap, OfSeveralSalesBetweenTheFirstInTheChainOrderIsNamed) {
    station.Analyze();
    station.SelectGap(1);
    db.Exec(
        "INSERT INTO vendas (idVenda, idBico, dtVenda, hrVenda, encerranteInicial, encerranteFinal) VALUES"
        " (7, 1, '2018-09-13', '12:00:00', 1005.000, 1008.000),"
        " (12, 1, '2018-09-13', '13:00:00', 1001.000, 1005.000)");
    EXPECT_EQ(MessageOf(ErrorOf([&] { station.Generate(window.Hooks()); })),
              "GapClosedError: Esta quebra já foi fechada pela venda 12. Nada foi gravado.");
    EXPECT_EQ(AbsSales(1), "0");
    EXPECT_EQ(Counter(), "100000");
}

// The check runs before getId: with a counter that a roll-back does not give
// back (a MyISAM table, as some stations keep it), a refused write must not
// burn a number, and a write that goes through takes exactly one.
TEST_P(LostFuelingOpenGap, ARefusedWriteTakesNoNumberFromACounterThatDoesNotRollBack) {
    db.Exec("ALTER TABLE ids ENGINE=MyISAM");
    station.Analyze();
    station.SelectGap(1);
    Station other(db);
    other.Analyze();
    other.SelectGap(1);
    other.Generate(WindowHooks().Hooks());
    ASSERT_EQ(Counter(), "100001");

    // The stale grid's gap, closed by the other window's sale; then a gap
    // whose later sale moved since the analysis.
    EXPECT_EQ(MessageOf(ErrorOf([&] { station.Generate(window.Hooks()); })),
              "GapClosedError: Esta quebra já foi fechada pela venda 100001. Nada foi gravado.");
    station.SelectGap(2);
    db.Exec("UPDATE vendas SET encerranteInicial = 2001.500 WHERE idVenda = 21");
    EXPECT_EQ(
        MessageOf(ErrorOf([&] { station.Generate(window.Hooks()); })),
        "GapClosedError: Esta quebra não está mais aberta: as vendas dela mudaram desde a análise. Nada "
        "foi gravado.");
    EXPECT_EQ(Counter(), "100001");
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM vendas WHERE tipo = 'ABS'"), "1");

    station.SelectGap(3);
    station.Generate(window.Hooks());
    EXPECT_EQ(Counter(), "100002");
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM vendas WHERE tipo = 'ABS' AND idVenda = 100002 AND idBico = 3"),
              "1");
}

// The row's readings are what the analysis rounded; the check compares the
// sales' readings rounded the same way, so a reading on a tie still matches.
TEST_P(LostFuelingOpenGap, ReadingOnATieIsWrittenRoundedToEven) {
    db.Exec("UPDATE vendas SET encerranteFinal = 1000.005 WHERE idVenda = 10");
    station.Analyze();
    station.SelectGap(1);
    station.Generate(window.Hooks());
    EXPECT_EQ(db.Query("SELECT encerranteInicial, encerranteFinal, subtotal FROM vendas WHERE tipo = 'ABS'"),
              (std::vector<TestRow>{{"1000.000", "1012.340", "70.08"}}));
}

// A later sale that sold nothing, starting on a tie that rounds up: the lost
// fueling ends past that sale's own end and sorts after it, so the gap is
// still listed afterwards; a second write of it is refused all the same.
TEST_P(LostFuelingOpenGap, GapWhoseLostFuelingSortsAfterTheLaterSaleIsWrittenOnce) {
    db.Exec("UPDATE vendas SET encerranteInicial = 1012.335, encerranteFinal = 1012.335 WHERE idVenda = 11");
    station.Analyze();
    station.SelectGap(1);
    station.Generate(window.Hooks());
    ASSERT_EQ(AbsSales(1), "1");
    const std::string written = Scalar("SELECT idVenda FROM vendas WHERE tipo = 'ABS'");

    station.SelectGap(1);  // listed again by the analysis the write ran
    EXPECT_EQ(MessageOf(ErrorOf([&] { station.Generate(window.Hooks()); })),
              "GapClosedError: Esta quebra já foi fechada pela venda " + written + ". Nada foi gravado.");
    EXPECT_EQ(AbsSales(1), "1");
    EXPECT_EQ(AbsItems(1), "1");
    EXPECT_EQ(Counter(), "100001");
}

// A double-click with no gap row asks nothing and writes nothing; only the
// clean-up runs, as after Cancel.
TEST_P(LostFuelingOpenGap, EmptyGridAsksNothingAndWritesNothing) {
    station.Generate(window.Hooks());  // before any analysis
    EXPECT_EQ(window.events, Events{"reset"});
    EXPECT_FALSE(station.connection.Connected());

    db.Exec("DELETE FROM itens_vendas; DELETE FROM vendas WHERE idVenda % 10 = 1");
    station.Analyze();  // a period without gaps
    ASSERT_TRUE(station.table.IsEmpty());
    window.events.clear();
    station.Generate(window.Hooks());
    EXPECT_EQ(window.events, Events{"reset"});
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM vendas"), "8");
    EXPECT_EQ(Counter(), "100000");
}

// A getId that yields no id, or 0 or less, stops the write before either
// insert: such a sale could not be told apart.
TEST_P(LostFuelingOpenGap, GetIdWithoutAnIdAboveZeroWritesNothing) {
    for (const char *yielded : {"NULL", "0", "-5"}) {
        SCOPED_TRACE(yielded);
        db.Exec(std::string("DROP FUNCTION getId; CREATE FUNCTION getId(pTabela VARCHAR(64)) RETURNS BIGINT "
                            "NOT DETERMINISTIC MODIFIES SQL DATA BEGIN "
                            "UPDATE ids SET ultimo = ultimo + 1 WHERE tabela = pTabela; RETURN ") +
                yielded + "; END");
        station.Analyze();
        station.SelectGap(1);
        window.events.clear();

        EXPECT_EQ(MessageOf(ErrorOf([&] { station.Generate(window.Hooks()); })),
                  "other: A função getId não devolveu um id para a nova venda. Nada foi gravado.");
        EXPECT_EQ(window.events, (Events{"wait", "reset", "confirm", "wait", "reset"}));
        ExpectBooksUntouched();  // the counter's update was rolled back too
        EXPECT_EQ(Scalar("SELECT COUNT(*) FROM vendas WHERE idVenda <= 0"), "0");
        EXPECT_TRUE(station.connection.AutoCommit());
        EXPECT_EQ(station.connection.TransactionLevel(), 0);
    }
}

// A NULL final is no reading: the sale after it is no gap from 0.00, and
// nothing can be written for it.
TEST_P(LostFuelingOpenGap, NullFinalMakesNoGapFromZero) {
    db.Exec(
        "INSERT INTO bicos (idBico, idTanque) VALUES (9, 1);"
        "INSERT INTO vendas (idVenda, idBico, dtVenda, hrVenda, encerranteInicial, encerranteFinal) VALUES "
        "(90, 9, '2018-09-22', '08:00:00', 8990.000, NULL), (91, 9, '2018-09-22', '09:00:00', 9000.000, "
        "9010.000)");
    station.Analyze();
    EXPECT_EQ(station.ListedNozzles(), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM vendas WHERE tipo = 'ABS'"), "0");
}

// A nozzle without a price is listed without one, and its gap is written
// with the later sale's item prices.
TEST_P(LostFuelingOpenGap, NozzleWithoutPriceIsWrittenFromTheItem) {
    db.Exec(
        "INSERT INTO bicos (idBico, idTanque) VALUES (9, NULL);"
        "INSERT INTO vendas (idVenda, idBico, dtVenda, hrVenda, encerranteInicial, encerranteFinal) VALUES "
        "(90, 9, '2018-09-22', '08:00:00', 8990.000, 9000.000), (91, 9, '2018-09-22', '09:00:00', 9002.500, "
        "9010.000);"
        "INSERT INTO itens_vendas (idVenda, idItem, tipo, dtInclusao, idEstoque, idProduto, nome, un, "
        "cstICMS, "
        "pICMS, qtde, custoUn, vAquisicao, valUn, vSubTotal, vTotal) VALUES "
        "(91, 1, 'C', '2018-09-22', 7, 3, 'GASOLINA COMUM', 'L', '060', 18.0000, 7.5, 4.0000, 4.0000, 5.000, "
        "37.50, 37.50)");
    station.Analyze();
    EXPECT_EQ(station.ListedNozzles(), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
    station.SelectGap(9);
    EXPECT_FALSE(station.table.CurrentRow()->valUn);
    EXPECT_FALSE(station.table.CurrentRow()->Total);

    station.Generate(window.Hooks());
    EXPECT_EQ(window.events, (Events{"wait", "reset", "confirm", "wait", "analysis", "reset"}));
    EXPECT_EQ(
        db.Query("SELECT v.encerranteInicial, v.encerranteFinal, v.subtotal, i.qtde, i.valUn FROM vendas v "
                 "JOIN itens_vendas i ON i.idVenda = v.idVenda WHERE v.tipo = 'ABS'"),
        (std::vector<TestRow>{{"9000.000", "9002.500", "12.50", "2.500", "5.000"}}));
    EXPECT_EQ(station.ListedNozzles(), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
}

// The server dropped the session between the analysis and the double-click:
// that double-click fails without writing, and the layer has closed the dead
// session, so the next one connects anew and writes.
TEST_P(LostFuelingOpenGap, SessionDroppedByTheServerFailsOnceThenReconnects) {
    station.Analyze();
    station.SelectGap(1);
    db.Exec("KILL CONNECTION " + std::to_string(station.SessionId()));

    const std::exception_ptr error = ErrorOf([&] { station.Generate(window.Hooks()); });
    ASSERT_TRUE(error);
    try {
        std::rethrow_exception(error);
    } catch (const EZSQLException &e) {
        EXPECT_TRUE(e.ErrorCode() == 2006 || e.ErrorCode() == 2013) << e.ErrorCode() << " " << e.Message();
    } catch (const std::exception &e) {
        ADD_FAILURE() << "unexpected error: " << e.what();
    }
    // The lookup, before any question, finds the session gone.
    EXPECT_EQ(window.events, (Events{"wait", "reset"}));
    EXPECT_FALSE(station.connection.Connected());
    ExpectBooksUntouched();

    window.events.clear();
    station.Generate(window.Hooks());
    EXPECT_EQ(window.events, (Events{"wait", "reset", "confirm", "wait", "analysis", "reset"}));
    EXPECT_EQ(AbsSales(1), "1");
    EXPECT_EQ(AbsItems(1), "1");
    EXPECT_EQ(Counter(), "100001");
}

INSTANTIATE_TEST_SUITE_P(EveryIndexSet, LostFuelingOpenGap, ::testing::ValuesIn(kIndexes),
                         [](const ::testing::TestParamInfo<Indexes> &info) {
                             return std::string(info.param.name);
                         });

}  // namespace
