// Host "localhost" reaches the server on the port typed, never another one
// behind the machine's socket. Run with two private servers, the machine's
// socket (MYSQL_UNIX_PORT) leading to the first.
#include <gtest/gtest.h>

#include <QString>

#include "db/connection.h"
#include "db/errors.h"
#include "db/query.h"
#include "test_server.h"
#include "thrown.h"

namespace {

class LocalhostPort : public ::testing::Test {
protected:
    // A connection to "localhost" on the given server's port, as the boxes
    // would say it.
    void PointAtLocalhost(const TestServer &server, const TestDatabase &database, const QString &user,
                          const QString &password) {
        connection_.LibraryLocation = QStringLiteral(QE_CLIENT_LIBRARY_PATH);
        connection_.HostName = QStringLiteral("localhost");
        connection_.Port = server.port;
        connection_.Database = QString::fromStdString(database.Name());
        connection_.User = user;
        connection_.Password = password;
    }

    // A login the servers take only through their local socket.
    void CreateSocketOnlyUser(TestDatabase &database) {
        database.Exec("CREATE USER 'pelo_socket'@'localhost' IDENTIFIED BY 'senha'");
        database.Exec("GRANT SELECT ON `" + database.Name() + "`.* TO 'pelo_socket'@'localhost'");
    }

    const TestServer &first_ = TestServer::Get();
    const TestServer &second_ = TestServer::Second();
    TZConnection connection_;
};

TEST_F(LocalhostPort, TheSecondServersPortReachesTheSecondServer) {
    TestDatabase database(second_);
    PointAtLocalhost(second_, database, QString::fromStdString(second_.user),
                     QString::fromStdString(second_.password));
    EXPECT_EQ(FirstValue(connection_, QStringLiteral("SELECT @@port AS v")), QString::number(second_.port));
}

// A login the server takes only over its socket goes through the socket when
// that server is the one on the port typed...
TEST_F(LocalhostPort, TheSocketIsTakenOnlyForTheServerOnThePortTyped) {
    TestDatabase database(first_);
    CreateSocketOnlyUser(database);
    PointAtLocalhost(first_, database, QStringLiteral("pelo_socket"), QStringLiteral("senha"));
    EXPECT_EQ(FirstValue(connection_, QStringLiteral("SELECT @@port AS v")), QString::number(first_.port));
    EXPECT_EQ(FirstValue(connection_, QStringLiteral("SELECT HOST AS v FROM information_schema.PROCESSLIST "
                                                     "WHERE ID = CONNECTION_ID()")),
              QStringLiteral("localhost"));
    database.Exec("DROP USER 'pelo_socket'@'localhost'");
}

// ... and never when the port typed is another server's: that server's
// refusal stands, and nothing runs on the one behind the socket.
TEST_F(LocalhostPort, TheSocketOfAnotherServerIsNeverTaken) {
    TestDatabase onFirst(first_);
    CreateSocketOnlyUser(onFirst);
    TestDatabase onSecond(second_);
    PointAtLocalhost(second_, onSecond, QStringLiteral("pelo_socket"), QStringLiteral("senha"));
    const EZSQLException error = Thrown<EZSQLException>([&] { connection_.Connect(); });
    EXPECT_EQ(error.Kind(), ServerError::AccessDenied) << error.Message();
    EXPECT_FALSE(connection_.Connected());
    onFirst.Exec("DROP USER 'pelo_socket'@'localhost'");
}

}  // namespace
