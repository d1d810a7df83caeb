// A second session on a thread of its own: its result, its errors, and
// stopping it while the server works, against the private server.
#include <gtest/gtest.h>

#include <QString>
#include <chrono>
#include <string>
#include <thread>

#include "db/background_session.h"
#include "db/connection.h"
#include "db/errors.h"
#include "db/query.h"
#include "table_lock.h"
#include "test_server.h"
#include "thrown.h"

namespace {

const char kWaiting[] = "SELECT COUNT(*) AS v FROM vendas%";

class BackgroundSession : public ::testing::Test {
protected:
    void SetUp() override { PointAt(connection, database); }

    TestDatabase database;
    TZConnection connection;
};

TEST_F(BackgroundSession, WorksOnItsOwnSessionAndThreadWithTheSameLogin) {
    connection.Connect();
    const QString mine = FirstValue(connection, QStringLiteral("SELECT CONNECTION_ID() AS v"));
    QString theirs, user;
    std::thread::id worker;
    TZBackgroundSession session(connection, [&](TZConnection &second) {
        worker = std::this_thread::get_id();
        theirs = FirstValue(second, QStringLiteral("SELECT CONNECTION_ID() AS v"));
        user = FirstValue(second, QStringLiteral("SELECT CURRENT_USER() AS v"));
    });
    int waits = 0;
    session.Wait([&] { return ++waits > 0; });
    EXPECT_NE(worker, std::this_thread::get_id());
    EXPECT_NE(theirs, mine);
    EXPECT_EQ(user, FirstValue(connection, QStringLiteral("SELECT CURRENT_USER() AS v")));
    // Its session is closed when the work ends (the server may take a moment to tidy it up).
    EXPECT_FALSE(database.HoldsSessionOnceSettled(theirs.toStdString()));
}

TEST_F(BackgroundSession, TheWorksErrorIsRaisedByTheWait) {
    TZBackgroundSession session(connection, [](TZConnection &second) {
        FirstValue(second, QStringLiteral("SELECT v FROM nao_existe"));
    });
    EXPECT_EQ(Thrown<EZSQLException>([&] { session.Wait(nullptr); }).ErrorCode(), 1146);
}

TEST_F(BackgroundSession, ALoginTheServerRefusesIsRaisedByTheWait) {
    connection.Password = QStringLiteral("not the password");
    TZBackgroundSession session(connection, [](TZConnection &) { FAIL() << "the work ran"; });
    EXPECT_EQ(Thrown<EZSQLException>([&] { session.Wait(nullptr); }).ErrorCode(), 1045);
}

// Another client holds the table: the second session's statement waits on the
// server until it is stopped.
TEST_F(BackgroundSession, GivingUpTheWaitStopsTheServersWork) {
    TableLock lock(database, "vendas");
    bool ended = false;
    TZBackgroundSession session(connection, [&](TZConnection &second) {
        FirstValue(second, QStringLiteral("SELECT COUNT(*) AS v FROM vendas"));
        ended = true;
    });
    Thrown<EZStatementCancelled>(
        [&] { session.Wait([&] { return database.RunningStatements(kWaiting) == 0; }); });
    EXPECT_FALSE(ended);
    EXPECT_EQ(database.RunningStatementsOnceSettled(kWaiting), 0);  // the lock is still held
}

TEST_F(BackgroundSession, GoingOutOfScopeStopsTheServersWork) {
    TableLock lock(database, "vendas");
    {
        const TZBackgroundSession session(connection, [](TZConnection &second) {
            FirstValue(second, QStringLiteral("SELECT COUNT(*) AS v FROM vendas"));
        });
        while (database.RunningStatements(kWaiting) == 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(database.RunningStatementsOnceSettled(kWaiting), 0);
}

}  // namespace
