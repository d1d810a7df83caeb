// One state for every statement of a read, against the private server: what
// another client commits after the snapshot is taken stays unseen until it
// ends, the session is back at READ COMMITTED after, and a session gone
// under it is not opened again to end it.
#include <gtest/gtest.h>

#ifndef _WIN32  // the client library with faults works by ELF interposition
#include <dlfcn.h>

#include "before_statement.h"
#endif
#include "db/connection.h"
#include "db/errors.h"
#include "db/read_snapshot.h"
#include "db/transaction.h"
#include "test_server.h"
#include "thrown.h"

namespace {

class ReadSnapshotTest : public testing::Test {
protected:
    void SetUp() override {
        PointAt(connection, database);
        database.Exec("INSERT INTO vendas (idVenda, idBico, dtVenda) VALUES (1, 1, '2027-01-10')");
    }

    QString Dated() {
        return FirstValue(connection,
                          QStringLiteral("SELECT COUNT(*) AS v FROM vendas WHERE dtVenda IS NOT NULL"));
    }

    TestDatabase database;
    TZConnection connection;
};

TEST_F(ReadSnapshotTest, EveryStatementSeesTheStateOfItsStartUntilItEnds) {
    connection.Connect();
    {
        ReadSnapshot snapshot(connection);
        database.Exec("INSERT INTO vendas (idVenda, idBico, dtVenda) VALUES (2, 1, '2027-01-11')");
        EXPECT_EQ(Dated(), QStringLiteral("1"));
        database.Exec("UPDATE vendas SET dtVenda = NULL WHERE idVenda = 1");
        EXPECT_EQ(Dated(), QStringLiteral("1"));
        snapshot.End();
        EXPECT_EQ(Dated(), QStringLiteral("1"));  // now sale 2 alone
    }
    // tx_isolation up to MariaDB 11.0, transaction_isolation from MySQL 8.0
    // (MariaDB 11.1 has both).
    TZQuery isolation(&connection);
    isolation.SQL().Add(
        "SHOW SESSION VARIABLES WHERE Variable_name IN ('tx_isolation', 'transaction_isolation')");
    isolation.Open();
    ASSERT_FALSE(isolation.Eof());
    for (; !isolation.Eof(); isolation.Next())
        EXPECT_EQ(isolation.FieldByName("Value").AsString(), "READ-COMMITTED");
    // Each statement sees what was committed before it again.
    database.Exec("UPDATE vendas SET dtVenda = '2027-01-12' WHERE idVenda = 1");
    EXPECT_EQ(Dated(), QStringLiteral("2"));
}

TEST_F(ReadSnapshotTest, LeavingTheScopeEndsItAndAClosedSessionIsNotOpenedAgain) {
    connection.Connect();
    {
        const ReadSnapshot snapshot(connection);
        database.Exec("INSERT INTO vendas (idVenda, idBico, dtVenda) VALUES (2, 1, '2027-01-11')");
        EXPECT_EQ(Dated(), QStringLiteral("1"));
    }
    EXPECT_EQ(Dated(), QStringLiteral("2"));
    {
        const ReadSnapshot snapshot(connection);
        connection.Disconnect();
    }
    EXPECT_FALSE(connection.Connected());
}

#ifndef _WIN32  // the client library with faults works by ELF interposition
// A snapshot that could not start leaves no REPEATABLE READ behind for the
// session's next transaction: there, each statement still sees what was
// committed before it.
TEST_F(ReadSnapshotTest, OneThatCannotStartLeavesTheNextTransactionAtReadCommitted) {
    connection.LibraryLocation = QStringLiteral(QE_CLIENT_FAULT_LIBRARY);
    connection.Connect();
    void *library = dlopen(QE_CLIENT_FAULT_LIBRARY, RTLD_NOW | RTLD_NOLOAD);
    ASSERT_NE(library, nullptr);
    const auto failNextQuery =
        reinterpret_cast<void (*)(unsigned, const char *)>(dlsym(library, "qe_fail_next_query_with"));
    ASSERT_NE(failNextQuery, nullptr);
    {
        const BeforeStatement refused("START TRANSACTION", 0,
                                      [&] { failNextQuery(1290, "The server is running with read-only"); });
        Thrown<EZSQLException>([&] { ReadSnapshot snapshot(connection); });
        EXPECT_TRUE(refused.Fired());
    }
    ASSERT_TRUE(connection.Connected());
    Transaction transaction(connection);
    EXPECT_EQ(Dated(), QStringLiteral("1"));
    database.Exec("INSERT INTO vendas (idVenda, idBico, dtVenda) VALUES (2, 1, '2027-01-11')");
    EXPECT_EQ(Dated(), QStringLiteral("2"));
    transaction.Commit();
    dlclose(library);
}
#endif

}  // namespace
