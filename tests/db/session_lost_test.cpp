// A session the server dropped: outside a transaction the layer closes it, so
// the next statement connects anew; inside one it stays, so that nothing of
// the transaction runs on a fresh session by mistake.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "db/connection.h"
#include "db/errors.h"
#include "db/query.h"
#include "test_server.h"
#include "thrown.h"

namespace {

class SessionLost : public testing::Test {
protected:
    void SetUp() override { PointAt(connection_, database_); }

    QString SessionId() { return FirstValue(connection_, QStringLiteral("SELECT CONNECTION_ID() AS v")); }

    // Has another session kill this one; returns the id it had.
    QString KillSession() {
        const QString id = SessionId();
        database_.Exec("KILL CONNECTION " + id.toStdString());
        return id;
    }

    static void ExpectSessionLostError(const std::function<void()> &statement) {
        try {
            statement();
            ADD_FAILURE() << "the statement ran on a killed session";
        } catch (const EZSQLException &error) {
            // 2006 or 2013; over TLS the TLS layer's 2026.
            EXPECT_EQ(error.Kind(), ServerError::SessionLost) << error.ErrorCode() << " " << error.Message();
        }
    }

    // Whether the server still holds a session, waiting a little for a
    // session closed on our side to go (the server ends it after the quit).
    bool ServerHolds(const QString &id) {
        const std::string count =
            "SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE ID = " + id.toStdString();
        for (int attempt = 0; attempt < 100 && database_.Scalar(count) != "0"; ++attempt)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        return database_.Scalar(count) != "0";
    }

    TestDatabase database_;
    TZConnection connection_;
};

TEST_F(SessionLost, OutsideATransactionTheSessionIsClosedAndTheNextStatementReconnects) {
    const std::function<void(TZQuery &)> runs[] = {
        [](TZQuery &query) { query.Open(); },
        [](TZQuery &query) { query.ExecSQL(); },
    };
    for (const auto &run : runs) {
        const QString killed = KillSession();
        TZQuery query(&connection_);
        query.SQL().Add(QStringLiteral("SELECT 1 AS v"));
        ExpectSessionLostError([&] { run(query); });
        EXPECT_FALSE(connection_.Connected());
        EXPECT_TRUE(connection_.AutoCommit());

        // The same query object, on a fresh session.
        run(query);
        EXPECT_TRUE(connection_.Connected());
        EXPECT_NE(SessionId(), killed);
    }
}

TEST_F(SessionLost, InsideATransactionTheStatementFailsAndTheTransactionStaysForRollback) {
    connection_.Connect();
    connection_.StartTransaction();
    KillSession();

    TZQuery insert(&connection_);
    insert.SQL().Add(QStringLiteral("INSERT INTO vendas (idVenda, idBico) VALUES (1, 1)"));
    ExpectSessionLostError([&] { insert.ExecSQL(); });
    EXPECT_TRUE(connection_.Connected());
    EXPECT_EQ(connection_.TransactionLevel(), 1);
    EXPECT_FALSE(connection_.AutoCommit());

    EXPECT_THROW(connection_.Rollback(), EZSQLException);
    EXPECT_TRUE(connection_.AutoCommit());
    EXPECT_EQ(connection_.TransactionLevel(), 0);
    EXPECT_EQ(database_.Scalar("SELECT COUNT(*) FROM vendas"), "0");
}

// The client library's own report, on a session the server in fact still
// holds (see client_fault_library.cpp): a server gone away or a lost
// connection outside a transaction closes the session, and the next statement
// opens a fresh one; another error, or either of those inside a transaction,
// leaves the session as it is.
TEST_F(SessionLost, TheClientLibrarysReportDecidesWhetherTheSessionIsClosed) {
    struct Case {
        const char *what;
        unsigned number;
        const char *text;
        bool inTransaction;
        bool closes;
    };
    const Case cases[] = {
        {"server gone away", 2006, "MySQL server has gone away", false, true},
        {"connection lost during the query", 2013, "Lost connection to server during query", false, true},
        {"commands out of sync", 2014, "Commands out of sync; you can't run this command now", false, false},
        {"server gone away inside a transaction", 2006, "MySQL server has gone away", true, false},
    };
    connection_.LibraryLocation = QStringLiteral(QE_CLIENT_FAULT_LIBRARY);
    connection_.Connect();
    void *library = dlopen(QE_CLIENT_FAULT_LIBRARY, RTLD_NOW | RTLD_NOLOAD);
    ASSERT_NE(library, nullptr);
    const auto failNextQuery =
        reinterpret_cast<void (*)(unsigned, const char *)>(dlsym(library, "qe_fail_next_query_with"));
    ASSERT_NE(failNextQuery, nullptr);

    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QString before = SessionId();
        if (c.inTransaction) connection_.StartTransaction();
        TZQuery insert(&connection_);
        insert.SQL().Add(QStringLiteral("INSERT INTO vendas (idVenda, idBico) VALUES (1, 1)"));
        failNextQuery(c.number, c.text);
        try {
            insert.ExecSQL();
            ADD_FAILURE() << "the fault was not injected";
        } catch (const EZSQLException &error) {
            EXPECT_EQ(error.ErrorCode(), static_cast<int>(c.number));
            EXPECT_EQ(error.Message(), std::string("SQL Error: ") + c.text);
        }
        EXPECT_EQ(connection_.Connected(), !c.closes);
        EXPECT_EQ(ServerHolds(before), !c.closes);
        EXPECT_EQ(connection_.TransactionLevel(), c.inTransaction ? 1 : 0);
        if (c.inTransaction) connection_.Rollback();

        // The same statement again: it runs, on a fresh session only where
        // the old one was closed.
        insert.ExecSQL();
        EXPECT_TRUE(connection_.Connected());
        EXPECT_EQ(SessionId() != before, c.closes);
        EXPECT_EQ(database_.Query("SELECT idVenda FROM vendas"), std::vector<TestRow>{{"1"}});
        database_.Exec("DELETE FROM vendas");
    }
    dlclose(library);
}

// A statement whose reply does not come within the read limit: the session
// is cut, the error says so, and the next statement connects anew. The
// same statement runs to its end with the limit lifted.
TEST_F(SessionLost, AReplyPastTheReadLimitCutsTheSession) {
    connection_.ReadLimitSeconds = 1;
    const QString id = SessionId();
    TZQuery slow(&connection_);
    slow.SQL().Add(QStringLiteral("SELECT SLEEP(3) AS v"));
    const EZSQLException error = Thrown<EZSQLException>([&] { slow.Open(); });
    EXPECT_EQ(error.Kind(), ServerError::ReadTimedOut) << error.Message();
    EXPECT_FALSE(connection_.Connected());
    EXPECT_NE(SessionId(), id);

    connection_.ReadLimitSeconds = 0;
    slow.Open();
    EXPECT_EQ(slow.FieldByName(QStringLiteral("v")).AsString(), QStringLiteral("0"));
}

}  // namespace
