// A session the server dropped: outside a transaction the layer closes it, so
// the next statement connects anew; inside one it stays, so that nothing of
// the transaction runs on a fresh session by mistake.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "db/connection.h"
#include "db/errors.h"
#include "db/query.h"
#include "test_server.h"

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
            EXPECT_TRUE(error.ErrorCode() == 2006 || error.ErrorCode() == 2013)
                << error.ErrorCode() << " " << error.Message();
        }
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

}  // namespace
