// The five connection boxes as the window hands them to the connection.
#include <gtest/gtest.h>

#include <optional>

#include "calc/exception.h"
#include "db/connection.h"
#include "db/connection_settings.h"
#include "thrown.h"

namespace {

// Varies only the port. The arguments are host, database, port, user and password, in that order,
// and the last test below relies on these fixed values.
ConnectionSettings WithPort(const QString &port) {
    return ConnectionSettings::FromBoxes(QStringLiteral("db.posto"), QStringLiteral("velq_posto"), port,
                                         QStringLiteral("caixa"), QStringLiteral("s3nh@"));
}

// The whole text must be an integer for it to count. A leading plus is accepted, but a space on
// either side, a decimal point or a stray letter gives 3306. So does 99999999999, which does not
// fit in 32 bits: it is defaulted, not refused.
TEST(ConnectionSettingsFromBoxes, ThePortBoxIsReadAsADecimalIntegerElseTheDefaultPort) {
    struct Case {
        const char *text;
        int port;
    };
    const Case cases[] = {
        {"3307", 3307},   {"+3307", 3307},       {"1", 1},
        {"65535", 65535}, {"abc", 3306},         {"", 3306},
        {"33o6", 3306},   {"3306.5", 3306},      {" 3307", 3306},
        {"3307 ", 3306},  {"99999999999", 3306},
    };
    for (const Case &c : cases) EXPECT_EQ(WithPort(QString::fromUtf8(c.text)).port, c.port) << c.text;
}

// Text that does read as a 32-bit integer is never replaced by the default: out of range, it
// raises. The last two values are the ends of the 32-bit range, so they mark where refusing gives
// way to defaulting.
TEST(ConnectionSettingsFromBoxes, APortNumberOutsideOneTo65535IsRefusedNamingTheBoxAndTheValue) {
    for (const char *text : {"0", "-1", "65536", "99999", "-2147483648", "2147483647"}) {
        const Exception error = Thrown<Exception>([&] { WithPort(QString::fromUtf8(text)); });
        const std::string value = QString::number(QString::fromUtf8(text).toLongLong()).toStdString();
        EXPECT_EQ(error.Message(), "Port: " + value + " não é uma porta válida; use um número de 1 a 65535")
            << text;
    }
}

// ApplyTo only copies the settings and opens no session. The single database box fills both
// Database and Catalog.
TEST(ConnectionSettingsFromBoxes, EveryBoxReachesTheConnectionAndTheCatalogIsTheDatabase) {
    TZConnection connection;
    WithPort(QStringLiteral("3310")).ApplyTo(connection);
    EXPECT_EQ(connection.HostName, "db.posto");
    EXPECT_EQ(connection.Database, "velq_posto");
    EXPECT_EQ(connection.Catalog, "velq_posto");
    EXPECT_EQ(connection.Port, 3310);
    EXPECT_EQ(connection.User, "caixa");
    EXPECT_EQ(connection.Password, "s3nh@");
    EXPECT_FALSE(connection.Connected());
}

}  // namespace
