// Transactions against the private server: levels, misuse, a statement the
// server rejects inside a transaction, and a session killed from outside.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <functional>

#include "db/connection.h"
#include "db/errors.h"
#include "db/query.h"
#include "test_server.h"
#include "thrown.h"

namespace {

class TransactionTest : public testing::Test {
protected:
    void SetUp() override { PointAt(connection_, database_); }

    // Inserts a sale with that id through the layer.
    void InsertSale(int id) {
        TZQuery insert(&connection_);
        insert.SQL().Add("INSERT INTO vendas (idVenda, idBico) VALUES (:id, 1)");
        insert.ParamByName("id").AsInteger(id);
        insert.ExecSQL();
    }

    // The sale ids another session sees.
    std::vector<TestRow> CommittedSales() {
        return database_.Query("SELECT idVenda FROM vendas ORDER BY idVenda");
    }

    // Opens a session, starts a transaction, inserts a sale and has another
    // session kill this one.
    void KillSessionInTransactionWithSale(int id) {
        connection_.Connect();
        const std::string session = FirstValue(connection_, "SELECT CONNECTION_ID() AS v").toStdString();
        connection_.StartTransaction();
        InsertSale(id);
        database_.Exec("KILL " + session);
    }

    void ExpectAutoCommitMode() {
        EXPECT_TRUE(connection_.AutoCommit());
        EXPECT_EQ(connection_.TransactionLevel(), 0);
    }

