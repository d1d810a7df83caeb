/*
 * Checks how the text of a station list becomes StationEntry values, which station names may serve
 * as file names, and how an entry becomes the ConnectionSettings of a login. The parser tests feed
 * literal text to ParseStationList; the login tests skip the parser and build their entries with
 * Entry. Passwords come from environment variables, which belong to the whole process, so each
 * login test sets or clears the ones of its own that it relies on before calling StationLogin.
 * Failures are compared by a part of the message.
 */
#include <gtest/gtest.h>
#include <QFile>
#include <QTemporaryDir>

#include "batch/station_list.h"
#include "batch/station_login.h"
#include "batch/station_password.h"
#include "calc/exception.h"
#include "thrown.h"

namespace {

TEST(StationList, KeepsTheFilesOrderAndTrimsKeysAndValues) {
    const auto stations = ParseStationList(
        "\xEF\xBB\xBF# rede\n[posto b]\r\n host = 10.0.0.2 \r\n\n; comentário\n[Posto A]\nbanco=x=y\n",
        "p.ini");
    ASSERT_EQ(stations.size(), 2u);
    EXPECT_EQ(stations[0].name, QStringLiteral("posto b"));
    EXPECT_EQ(stations[0].line, 2);
    EXPECT_EQ(stations[0].Value(QStringLiteral("host")), QStringLiteral("10.0.0.2"));
    // A key that is absent gives a null string, which a caller can tell from a key written with an
    // empty value.
    EXPECT_TRUE(stations[0].Value(QStringLiteral("banco")).isNull());
    EXPECT_EQ(stations[1].name, QStringLiteral("Posto A"));
    // Only the first "=" parts key from value, so "banco=x=y" keeps "x=y".
    EXPECT_EQ(stations[1].Value(QStringLiteral("banco")), QStringLiteral("x=y"));
}

// Each text has one fault, and the message must name both the file and the fault. "[p]" and "[P]"
// clash because names are compared without regard to case; byte 0xFF can't occur in UTF-8; a list
// with comments alone is an error, not an empty result.
TEST(StationList, RefusesTheWholeFileNamingTheLine) {
    struct Case {
        const char *text;
        const char *error;
    } const cases[] = {
        {"host = a\n[p]\n", "linha 1: chave antes do primeiro \"[nome]\"."},
        {"[p]\nhost\n", "linha 2: esperava \"chave = valor\" ou \"[nome]\"."},
        {"[p\n", "linha 1: falta o \"]\""},
        {"[p]\nhost = a\nhost = b\n", "linha 3: a chave \"host\" aparece duas vezes no posto \"p\"."},
        {"[p]\n[P]\n", "linha 2: o posto \"P\" aparece duas vezes."},
        {"[../p]\n", "linha 1: o nome de posto \"../p\" não serve de nome de arquivo"},
        {"# nada\n", "nenhum posto"},
        {"[p]\nhost = \xff\n", "não está em UTF-8"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        const std::string error =
            Thrown<Exception>([&] { ParseStationList(c.text, QStringLiteral("p.ini")); }).Message();
        EXPECT_NE(error.find(std::string("Arquivo de postos \"p.ini\"")), std::string::npos) << error;
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
}

TEST(StationList, ANameBecomesAFileNameOnlyWhenItIsAPlainName) {
    for (const char *good : {"posto-1", "Posto Central", "ç", "a.b", "resumo2"})
        EXPECT_TRUE(IsSafeStationName(QString::fromUtf8(good))) << good;
    // "resumo" is refused in either case, though "resumo2" passes above. The last two names hold
    // U+0085, a control character, and U+202E, which reverses how the text after it is displayed.
    // The literal is split before "b" because "b" is a hex digit and would be read as part of the
    // \x85 escape.
    for (const char *bad :
         {"", ".", "..", ".oculto", "a/b", "a\\b", "../a", "resumo", "RESUMO", "a\tb", "a\x7f",
          "a\xc2\x85"
          "b",
          "a\xe2\x80\xaevsc.exe"})
        EXPECT_FALSE(IsSafeStationName(QString::fromUtf8(bad))) << bad;
    // The limit is 100 characters: 100 pass, 101 don't.
    EXPECT_FALSE(IsSafeStationName(QString(101, u'x')));
    EXPECT_TRUE(IsSafeStationName(QString(100, u'x')));
}

// Appends the keys in the order given, with no trimming and no check for duplicates, so a test can
// hand StationLogin entries that ParseStationList would not produce.
StationEntry Entry(std::initializer_list<std::pair<const char *, const char *>> keys) {
    StationEntry station{QStringLiteral("p"), 1, {}};
    for (const auto &[key, value] : keys)
        station.keys.append({QString::fromUtf8(key), QString::fromUtf8(value)});
    return station;
}

TEST(StationLogin, TakesTheKeysAndThePasswordFromTheEnvironment) {
    // qputenv takes the process's 8-bit text: UTF-8 on Linux, the ANSI code page on Windows.
    qputenv("QE_BATCH_TEST_SENHA", QStringLiteral("s3gr\u00e9\"do").toLocal8Bit());
    const ConnectionSettings settings = StationLogin(Entry({{"host", "10.0.0.9"},
                                                            {"banco", "posto"},
                                                            {"usuario", "auditor"},
                                                            {"senha_env", "QE_BATCH_TEST_SENHA"}}),
                                                     QStringLiteral("/"));
    EXPECT_EQ(settings.hostName, QStringLiteral("10.0.0.9"));
    // The entry has no "porta", so this is the default port.
    EXPECT_EQ(settings.port, 3306);
    EXPECT_EQ(settings.database, QStringLiteral("posto"));
    EXPECT_EQ(settings.user, QStringLiteral("auditor"));
    EXPECT_EQ(settings.password, QStringLiteral("s3gré\"do"));
    EXPECT_FALSE(settings.requireTls);  // TLS used whenever offered, not demanded
    EXPECT_TRUE(settings.tlsCaFile.isEmpty());
}

// TLS demanded, and a CA named relative to the list's folder, which demands
// it too.
TEST(StationLogin, TlsMayBeDemandedAndTheServerVerifiedWithACa) {
    // The value doesn't matter here, but without a password the login would fail before its TLS
    // settings could be seen.
    qputenv("QE_BATCH_TEST_SENHA", "x");
    const auto login = [](std::initializer_list<std::pair<const char *, const char *>> tls) {
        StationEntry station =
            Entry({{"host", "h"}, {"banco", "b"}, {"usuario", "u"}, {"senha_env", "QE_BATCH_TEST_SENHA"}});
        for (const auto &[key, value] : tls)
            station.keys.append({QString::fromUtf8(key), QString::fromUtf8(value)});
        return StationLogin(station, QStringLiteral("/srv/postos"));
    };
    const ConnectionSettings demanded = login({{"tls", "exigir"}});
    EXPECT_TRUE(demanded.requireTls);
    EXPECT_TRUE(demanded.tlsCaFile.isEmpty());
    const ConnectionSettings verified = login({{"tls_ca", "ca/posto.pem"}});
    EXPECT_TRUE(verified.requireTls);
    EXPECT_EQ(verified.tlsCaFile, QStringLiteral("/srv/postos/ca/posto.pem"));
}

// Each case breaks one rule, starting where possible from a base that lacks just the password.
// PATH stands in as a variable that is expected to be set, so that the password isn't what fails.
// Port "0" lies just under the range, and "+3306" is refused for its sign although its number
// would fit. The misspelt "hots" must be reported, not ignored.
TEST(StationLogin, SaysWhatIsMissingOrWrong) {
    // Cleared first, in case the environment running the tests defines it.
    qunsetenv("QE_BATCH_TEST_AUSENTE");
    const auto base = [](std::initializer_list<std::pair<const char *, const char *>> more) {
        StationEntry station = Entry({{"host", "h"}, {"banco", "b"}, {"usuario", "u"}});
        for (const auto &[key, value] : more)
            station.keys.append({QString::fromUtf8(key), QString::fromUtf8(value)});
        return station;
    };
    struct Case {
        StationEntry station;
        const char *error;
    } const cases[] = {
        {Entry({{"banco", "b"}, {"usuario", "u"}, {"senha_env", "PATH"}}), "falta \"host\"."},
        {base({}), "falta a senha"},
        {base({{"senha", "segredo"}}), "a senha não vai no arquivo de postos (\"senha\")"},
        {base({{"senha_env", "PATH"}, {"senha_arquivo", "f"}}), "não os dois"},
        {base({{"senha_env", "QE_BATCH_TEST_AUSENTE"}}),
         "\"QE_BATCH_TEST_AUSENTE\" da senha (senha_env) não está definida"},
        {base({{"senha_env", "PATH"}, {"porta", "0"}}), "porta \"0\" não é um número de 1 a 65535."},
        {base({{"senha_env", "PATH"}, {"porta", "+3306"}}), "porta \"+3306\""},
        {base({{"senha_env", "PATH"}, {"hots", "h"}}), "chave desconhecida \"hots\"."},
        {base({{"senha_env", "PATH"}, {"tls", "sim"}}), "tls \"sim\": o único valor é \"exigir\"."},
        {base({{"senha_env", "PATH"}, {"tls_ca", ""}}), "tls_ca vazio."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.error);
        const std::string error =
            Thrown<Exception>([&] { StationLogin(c.station, QStringLiteral("/")); }).Message();
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
}

}  // namespace
