// Every failure of the generate command leaves the station's books as they
// were: nothing of the sale, its item or its id stays.

#include <gtest/gtest.h>
#ifndef _WIN32  // the client library with faults works by ELF interposition
#include <dlfcn.h>
#endif

#include <atomic>
#include <chrono>
#include <exception>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "audit/server_error_hint.h"
#include "calc/exception.h"
#include "db/errors.h"
#include "rendezvous.h"
#include "station.h"
#include "thrown.h"

namespace {

using Events = std::vector<std::string>;

class LostFuelingFaults : public LostFuelingStation {
protected:
    // The written sale and item of a nozzle, committed (seen from another session).
    void ExpectCommittedSale(const std::string &id, int bico) {
        EXPECT_EQ(Scalar("SELECT COUNT(*) FROM vendas WHERE tipo = 'ABS' AND idVenda = " + id +
                         " AND idBico = " + std::to_string(bico)),
                  "1");
        EXPECT_EQ(Scalar("SELECT COUNT(*) FROM itens_vendas WHERE idItem = 1 AND idVenda = " + id), "1");
    }
};

// The later sale or its item 1 gone since the analysis, an item without a
// unit price or without a product: the operator is told why, naming the
// sale, before any question; nothing is written, and the list is analysed
// again.
TEST_F(LostFuelingFaults, AGapThatCannotBePlannedIsRefusedBeforeAsking) {
    struct Case {
        const char *what;
        int bico;
        const char *change;
        std::string message;
    };
    const Case cases[] = {
        {"later sale without item 1", 8, "", LaterSaleWithoutItemMessage(81).toStdString()},
        {"later sale deleted", 2,
         "DELETE FROM itens_vendas WHERE idVenda = 21; DELETE FROM vendas WHERE idVenda = 21",
         GapSaleGoneMessage(GapSale::Later, 21).toStdString()},
        {"item without a price", 5, "", ItemWithoutPriceMessage(51).toStdString()},
        {"item priced 0", 3, "UPDATE itens_vendas SET valUn = 0 WHERE idVenda = 31",
         ItemWithoutPriceMessage(31).toStdString()},
        {"item without a product", 7, "", ItemWithoutProductMessage(71).toStdString()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Station fresh(db);
        fresh.Analyze();
        fresh.SelectGap(c.bico);
        if (*c.change) db.Exec(c.change);
        WindowHooks hooks;
        hooks.analysis = [&fresh] { fresh.Analyze(); };

        const auto error = Thrown<LostFuelingRefused>([&] { fresh.Generate(hooks.Hooks()); });
        EXPECT_EQ(error.Message(), c.message);
        EXPECT_EQ(hooks.events, (Events{"wait", "analysis", "reset"}));
        EXPECT_EQ(Scalar("SELECT COUNT(*) FROM vendas WHERE tipo = 'ABS'"), "0");
        EXPECT_EQ(Counter(), "100000");
        EXPECT_TRUE(fresh.connection.AutoCommit());
    }
}

// The item insert fails after the id was taken and the sale inserted.
TEST_F(LostFuelingFaults, FailedItemInsertRollsBackSaleAndIdAndTheNextGenerationCommits) {
    db.Exec(
        "CREATE TRIGGER itens_vendas_recusa BEFORE INSERT ON itens_vendas FOR EACH ROW "
        "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'item recusado'");
    station.Analyze();
    station.SelectGap(1);
    const std::vector<int> listed = station.ListedNozzles();

    std::exception_ptr error = ErrorOf([&] { station.Generate(window.Hooks()); });

    ASSERT_TRUE(error);
    try {
        std::rethrow_exception(error);
    } catch (const EZSQLException &e) {
        EXPECT_EQ(e.Message(), "SQL Error: item recusado");
        EXPECT_EQ(e.ErrorCode(), 1644);
    } catch (const std::exception &e) {
        ADD_FAILURE() << "unexpected error: " << e.what();
    }
    EXPECT_EQ(window.events, (Events{"wait", "reset", "confirm", "wait", "reset"}));
    // A transaction left open would also hold the table the trigger is dropped from.
    ASSERT_TRUE(station.connection.AutoCommit());
    ASSERT_EQ(station.connection.TransactionLevel(), 0);
    EXPECT_EQ(station.ListedNozzles(), listed);
    ExpectBooksUntouched();

    // Same session, no new analysis in between: the next attempt commits
    // with the id the failed one gave back.
    db.Exec("DROP TRIGGER itens_vendas_recusa");
    window.events.clear();
    station.Generate(window.Hooks());

    EXPECT_EQ(window.events, (Events{"wait", "reset", "confirm", "wait", "analysis", "reset"}));
    ExpectCommittedSale("100001", 1);
    EXPECT_EQ(Scalar("SELECT ultimo FROM ids WHERE tabela = 'vendas'"), "100001");
}

#ifndef _WIN32  // the client library with faults works by ELF interposition
// The COMMIT itself fails (the client library reports an error and the
// server's transaction stays open): the write rolls it back, so nothing of
// it stays, getId's counter is free for any other connection at once, and
// the next double-click writes with the id the failed one gave back.
TEST_F(LostFuelingFaults, AFailedCommitIsRolledBackAndFreesTheCounter) {
    station.connection.LibraryLocation = QStringLiteral(QE_CLIENT_FAULT_LIBRARY);
    station.Analyze();
    station.SelectGap(1);
    void *library = dlopen(QE_CLIENT_FAULT_LIBRARY, RTLD_NOW | RTLD_NOLOAD);
    ASSERT_NE(library, nullptr);
    const auto arm =
        reinterpret_cast<void (*)(unsigned, const char *)>(dlsym(library, "qe_fail_next_commit_with"));
    ASSERT_NE(arm, nullptr);

    GenerateHooks hooks = window.Hooks();
    const auto confirm = hooks.confirm;
    hooks.confirm = [&](const Gap &gap, const LostFuelingPlan &plan, const std::vector<SaleAround> &around) {
        arm(1180, "Got error 1 during COMMIT");
        return confirm(gap, plan, around);
    };
    const auto error = Thrown<EZSQLException>([&] { station.Generate(hooks); });
    EXPECT_EQ(error.ErrorCode(), 1180);
    EXPECT_TRUE(station.connection.AutoCommit());
    EXPECT_EQ(station.connection.TransactionLevel(), 0);

    // Another client takes an id at once: no lock is left on the counter.
    db.Exec("SET SESSION innodb_lock_wait_timeout = 1");
    EXPECT_EQ(Scalar("SELECT getId('vendas')"), "100001");
    db.Exec("UPDATE ids SET ultimo = 100000 WHERE tabela = 'vendas'");
    ExpectBooksUntouched();

    window.events.clear();
    station.Generate(window.Hooks());
    EXPECT_EQ(window.events, (Events{"wait", "reset", "confirm", "wait", "analysis", "reset"}));
    ExpectCommittedSale("100001", 1);
    dlclose(library);
}
#endif

// The session dies while the item insert waits for a row another session
// holds: the sale and the id were already taken inside the transaction, and
// the roll-back cannot reach the server any more.
TEST_F(LostFuelingFaults, KilledSessionLeavesNothingAndTheNextAnalysisReconnects) {
    station.Analyze();
    station.SelectGap(1);
    db.Exec("START TRANSACTION; INSERT INTO itens_vendas (idVenda, idItem) VALUES (100001, 1)");

    SessionKiller killer(station.SessionId(), "INSERT INTO itens_vendas%");
    std::exception_ptr error = ErrorOf([&] { station.Generate(window.Hooks()); });
    const std::string killerError = killer.Finish();
    db.Exec("ROLLBACK");
    ASSERT_EQ(killerError, "");

    // The item insert's own error, not the failed roll-back's 2006 "Server
    // has gone away".
    ASSERT_TRUE(error);
    try {
        std::rethrow_exception(error);
    } catch (const EZSQLException &e) {
        // 2013 when the server closes without a word, 1927 when it says why,
        // 2026 from the TLS layer: a lost session, not a failed roll-back.
        EXPECT_EQ(e.Kind(), ServerError::SessionLost) << e.ErrorCode() << " " << e.Message();
        EXPECT_TRUE(e.Message().starts_with("SQL Error: ")) << e.Message();
    } catch (const std::exception &e) {
        ADD_FAILURE() << "unexpected error: " << e.what();
    }
    EXPECT_EQ(window.events, (Events{"wait", "reset", "confirm", "wait", "reset"}));
    EXPECT_TRUE(station.connection.AutoCommit());
    EXPECT_EQ(station.connection.TransactionLevel(), 0);
    ExpectBooksUntouched();

    station.Analyze();
    EXPECT_EQ(station.ListedNozzles(), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
    station.SelectGap(1);
    window.events.clear();
    station.Generate(window.Hooks());
    EXPECT_EQ(window.events, (Events{"wait", "reset", "confirm", "wait", "analysis", "reset"}));
    ExpectCommittedSale("100001", 1);
}

#ifndef _WIN32  // the client library with faults works by ELF interposition
// The COMMIT reached the server and its reply was lost: the error says the
// sale may have been written and that the next analysis tells; it was, and
// that analysis no longer lists the gap, so it cannot be written twice.
TEST_F(LostFuelingFaults, ACommitWhoseReplyIsLostSaysTheSaleMayBeWritten) {
    station.connection.LibraryLocation = QStringLiteral(QE_CLIENT_FAULT_LIBRARY);
    station.Analyze();
    station.SelectGap(1);
    void *library = dlopen(QE_CLIENT_FAULT_LIBRARY, RTLD_NOW | RTLD_NOLOAD);
    ASSERT_NE(library, nullptr);
    const auto arm = reinterpret_cast<void (*)()>(dlsym(library, "qe_lose_next_commit_reply"));
    ASSERT_NE(arm, nullptr);
    arm();

    const std::exception_ptr error = ErrorOf([&] { station.Generate(window.Hooks()); });
    ASSERT_TRUE(error);
    try {
        std::rethrow_exception(error);
    } catch (const EZSQLException &e) {
        EXPECT_EQ(e.Kind(), ServerError::CommitOutcomeUnknown) << e.Message();
        EXPECT_TRUE(e.Message().starts_with("SQL Error: ")) << e.Message();
        const QString hint = ServerErrorHint(e, station.settings);
        EXPECT_TRUE(hint.contains(QStringLiteral("a venda pode ter sido gravada"))) << hint.toStdString();
        EXPECT_TRUE(hint.contains(QStringLiteral("A próxima análise mostra se foi"))) << hint.toStdString();
        EXPECT_TRUE(hint.contains(HostPortText(station.settings.hostName, station.settings.port)));
    }
    EXPECT_EQ(window.events, (Events{"wait", "reset", "confirm", "wait", "reset"}));
    EXPECT_EQ(station.connection.TransactionLevel(), 0);
    ExpectCommittedSale("100001", 1);

    station.Analyze();
    EXPECT_EQ(station.ListedNozzles(), (std::vector<int>{2, 3, 4, 5, 6, 7, 8}));
    dlclose(library);
}
#endif

// A login that may read but not run getId, or run it but not insert: the
// write fails at that statement, rolled back whole, and the sentence under
// the server's text names what is missing and says nothing was written.
TEST_F(LostFuelingFaults, ALoginWithoutTheRightsToWriteGetsASentenceAndWritesNothing) {
    struct Case {
        const char *rights;
        ServerError kind;
        const char *sentence;
    };
    // MySQL 8.0 and later refuse the later sale's FOR UPDATE first: a
    // locking read needs UPDATE too.
    const Case mySqlSelectOnly = {"SELECT", ServerError::TableDenied, "UPDATE em vendas"};
    const Case cases[] = {
        TestServer::Get().IsMySql()
            ? mySqlSelectOnly
            : Case{"SELECT", ServerError::RoutineDenied, "não tem o direito EXECUTE na função getId"},
        {"SELECT, EXECUTE", ServerError::TableDenied, "INSERT em vendas e itens_vendas"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.rights);
        db.Exec("CREATE USER 'leitor'@'127.0.0.1' IDENTIFIED BY 'senha'");
        db.Exec(std::string("GRANT ") + c.rights + " ON `" + db.Name() + "`.* TO 'leitor'@'127.0.0.1'");
        Station reader(db);
        reader.settings.user = QStringLiteral("leitor");
        reader.settings.password = QStringLiteral("senha");
        reader.Analyze();
        reader.SelectGap(1);
        WindowHooks hooks;
        const EZSQLException error = Thrown<EZSQLException>([&] { reader.Generate(hooks.Hooks()); });
        EXPECT_EQ(error.Kind(), c.kind) << error.Message();
        const QString hint = ServerErrorHint(error, reader.settings);
        EXPECT_TRUE(hint.contains(QString::fromUtf8(c.sentence))) << hint.toStdString();
        EXPECT_TRUE(hint.contains(HostPortText(reader.settings.hostName, reader.settings.port)));
        EXPECT_TRUE(hint.endsWith(QStringLiteral("Nada foi gravado."))) << hint.toStdString();
        EXPECT_EQ(reader.connection.TransactionLevel(), 0);
        ExpectBooksUntouched();
        db.Exec("DROP USER 'leitor'@'127.0.0.1'");
    }
}

// Another program holds getId's counter row (it is taking a sale id in a
// transaction of its own): the write waits for the bound, then says that the
// counter is locked, naming the sale, not that another window writes this
// gap; nothing is written and the counter is where it was.
TEST_F(LostFuelingFaults, ACounterLockedByAnotherConnectionIsReportedAsTheCounters) {
    station.Analyze();
    station.SelectGap(1);
    db.Exec("START TRANSACTION");
    db.Exec("SELECT ultimo FROM ids WHERE tabela = 'vendas' FOR UPDATE");

    const auto error = Thrown<LostFuelingRefused>([&] { station.Generate(window.Hooks()); });
    db.Exec("ROLLBACK");

    EXPECT_EQ(error.Message(), CounterLockedMessage(11).toStdString());
    EXPECT_NE(error.Message(), GapBeingWrittenMessage().toStdString());
    EXPECT_EQ(window.events, (Events{"wait", "reset", "confirm", "wait", "analysis", "reset"}));
    EXPECT_TRUE(station.connection.AutoCommit());
    ExpectBooksUntouched();
    EXPECT_EQ(station.ListedNozzles(), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
}

// Two windows on two connections confirm at the same moment, each on its
// own gap. The counter behind getId serialises them.
TEST_F(LostFuelingFaults, TwoConnectionsGeneratingAtOnceBothCommitWithDistinctIds) {
    Station first(db), second(db);
    first.Analyze();
    second.Analyze();
    first.SelectGap(2);
    second.SelectGap(3);

    Rendezvous bothConfirmed(2);
    auto generate = [&bothConfirmed](Station &station, std::exception_ptr &error, bool &analysisRan) {
        GenerateHooks hooks;
        hooks.confirm = [&bothConfirmed](const Gap &, const LostFuelingPlan &,
                                         const std::vector<SaleAround> &) {
            EXPECT_TRUE(bothConfirmed.ArriveAndWait()) << "the other writer never reached its question";
            return true;
        };
        // The analyses run afterwards, one at a time.
        hooks.runAnalysis = [&analysisRan] { analysisRan = true; };
        error = ErrorOf([&] { station.Generate(hooks); });
    };
    std::exception_ptr firstError, secondError;
    bool firstAnalysis = false, secondAnalysis = false;
    std::thread a(generate, std::ref(first), std::ref(firstError), std::ref(firstAnalysis));
    std::thread b(generate, std::ref(second), std::ref(secondError), std::ref(secondAnalysis));
    a.join();
    b.join();

    EXPECT_FALSE(firstError);
    EXPECT_FALSE(secondError);
    EXPECT_TRUE(firstAnalysis);
    EXPECT_TRUE(secondAnalysis);
    // Each sale carries its own item: the session variable did not leak across.
    EXPECT_EQ(
        db.Query("SELECT v.idBico, i.idItem, i.valUn, v.subtotal, i.vTotal FROM vendas v "
                 "JOIN itens_vendas i ON i.idVenda = v.idVenda WHERE v.tipo = 'ABS' ORDER BY v.idBico"),
        (std::vector<TestRow>{{"2", "1", "2.345", "2.34", "2.34"}, {"3", "1", "1.570", "2.36", "2.36"}}));
    EXPECT_EQ(Scalar("SELECT GROUP_CONCAT(idVenda ORDER BY idVenda) FROM vendas WHERE tipo = 'ABS'"),
              "100001,100002");
    EXPECT_EQ(Scalar("SELECT ultimo FROM ids WHERE tabela = 'vendas'"), "100002");

    first.Analyze();
    EXPECT_EQ(first.ListedNozzles(), (std::vector<int>{1, 4, 5, 6, 7, 8}));
}

}  // namespace
