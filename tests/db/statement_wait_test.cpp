// Statements that run while the calling thread goes on with its own work,
// and cancelling one: against the private server.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <QString>
#include <string>
#include <thread>

#include "db/connection.h"
#include "db/errors.h"
#include "db/query.h"
#include "table_lock.h"
#include "test_server.h"
#include "thrown.h"

namespace {

const char kWaiting[] = "SELECT COUNT(*) AS v FROM vendas%";

class StatementWait : public ::testing::Test {
protected:
    void SetUp() override { PointAt(connection, database); }

    TestDatabase database;
    TZConnection connection;
    const std::thread::id caller = std::this_thread::get_id();
    int waits = 0;
};

TEST_F(StatementWait, TheCallerWaitsOnItsOwnThreadAndGetsTheRowsAsWithoutWaiting) {
    connection.WhileStatementRuns = [this] {
        EXPECT_EQ(std::this_thread::get_id(), caller);
        ++waits;
        return true;
    };
    TZQuery query(&connection);
    query.SQL().Add(QStringLiteral("SELECT SLEEP(0.3) AS s, 'ação' AS v"));
    query.Open();
    EXPECT_GE(waits, 3);  // the server took 0.3 s, the calls come every 20 ms or so
    EXPECT_EQ(query.FieldByName(QStringLiteral("v")).AsString(), QStringLiteral("ação"));
    EXPECT_EQ(query.RecordCount(), 1);
    EXPECT_TRUE(connection.Connected());
}

TEST_F(StatementWait, AServerErrorIsTheSameErrorAsWithoutWaiting) {
    TZQuery query(&connection);
    query.SQL().Add(QStringLiteral("SELECT v FROM nao_existe"));
    const EZSQLException blocking = Thrown<EZSQLException>([&] { query.Open(); });
    connection.WhileStatementRuns = [] { return true; };
    const EZSQLException waiting = Thrown<EZSQLException>([&] { query.Open(); });
    EXPECT_EQ(waiting.ErrorCode(), 1146);
    EXPECT_EQ(waiting.Message(), blocking.Message());
    EXPECT_TRUE(connection.Connected());
}

// Another client holds the table, so the statement waits on the server until
// it is stopped (or the lock lets go by itself, failing the test).
TEST_F(StatementWait, CancellingStopsTheServersWorkAndClosesTheSession) {
    connection.Connect();
    const QString sessionId = FirstValue(connection, QStringLiteral("SELECT CONNECTION_ID() AS v"));
    TableLock lock(database, "vendas");
    // Cancelled once the server is seen running the statement.
    connection.WhileStatementRuns = [this] {
        ++waits;
        return database.RunningStatements(kWaiting) == 0;
    };
    TZQuery query(&connection);
    query.SQL().Add(QStringLiteral("SELECT COUNT(*) AS v FROM vendas"));
    Thrown<EZStatementCancelled>([&] { query.Open(); });

    EXPECT_GE(waits, 1);
    EXPECT_FALSE(query.Active());
    EXPECT_FALSE(connection.Connected());
    EXPECT_EQ(database.RunningStatementsOnceSettled(kWaiting), 0);  // the lock is still held
    EXPECT_FALSE(database.HoldsSessionOnceSettled(sessionId.toStdString()));
    lock.Release();

    // The next statement runs on a fresh session.
    connection.WhileStatementRuns = nullptr;
    EXPECT_EQ(FirstValue(connection, QStringLiteral("SELECT COUNT(*) AS v FROM vendas")),
              QStringLiteral("0"));
    EXPECT_NE(FirstValue(connection, QStringLiteral("SELECT CONNECTION_ID() AS v")), sessionId);
}

TEST_F(StatementWait, AnErrorOfTheWaitCancelsTheStatementAndIsTheOneRaised) {
    TableLock lock(database, "vendas");
    connection.WhileStatementRuns = [this]() -> bool {
        if (database.RunningStatements(kWaiting) == 0) return true;
        throw EZDatabaseError("the window went away");
    };
    TZQuery query(&connection);
    query.SQL().Add(QStringLiteral("SELECT COUNT(*) AS v FROM vendas"));
    EXPECT_EQ(Thrown<EZDatabaseError>([&] { query.Open(); }).Message(), "the window went away");
    EXPECT_EQ(database.RunningStatementsOnceSettled(kWaiting), 0);
    EXPECT_FALSE(connection.Connected());
}

// Should the second session fail (here its first statement, through the
// fault library), the wait still ends: the session's socket is closed under
// the statement, and the statement counts as cancelled.
TEST_F(StatementWait, WhenTheServerCannotBeToldTheWaitStillEnds) {
    connection.LibraryLocation = QStringLiteral(QE_CLIENT_FAULT_LIBRARY);
    connection.Connect();
    void *library = dlopen(QE_CLIENT_FAULT_LIBRARY, RTLD_NOW | RTLD_NOLOAD);
    ASSERT_NE(library, nullptr);
    const auto failNextQuery =
        reinterpret_cast<void (*)(unsigned, const char *)>(dlsym(library, "qe_fail_next_query_with"));
    ASSERT_NE(failNextQuery, nullptr);

    TableLock lock(database, "vendas");
    connection.WhileStatementRuns = [&] {
        if (database.RunningStatements(kWaiting) == 0) return true;
        failNextQuery(1227, "Access denied; you need the PROCESS privilege");
        return false;
    };
    TZQuery query(&connection);
    query.SQL().Add(QStringLiteral("SELECT COUNT(*) AS v FROM vendas"));
    Thrown<EZStatementCancelled>([&] { query.Open(); });  // before the lock lets go by itself
    EXPECT_FALSE(connection.Connected());
    lock.Release();
    connection.WhileStatementRuns = nullptr;
    EXPECT_EQ(FirstValue(connection, QStringLiteral("SELECT COUNT(*) AS v FROM vendas")),
              QStringLiteral("0"));
}

}  // namespace
