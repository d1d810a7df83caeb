// A connection before any session: its settings at creation, and loading
// the client library, which needs no server.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "config-quebra-encerrante-tests.h"
#include "db/connection.h"
#include "db/errors.h"
#include "default_password.h"
#include "load_messages.h"
#include "thrown.h"

namespace {

// Every value applied below differs from the default checked first, for example port 3310 against
// 3306, so a field that ApplyTo skipped would fail its check. Applying settings must not open a
// session either.
TEST(ConnectionSettings, ANewConnectionHoldsTheDefaultsAndTheyReachItThroughApplyTo) {
    TZConnection connection;
    EXPECT_EQ(connection.HostName, "localhost");
    EXPECT_EQ(connection.Port, 3306);
    EXPECT_EQ(connection.Database, "zaroviru3");
    EXPECT_EQ(connection.User, "root");
    EXPECT_EQ(connection.Password.toUtf8(), ExpectedDefaultPassword());
    EXPECT_FALSE(connection.Connected());
    EXPECT_TRUE(connection.AutoCommit());
    EXPECT_EQ(connection.TransactionLevel(), 0);

    // The values are matched by position: host, database, port, user, password. Swapping two
    // neighbouring strings would still compile, and only the checks below would notice.
    const ConnectionSettings settings{QStringLiteral("db.posto"),
                                      QStringLiteral("velq_posto"),
                                      3310,
                                      QStringLiteral("caixa"),
                                      QStringLiteral("s3nh@"),
                                      false,
                                      {}};
    settings.ApplyTo(connection);
    EXPECT_EQ(connection.HostName, "db.posto");
    EXPECT_EQ(connection.Database, "velq_posto");
    EXPECT_EQ(connection.Port, 3310);
    EXPECT_EQ(connection.User, "caixa");
    EXPECT_EQ(connection.Password, "s3nh@");
    EXPECT_FALSE(connection.Connected());
}

// The probe library reports the directory it was loaded in through an environment variable, which
// can be read here because the load happens in this process.
TEST(LibraryLoad, LoadsInTheLibrarysFolderAndRestoresTheCurrentDirectory) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath("libmysql55.so");
    ASSERT_TRUE(QFile::copy(QStringLiteral(QE_CWD_PROBE_LIBRARY), path));
    const QString directoryBefore = QDir::currentPath();

    TZConnection connection;
    connection.LibraryLocation = path;
    // The probe is not a usable client library, so Connect has to throw, but by then it has been
    // loaded and has left its report.
    EXPECT_THROW(connection.Connect(), Exception);
    // Both sides are made canonical because the temporary folder may be reached through a symbolic
    // link, which would give one directory two spellings.
    EXPECT_EQ(QDir(QString::fromLocal8Bit(qgetenv("QE_PROBE_LOAD_DIRECTORY"))).canonicalPath(),
              QDir(folder.path()).canonicalPath());
    EXPECT_EQ(QDir::currentPath(), directoryBefore);
}

TEST(LibraryLoad, RelativeLocationIsNamedByItsFullPath) {
    TZConnection connection;
    connection.LibraryLocation = "no-such-folder/libmysql55.so";
    const Exception error = Thrown<Exception>([&] { connection.Connect(); });
    // The full path is worked out after the failed Connect, so it matches only if the current
    // directory is the same as before the call.
    EXPECT_EQ(error.Message(),
              NotFoundMessage(QDir::current().absoluteFilePath("no-such-folder/libmysql55.so")));
}

}  // namespace
