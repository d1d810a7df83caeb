// One lost fueling per gap: the write checks, under a lock on the later
// sale, that the gap the grid lists is still open; and the cases where the
// grid or the station hold something other than a plain gap.

#include <gtest/gtest.h>

#include <exception>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "audit_write/gap_check.h"
#include "db/errors.h"
#include "rendezvous.h"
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

        Rendezvous bothConfirmed(2);
        auto generate = [&bothConfirmed](Station &writer, std::exception_ptr &error) {
            GenerateHooks hooks;
            hooks.confirm = [&bothConfirmed](const Gap &, const LostFuelingPlan &,
                                             const std::vector<SaleAround> &) {
                EXPECT_TRUE(bothConfirmed.ArriveAndWait()) << "the other writer never reached its question";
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
// double-click; each change is made by another session, and the refusal says
// what is true of it now.
TEST_P(LostFuelingOpenGap, GapThatChangedSinceTheAnalysisIsRefused) {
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
         "UPDATE vendas SET encerranteInicial = 1012.500 WHERE idVenda = 11",
         "GapClosedError: A venda 11, a seguinte à quebra, agora começa em 1.012,50, e a quebra foi listada "
         "até 1.012,34. Nada foi gravado."},
        {"the earlier sale ends elsewhere", "UPDATE vendas SET encerranteFinal = 1000.010 WHERE idVenda = 10",
         "GapClosedError: A venda 10, a anterior à quebra, agora termina em 1.000,01, e a quebra foi listada "
         "a partir de 1.000,00. Nada foi gravado."},
        {"the earlier sale is gone", "DELETE FROM vendas WHERE idVenda = 10",
         "GapClosedError: A venda 10, a anterior à quebra, não existe mais. Nada foi gravado."},
        {"the earlier sale without its final reading",
         "UPDATE vendas SET encerranteFinal = NULL WHERE idVenda = 10",
         "GapClosedError: A venda 10, a anterior à quebra, agora não tem encerrante final: não há quebra a "
         "medir. Nada foi gravado."},
        {"the later sale moved to another nozzle", "UPDATE vendas SET idBico = 2 WHERE idVenda = 11",
         "GapClosedError: A venda 11, a seguinte à quebra, agora é do bico 2, não do bico 1 em que a quebra "
         "foi listada. Nada foi gravado."},
        {"the later sale now ends before the earlier one",
         "UPDATE vendas SET encerranteFinal = 999.000 WHERE idVenda = 11",
         "GapClosedError: A venda 11 agora termina em 999,00, antes da venda 10 (que termina em 1.000,00) na "
         "ordem do encerrante: as duas não estão mais na ordem desta quebra. Nada foi gravado."},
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

// An edit made by another session while the question is on the screen,
// after the plan was made: under its lock the write judges the gap again on
// what it reads, with the analysis's own judgement, and refuses what that
// judgement calls a discontinuity, naming the rule and the sales; the next
// analysis lists the gap as that same discontinuity. An edit that leaves a
// lost fueling but not the one confirmed is refused too. Nothing is written.
// The edits made before the double-click, and the sale that reads backwards
// within the listed cents, leave the plan as the sales now are and the gap's
// ends as listed: only the judgement under the lock stops them.
TEST_P(LostFuelingOpenGap, AnEditWhileAskingIsJudgedAgainUnderTheLock) {
    struct Case {
        const char *what;
        const char *before;  // the station as the analysis lists it
        const char *edit;    // while the question is shown, or before the double-click
        bool beforeTheClick;
        std::string message;
        bool listedAsDiscontinuity;
    };
    const Case cases[] = {
        {"the later sale's final set below its start", "",
         "UPDATE vendas SET encerranteFinal = 1012.000 WHERE idVenda = 11", false,
         "Descontinuidade de encerrante entre as vendas 10 e 11: A venda 11 tem o encerrante final "
         "(1.012,00) "
         "abaixo do inicial (1.012,34): leitura invertida. Estes litros não saíram do bico entre as duas "
         "vendas. Não é gravada como ABS. Nada foi gravado.",
         true},
        // 300 L, a day apart when listed; then 30 s after the earlier sale.
        {"the later sale's time moved under what a nozzle delivers",
         "UPDATE vendas SET encerranteInicial = 1300.000, encerranteFinal = 1310.000 WHERE idVenda = 11",
         "UPDATE vendas SET dtVenda = '2018-09-13', hrVenda = '08:00:30' WHERE idVenda = 11", false,
         "Descontinuidade de encerrante entre as vendas 10 e 11: 300,00 L em menos de um minuto: mais do que "
         "um bico entrega (até 130 L por minuto). Não é gravada como ABS. Nada foi gravado.",
         true},
        {"the earlier sale's final raised", "",
         "UPDATE vendas SET encerranteFinal = 1005.000 WHERE idVenda = 10", false,
         "A venda 10, a anterior à quebra, agora termina em 1.005,00, e a quebra foi listada a partir de "
         "1.000,00. Nada foi gravado.",
         false},
        {"the later sale moved to another nozzle", "", "UPDATE vendas SET idBico = 3 WHERE idVenda = 11",
         false,
         "A venda 11, a seguinte à quebra, agora é do bico 3, não do bico 1 em que a quebra foi listada. "
         "Nada "
         "foi gravado.",
         false},
        {"the later sale's time moved, still a lost fueling", "",
         "UPDATE vendas SET hrVenda = '18:00:00' WHERE idVenda = 11", false,
         "A venda 11, a seguinte à quebra, agora é de 14/09/2018 18:00:00, e o ABS confirmado levaria a data "
         "e "
         "hora 14/09/2018 17:10:41 dela. Nada foi gravado.",
         false},
        // The plan takes the sale's new time: the same 300 L, now 30 s apart.
        {"the later sale's time moved under what a nozzle delivers, before the double-click",
         "UPDATE vendas SET encerranteInicial = 1300.000, encerranteFinal = 1310.000 WHERE idVenda = 11",
         "UPDATE vendas SET dtVenda = '2018-09-13', hrVenda = '08:00:30' WHERE idVenda = 11", true,
         "Descontinuidade de encerrante entre as vendas 10 e 11: 300,00 L em menos de um minuto: mais do que "
         "um bico entrega (até 130 L por minuto). Não é gravada como ABS. Nada foi gravado.",
         true},
        // Both readings still round to the listed end, and the ABS would still end there.
        {"the later sale's final set below its start within the listed cent", "",
         "UPDATE vendas SET encerranteInicial = 1012.344, encerranteFinal = 1012.342 WHERE idVenda = 11",
         false,
         "Descontinuidade de encerrante entre as vendas 10 e 11: A venda 11 tem o encerrante final "
         "(1.012,34) abaixo do inicial (1.012,34): leitura invertida. Estes litros não saíram do bico entre "
         "as duas vendas. Não é gravada como ABS. Nada foi gravado.",
         true},
        // Its end, the gap's start, stays where it was listed.
        {"the earlier sale's start raised above its final", "",
         "UPDATE vendas SET encerranteInicial = 1000.500 WHERE idVenda = 10", false,
         "Descontinuidade de encerrante entre as vendas 10 e 11: A venda 10 tem o encerrante final "
         "(1.000,00) abaixo do inicial (1.000,50): leitura invertida. Estes litros não saíram do bico entre "
         "as duas vendas. Não é gravada como ABS. Nada foi gravado.",
         true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        TestDatabase fresh;
        LoadGaps(fresh);
        if (*GetParam().change) fresh.Exec(GetParam().change);
        if (*c.before) fresh.Exec(c.before);
        Station writer(fresh);
        writer.Analyze();
        writer.SelectGap(1);
        const std::optional<Gap> selected = writer.table.CurrentRow();
        ASSERT_TRUE(selected);
        ASSERT_EQ(selected->kind, GapKind::LostFueling);

        if (c.beforeTheClick) fresh.Exec(c.edit);

        GenerateHooks hooks;
        hooks.confirm = [&fresh, &c](const Gap &, const LostFuelingPlan &, const std::vector<SaleAround> &) {
            if (!c.beforeTheClick) fresh.Exec(c.edit);
            return true;
        };
        hooks.runAnalysis = [&writer] { writer.Analyze(); };
        EXPECT_EQ(MessageOf(ErrorOf([&] { writer.Generate(hooks); })), "GapClosedError: " + c.message);
        EXPECT_EQ(fresh.Scalar("SELECT COUNT(*) FROM vendas WHERE tipo = 'ABS'"), "0");
        EXPECT_EQ(fresh.Scalar("SELECT COUNT(*) FROM vendas"), "16");
        EXPECT_EQ(fresh.Scalar("SELECT COUNT(*) FROM itens_vendas"), "17");
        EXPECT_EQ(fresh.Scalar("SELECT ultimo FROM ids WHERE tabela = 'vendas'"), "100000");
        EXPECT_TRUE(writer.connection.AutoCommit());
        // The list read again judges it as the write did, with the same reason
        // (and still lists it: a sale written by mistake would have closed it;
        // the next cases run all the same).
        if (c.listedAsDiscontinuity) {
            EXPECT_NO_THROW(writer.SelectGap(1));
            const std::optional<Gap> listed = writer.table.CurrentRow();
            if (!listed || listed->Bico != 1) continue;
            EXPECT_EQ(listed->kind, GapKind::Discontinuity);
            EXPECT_NE(c.message.find(listed->kindReason.toStdString()), std::string::npos)
                << listed->kindReason.toStdString();
        }
    }
}

// A lost fueling written for this gap by an earlier version, with the gap's
// readings, sorts after a later sale without litres and leaves the gap
// listed; an open sale typed in inside the gap since then would make it a
// discontinuity too. The refusal names what closed it first: that sale.
TEST_P(LostFuelingOpenGap, ASaleWithTheGapsReadingsIsNamedBeforeAnOpenSaleInside) {
    db.Exec("UPDATE vendas SET encerranteInicial = 1012.340, encerranteFinal = 1012.340 WHERE idVenda = 11");
    db.Exec(
        "INSERT INTO vendas (idVenda, tipo, idBico, dtVenda, hrVenda, encerranteInicial, encerranteFinal) "
        "VALUES "
        "(99, 'ABS', 1, '2018-09-14', '17:10:41', 1000.000, 1012.340)");
    station.Analyze();
    station.SelectGap(1);
    ASSERT_EQ(station.table.CurrentRow()->idVendaPosterior, 11);
    db.Exec(
        "INSERT INTO vendas (idVenda, idBico, dtVenda, hrVenda, encerranteInicial, encerranteFinal) VALUES "
        "(98, 1, '2018-10-01', '08:00:00', 1005.000, NULL)");
    EXPECT_EQ(MessageOf(ErrorOf([&] { station.Generate(window.Hooks()); })),
              "GapClosedError: Esta quebra já foi fechada pela venda 99. Nada foi gravado.");
    EXPECT_EQ(AbsSales(1), "1");
    EXPECT_EQ(Counter(), "100000");
}

// An open sale typed in after the analysis whose start rounds onto the gap's
// ends (999,995 to 1.000,00, the gap's start; 1.012,334 to 1.012,33, below
// its end) owns those litres: the write refuses the discontinuity. One that
// rounds to the gap's end or beyond does not stop it.
TEST_P(LostFuelingOpenGap, AnOpenSaleTypedInThatRoundsIntoTheGapStopsTheWrite) {
    struct Case {
        const char *start;
        const char *shown;  // as the refusal shows it
        bool inside;
    };
    const Case cases[] = {
        {"999.995", "1.000,00", true},
        {"1012.334", "1.012,33", true},
        {"999.994", "", false},
        {"1012.335", "", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.start);
        TestDatabase fresh;
        LoadGaps(fresh);
        if (*GetParam().change) fresh.Exec(GetParam().change);
        Station writer(fresh);
        writer.Analyze();
        writer.SelectGap(1);
        fresh.Exec(std::string("INSERT INTO vendas (idVenda, idBico, dtVenda, hrVenda, encerranteInicial, "
                               "encerranteFinal) VALUES (15, 1, '2018-09-14', '09:00:00', ") +
                   c.start + ", NULL)");
        WindowHooks hooks;
        const std::string outcome = MessageOf(ErrorOf([&] { writer.Generate(hooks.Hooks()); }));
        if (c.inside) {
            EXPECT_EQ(
                outcome,
                std::string("GapClosedError: Descontinuidade de encerrante entre as vendas 10 e 11: A venda "
                            "15 não tem encerrante final e começa dentro desta quebra (em ") +
                    c.shown + "): estes litros são dela. Não é gravada como ABS. Nada foi gravado.");
            EXPECT_EQ(fresh.Scalar("SELECT COUNT(*) FROM vendas WHERE tipo = 'ABS'"), "0");
            EXPECT_EQ(fresh.Scalar("SELECT ultimo FROM ids WHERE tabela = 'vendas'"), "100000");
        } else {
            EXPECT_EQ(outcome, "(no error)");
            EXPECT_EQ(fresh.Scalar("SELECT COUNT(*) FROM vendas WHERE tipo = 'ABS'"), "1");
        }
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
    EXPECT_EQ(MessageOf(ErrorOf([&] { station.Generate(window.Hooks()); })),
              "GapClosedError: A venda 21, a seguinte à quebra, agora começa em 2.001,50, e a quebra foi "
              "listada até 2.001,00. Nada foi gravado.");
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

// A later sale that sold nothing once rounded (its end at or below its start
// rounded): the lost fueling ends at the highest whole cent below that end,
// as the question showed, so that it stands before that sale in the chain
// order; the next analysis no longer lists the gap and reads the chain with
// the lost fueling in its place. A later sale with litres keeps the end at
// its rounded start.
TEST_P(LostFuelingOpenGap, AWrittenGapIsClosedWhateverTheLitresOfTheLaterSale) {
    struct Case {
        const char *start;
        const char *end;
        const char *written;  // encerranteFinal, qtde, subtotal
    };
    const Case cases[] = {
        {"1012.335", "1012.335", "1012.330 12.330 70.02"},  // a tie that rounds up, no litres
        {"1012.340", "1012.340", "1012.330 12.330 70.02"},  // on the cent, no litres
        {"1012.336", "1012.338", "1012.330 12.330 70.02"},  // rounds up past its own end
        {"1012.336", "1012.340", "1012.330 12.330 70.02"},  // ends on its rounded start
        {"1012.334", "1012.334", "1012.330 12.330 70.02"},  // rounds down below its end
        {"1012.336", "1012.341", "1012.340 12.340 70.08"},  // ends above its rounded start
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.start) + " -> " + c.end);
        TestDatabase fresh;
        LoadGaps(fresh);
        if (*GetParam().change) fresh.Exec(GetParam().change);
        fresh.Exec(std::string("UPDATE vendas SET encerranteInicial = ") + c.start +
                   ", encerranteFinal = " + c.end + " WHERE idVenda = 11");
        Station writer(fresh);
        writer.Analyze();
        writer.SelectGap(1);
        WindowHooks hooks;
        hooks.analysis = [&writer] { writer.Analyze(); };
        writer.Generate(hooks.Hooks());

        ASSERT_TRUE(hooks.asked);
        const std::vector<TestRow> written = fresh.Query(
            "SELECT v.encerranteFinal, i.qtde, v.subtotal FROM vendas v JOIN itens_vendas i "
            "ON i.idVenda = v.idVenda WHERE v.tipo = 'ABS'");
        ASSERT_EQ(written.size(), 1u);
        EXPECT_EQ(*written[0][0] + " " + *written[0][1] + " " + *written[0][2], c.written);
        // Exactly what the question showed.
        const auto amount = [](const std::optional<std::string> &text) {
            return Currency::FromDouble(std::stod(*text));
        };
        EXPECT_EQ(amount(written[0][0]), hooks.asked->Abastecimento.EncerranteFinal);
        EXPECT_EQ(amount(written[0][1]), hooks.asked->qtde);
        EXPECT_EQ(amount(written[0][2]), hooks.asked->subTotal);
        EXPECT_EQ(writer.ListedNozzles(), (std::vector<int>{2, 3, 4, 5, 6, 7, 8}));
        EXPECT_EQ(fresh.Scalar("SELECT GROUP_CONCAT(idVenda ORDER BY encerranteFinal, idVenda) FROM vendas "
                               "WHERE idBico = 1"),
                  "10,100001,11");
    }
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
        EXPECT_EQ(e.Kind(), ServerError::SessionLost) << e.ErrorCode() << " " << e.Message();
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
