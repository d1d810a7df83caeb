// A server that takes connections with TLS only (require_secure_transport)
// and an account created REQUIRE SSL: both are analysed and written to, the
// rows read back; a CA named for the server verifies it, and a certificate
// that does not verify is refused with its own sentence.
#include <gtest/gtest.h>

#include <QString>
#include <cstdlib>

#include "audit/server_error_hint.h"
#include "db/errors.h"
#include "station.h"
#include "thrown.h"

namespace {

using Events = std::vector<std::string>;

// Gives an empty text after a failed expectation when the variable is missing. The ASSERT macros
// cannot be used here, as they return void, so the calling test goes on and is already marked as
// failed.
QString Environment(const char *name) {
    const char *value = std::getenv(name);
    EXPECT_NE(value, nullptr) << name << " is not set: run through tests/support/tls-test-server.sh";
    return value ? QString::fromLocal8Bit(value) : QString();
}

class LostFuelingTls : public LostFuelingStation {
protected:
    // Asks on the station's own connection, since db has a session of its own whose cipher would
    // prove nothing about the command's. The reply's columns are the variable's name and its
    // value, so field 1 is the cipher, empty when the session is not encrypted.
    QString Cipher() {
        TZQuery query(&station.connection);
        query.SQL().Add(QStringLiteral("SHOW SESSION STATUS LIKE 'Ssl_cipher'"));
        query.Open();
        return query.Fields(1).AsString();
    }

    // Settings must be final before this is called, because Analyze connects with them, and Cipher
    // needs the session Analyze opens. That first analysis is called directly and leaves no event;
    // the one "analysis" recorded is the run after the write.
    void WriteGapOfNozzle1() {
        station.Analyze();
        EXPECT_FALSE(Cipher().isEmpty());
        station.SelectGap(1);
        station.Generate(window.Hooks());
        EXPECT_EQ(window.events, (Events{"wait", "reset", "confirm", "wait", "analysis", "reset"}));
        EXPECT_EQ(
            Scalar("SELECT COUNT(*) FROM vendas WHERE tipo = 'ABS' AND idVenda = 100001 AND idBico = 1"),
            "1");
        EXPECT_EQ(Scalar("SELECT COUNT(*) FROM itens_vendas WHERE idItem = 1 AND idVenda = 100001"), "1");
    }
};

TEST_F(LostFuelingTls, AServerThatTakesOnlyTlsIsAnalysedAndWrittenTo) {
    WriteGapOfNozzle1();
}

TEST_F(LostFuelingTls, AnAccountThatRequiresTlsIsAnalysedAndWrittenTo) {
    // An account belongs to the server, not to the test's database, so it is dropped by name at
    // the end.
    db.Exec("CREATE USER 'cifrado'@'127.0.0.1' IDENTIFIED BY 'senha' REQUIRE SSL");
    db.Exec("GRANT SELECT, INSERT, UPDATE, EXECUTE ON `" + db.Name() + "`.* TO 'cifrado'@'127.0.0.1'");
    station.settings.user = QStringLiteral("cifrado");
    station.settings.password = QStringLiteral("senha");
    WriteGapOfNozzle1();
    db.Exec("DROP USER 'cifrado'@'127.0.0.1'");
}

TEST_F(LostFuelingTls, ACaFileVerifiesTheServerAndAnotherCaIsRefused) {
    station.settings.tlsCaFile = Environment("QE_TEST_TLS_CA");
    station.Analyze();
    EXPECT_FALSE(Cipher().isEmpty());
    EXPECT_EQ(station.ListedNozzles(), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));

    // The session verified above is still open when the CA changes. The refusal therefore shows
    // that a new CA file is not met with the old session, and the connection must end up closed.
    station.settings.tlsCaFile = Environment("QE_TEST_TLS_OTHER_CA");
    const EZSQLException error = Thrown<EZSQLException>([&] { station.Analyze(); });
    EXPECT_EQ(error.Kind(), ServerError::TlsFailed) << error.Message();
    EXPECT_FALSE(station.connection.Connected());
    EXPECT_TRUE(ServerErrorHint(error, station.settings)
                    .startsWith(QStringLiteral("A conexão TLS com o servidor em %1 falhou")
                                    .arg(HostPortText(station.settings.hostName, station.settings.port))));
}

}  // namespace