    TestDatabase database_;
    TZConnection connection_;
};

TEST_F(TransactionTest, NestedStartsCommitOnlyAtTheOutermostCommit) {
    connection_.Connect();
    connection_.StartTransaction();
    connection_.StartTransaction();
    EXPECT_EQ(connection_.TransactionLevel(), 2);
    EXPECT_FALSE(connection_.AutoCommit());
    InsertSale(1);
    connection_.Commit();
    EXPECT_EQ(connection_.TransactionLevel(), 1);
    EXPECT_TRUE(CommittedSales().empty());
    connection_.Commit();
    ExpectAutoCommitMode();
    EXPECT_EQ(CommittedSales(), std::vector<TestRow>{{"1"}});
    // Back in autocommit mode, a statement is committed at once.
    InsertSale(2);
    EXPECT_EQ(CommittedSales().size(), 2u);
}

TEST_F(TransactionTest, RollbackDiscardsAndNestedRollbackOnlyLowersTheLevel) {
    connection_.Connect();
    connection_.StartTransaction();
    connection_.StartTransaction();
    InsertSale(1);
    connection_.Rollback();
    EXPECT_EQ(connection_.TransactionLevel(), 1);
    connection_.Rollback();
    ExpectAutoCommitMode();
    EXPECT_TRUE(CommittedSales().empty());
    EXPECT_EQ(FirstValue(connection_, "SELECT @@autocommit AS v"), "1");
}

struct MisuseCase {
    const char *name;
    bool connected;
    std::function<void(TZConnection &)> call;
    const char *message;
};

class TransactionMisuse : public TransactionTest, public testing::WithParamInterface<MisuseCase> {};

TEST_P(TransactionMisuse, RaisesTheDatabaseErrorAndChangesNothing) {
    const MisuseCase &c = GetParam();
    if (c.connected) connection_.Connect();
    const EZDatabaseError error = Thrown<EZDatabaseError, EZSQLException>([&] { c.call(connection_); });
    EXPECT_STREQ(error.what(), c.message);
    EXPECT_EQ(connection_.Connected(), c.connected);
    ExpectAutoCommitMode();
}

INSTANTIATE_TEST_SUITE_P(
    Calls, TransactionMisuse,
    testing::Values(MisuseCase{"CommitInAutoCommitMode", true, [](TZConnection &c) { c.Commit(); },
                               "Invalid operation in AutoCommit mode"},
                    MisuseCase{"RollbackInAutoCommitMode", true, [](TZConnection &c) { c.Rollback(); },
                               "Invalid operation in AutoCommit mode"},
                    MisuseCase{"CommitWithoutSession", false, [](TZConnection &c) { c.Commit(); },
                               "Connection is not opened yet"},
                    MisuseCase{"RollbackWithoutSession", false, [](TZConnection &c) { c.Rollback(); },
                               "Connection is not opened yet"},
                    MisuseCase{"StartWithoutSession", false, [](TZConnection &c) { c.StartTransaction(); },
                               "Connection is not opened yet"}),
    [](const testing::TestParamInfo<MisuseCase> &info) { return std::string(info.param.name); });

TEST_F(TransactionTest, RejectedStatementLeavesTheTransactionOpenUntilRollback) {
    connection_.Connect();
    connection_.StartTransaction();
    TZQuery zqId(&connection_);
    zqId.SQL().Add("SELECT @idVenda:= getId(\"vendas\")");
    zqId.ExecSQL();
    InsertSale(1);
    EXPECT_THROW(InsertSale(1), EZSQLException);  // duplicate key
    EXPECT_EQ(connection_.TransactionLevel(), 1);
    EXPECT_FALSE(connection_.AutoCommit());

    connection_.Rollback();
    ExpectAutoCommitMode();
    EXPECT_TRUE(CommittedSales().empty());
    // getId's counter is transactional: the id came back.
    EXPECT_EQ(database_.Scalar("SELECT ultimo FROM ids WHERE tabela = 'vendas'"), "100000");

    connection_.StartTransaction();
    InsertSale(2);
    connection_.Commit();
    EXPECT_EQ(CommittedSales(), std::vector<TestRow>{{"2"}});
}

TEST_F(TransactionTest, SessionKilledMidTransactionLosesItAndAFreshSessionCommits) {
    KillSessionInTransactionWithSale(1);

    const EZSQLException error = Thrown<EZSQLException>([&] { InsertSale(2); });
    EXPECT_EQ(error.Message().rfind("SQL Error: ", 0), 0u) << error.Message();
    EXPECT_NE(error.ErrorCode(), 0);
    EXPECT_EQ(connection_.TransactionLevel(), 1);

    // Rolling back a dead session fails, but the layer is back in autocommit mode.
    EXPECT_THROW(connection_.Rollback(), EZSQLException);
    ExpectAutoCommitMode();
    // The server refuses the switch on the dead session: nothing is started.
    EXPECT_THROW(connection_.StartTransaction(), EZSQLException);
    ExpectAutoCommitMode();

    // As the next analysis does: a fresh session, where a new transaction commits.
    connection_.Disconnect();
    connection_.Connect();
    connection_.StartTransaction();
    InsertSale(3);
    connection_.Commit();
    EXPECT_EQ(CommittedSales(), std::vector<TestRow>{{"3"}});
}

TEST_F(TransactionTest, FailedCommitLeavesTheLevelAndFlagForRollback) {
    KillSessionInTransactionWithSale(1);

    const EZSQLException error = Thrown<EZSQLException>([&] { connection_.Commit(); });
    EXPECT_EQ(error.Message().rfind("SQL Error: ", 0), 0u) << error.Message();
    // Still in the transaction: the caller ends it with Rollback.
    EXPECT_EQ(connection_.TransactionLevel(), 1);
    EXPECT_FALSE(connection_.AutoCommit());
    EXPECT_THROW(connection_.Rollback(), EZSQLException);
    ExpectAutoCommitMode();
    EXPECT_TRUE(CommittedSales().empty());
}

// A commit that took effect is never reported as failed: when the switch back
// to autocommit fails after it, the session is dropped (so nothing later runs
// in a transaction that no one ends) and the next statement reconnects.
TEST_F(TransactionTest, CommitThatTookEffectStandsWhenAutocommitCannotBeRestored) {
    connection_.LibraryLocation = QStringLiteral(QE_CLIENT_FAULT_LIBRARY);
    connection_.Connect();
    void *library = dlopen(QE_CLIENT_FAULT_LIBRARY, RTLD_NOW | RTLD_NOLOAD);
    ASSERT_NE(library, nullptr);
    const auto arm = reinterpret_cast<void (*)()>(dlsym(library, "qe_fail_next_autocommit_on"));
    ASSERT_NE(arm, nullptr);

    connection_.StartTransaction();
    InsertSale(1);
    arm();
    EXPECT_NO_THROW(connection_.Commit());
    ExpectAutoCommitMode();
    EXPECT_FALSE(connection_.Connected());
    EXPECT_EQ(CommittedSales(), std::vector<TestRow>{{"1"}});

    InsertSale(2);  // a fresh session, committing each statement by itself
    EXPECT_TRUE(connection_.Connected());
    EXPECT_EQ(CommittedSales(), (std::vector<TestRow>{{"1"}, {"2"}}));
    dlclose(library);
}

TEST_F(TransactionTest, DisconnectDiscardsAnOpenTransaction) {
    connection_.Connect();
    connection_.StartTransaction();
    InsertSale(1);
    connection_.Disconnect();
    ExpectAutoCommitMode();
    EXPECT_TRUE(CommittedSales().empty());
    InsertSale(2);  // a new session in autocommit mode
    EXPECT_EQ(CommittedSales(), std::vector<TestRow>{{"2"}});
}

}  // namespace
