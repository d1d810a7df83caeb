// Opening and closing sessions against the private server, and every way
// opening one can fail.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>

#include "db/connection.h"
#include "db/errors.h"
#include "db/query.h"
#include "free_port.h"
#include "load_messages.h"
#include "test_server.h"
#include "thrown.h"

namespace {

// Each setting is read back from the server with a statement on the open session, so the test sees
// what took effect and not merely what the client asked for.
TEST(Session, RunsCompressedAtReadCommittedInTheLibrarysCharacterSet) {
    TestDatabase database;
    TZConnection connection;
    PointAt(connection, database);
    connection.Connect();
    EXPECT_EQ(connection.ClientCharacterSet(), "utf8mb4");
    {
        // The variable is tx_isolation up to MariaDB 11.0 and MySQL 5.7,
        // transaction_isolation from MySQL 8.0 (MariaDB 11.1 has both).
        TZQuery isolation(&connection);
        isolation.SQL().Add(
            "SHOW SESSION VARIABLES WHERE Variable_name IN ('tx_isolation', 'transaction_isolation')");
        isolation.Open();
        // The loop accepts one row or two, depending on which of the variable names the server
        // has. The count is needed because an empty result would skip the loop and pass without
        // checking anything.
        int read = 0;
        for (; !isolation.Eof(); isolation.Next(), ++read)
            EXPECT_EQ(isolation.FieldByName("Value").AsString(), "READ-COMMITTED");
        EXPECT_GE(read, 1);
    }
    // Asks the server for its side of the character set, where ClientCharacterSet() above asked
    // the connection object. The two must agree, or text would be encoded one way and read
    // another.
    EXPECT_EQ(FirstValue(connection, "SELECT @@character_set_client AS v"), "utf8mb4");
    EXPECT_EQ(FirstValue(connection, "SELECT DATABASE() AS v"), QString::fromStdString(database.Name()));

    TZQuery status(&connection);
    status.SQL().Add("SHOW SESSION STATUS LIKE 'Compression'");
    status.Open();
    EXPECT_EQ(status.FieldByName("Value").AsString(), "ON");
}

// The server gives each session its own connection id, so the id shows whether a call kept the
// session or opened another: equal after the second Connect, different once the session was closed
// and reopened. Disconnect is also called before any session exists and again after the session is
// closed, and must do nothing both times.
TEST(Session, ConnectAndDisconnectTwiceDoNothingMore) {
    TestDatabase database;
    TZConnection connection;
    PointAt(connection, database);
    connection.Disconnect();
    connection.Connect();
    const QString id = FirstValue(connection, "SELECT CONNECTION_ID() AS v");
    connection.Connect();
    EXPECT_EQ(FirstValue(connection, "SELECT CONNECTION_ID() AS v"), id);
    connection.Disconnect();
    connection.Disconnect();
    EXPECT_FALSE(connection.Connected());
    // A query on the closed connection opens a fresh session.
    EXPECT_NE(FirstValue(connection, "SELECT CONNECTION_ID() AS v"), id);
    EXPECT_TRUE(connection.Connected());
}

struct ConnectFailureCase {
    const char *name;
    // Runs after PointAt has made the settings good and breaks just one of them, so the error can
    // only come from that setting.
    std::function<void(TZConnection &)> spoil;
    int errorCode;
    // Compared as a prefix, so a case can stop before text that depends on the machine, such as
    // the client host the server puts after 'root'@.
    std::string messageStart;
};

class ConnectFailure : public testing::TestWithParam<ConnectFailureCase> {};

// One connection object goes through the failure and the recovery, so anything a failed Connect
// left behind would show up in the second Connect.
TEST_P(ConnectFailure, RaisesTheSqlErrorAndStaysDisconnected) {
    const ConnectFailureCase &c = GetParam();
    TestDatabase database(false);
    TZConnection connection;
    PointAt(connection, database);
    c.spoil(connection);
    // Copied after spoil has run, so the checks below expect the spoiled values: in
    // UnknownDatabase, Database must still be qe_no_such_database. A failed Connect must neither
    // clear nor correct the settings.
    const QString password = connection.Password, databaseName = connection.Database;
    const int port = connection.Port;
    const EZSQLException error = Thrown<EZSQLException>([&] { connection.Connect(); });
    EXPECT_EQ(error.ErrorCode(), c.errorCode);
    // substr stops at the end of a shorter message, so a truncated message fails the comparison
    // instead of throwing.
    EXPECT_EQ(error.Message().substr(0, c.messageStart.size()), c.messageStart) << error.Message();
    // Trimming must change nothing, which means the message has no blank or line break at either
    // end.
    EXPECT_EQ(error.Message(), QString::fromStdString(error.Message()).trimmed().toStdString());
    EXPECT_FALSE(connection.Connected());
    EXPECT_EQ(connection.Password, password);
    EXPECT_EQ(connection.Database, databaseName);
    EXPECT_EQ(connection.Port, port);

    // Set right, the next Connect succeeds.
    PointAt(connection, database);
    connection.Connect();
    EXPECT_TRUE(connection.Connected());
}

// 1045 and 1049 are refusals sent by a server that was reached, while 2002 comes from the client
// library when nobody answers. The closed port is picked when spoil runs, not when the cases are
// registered, which leaves less time for another process to take it.
INSTANTIATE_TEST_SUITE_P(
    Logins, ConnectFailure,
    testing::Values(
        ConnectFailureCase{"WrongPassword", [](TZConnection &c) { c.Password = "not-the-password"; }, 1045,
                           "SQL Error: Access denied for user 'root'@"},
        ConnectFailureCase{"UnknownDatabase", [](TZConnection &c) { c.Database = "qe_no_such_database"; },
                           1049, "SQL Error: Unknown database 'qe_no_such_database'"},
        ConnectFailureCase{"NothingListening", [](TZConnection &c) { c.Port = ClosedLoopbackPort(); }, 2002,
                           "SQL Error: Can't connect to server on '127.0.0.1'"}),
    [](const testing::TestParamInfo<ConnectFailureCase> &info) { return std::string(info.param.name); });

struct LoadFailureCase {
    const char *name;
    // Puts something at path (or nothing) and returns the expected message.
    std::function<std::string(const QString &path)> prepare;
};

class LibraryLoadFailure : public testing::TestWithParam<LoadFailureCase> {};

// The expected text comes from prepare, which must run before Connect because it also puts the
// file in place. Every case gets a temporary folder of its own, so no file is left over from
// another case.
TEST_P(LibraryLoadFailure, RaisesItsMessageAndTheNextConnectTriesAgain) {
    TestDatabase database(false);
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath("libmysql55.so");
    const std::string expected = GetParam().prepare(path);
    const QString directoryBefore = QDir::currentPath();

    TZConnection connection;
    PointAt(connection, database);
    connection.LibraryLocation = path;
    const Exception error = Thrown<Exception, EZDatabaseError>([&] { connection.Connect(); });
    EXPECT_EQ(error.Message(), expected);
    EXPECT_FALSE(connection.Connected());
    // The current directory belongs to the whole process, so a failed load that left it changed
    // would affect the tests that follow.
    EXPECT_EQ(QDir::currentPath(), directoryBefore);

    PointAt(connection, database);
    connection.Connect();
    EXPECT_TRUE(connection.Connected());
}

INSTANTIATE_TEST_SUITE_P(Files, LibraryLoadFailure,
                         testing::Values(LoadFailureCase{"Missing", NotFoundMessage},
                                         LoadFailureCase{"NotALibrary",
                                                         [](const QString &path) {
                                                             QFile file(path);
                                                             file.open(QIODevice::WriteOnly);
                                                             file.write("this is no shared library\n");
                                                             return NotLoadableMessage(path);
                                                         }},
                                         LoadFailureCase{"LibraryWithoutTheClientCalls",
                                                         [](const QString &path) {
                                                             // A real shared library under the client's file
                                                             // name: here the file can be loaded but lacks the
                                                             // client's entry points, and the message must be the
                                                             // same as for a file that is no library.
                                                             QFile::copy(QStringLiteral(QE_CWD_PROBE_LIBRARY),
                                                                         path);
                                                             return NotLoadableMessage(path);
                                                         }}),
                         [](const testing::TestParamInfo<LoadFailureCase> &info) {
                             return std::string(info.param.name);
                         });

}  // namespace
