/*
 * Turns one station's keys into connection settings, throwing at the first one it cannot accept.
 * StationLogin checks the key names first, then fills the settings through the helpers, which look
 * values up in the station entry. In those lookups a null value means an absent key, while an
 * empty one also covers a key that has to say something.
 */
#include "batch/station_login.h"

#include <QDir>
#include <QStringList>
#include <string_view>

#include "batch/station_list.h"
#include "batch/station_password.h"
#include "calc/decimal_integer.h"
#include "calc/exception.h"

namespace {

const QString kHost = QStringLiteral("host");
const QString kPort = QStringLiteral("porta");
const QString kDatabase = QStringLiteral("banco");
const QString kUser = QStringLiteral("usuario");
const QString kPasswordVariable = QStringLiteral("senha_env");
const QString kPasswordFile = QStringLiteral("senha_arquivo");
const QString kTls = QStringLiteral("tls");
const QString kTlsCa = QStringLiteral("tls_ca");

[[noreturn]] void Refuse(const QString &why) {
    throw Exception(why.toStdString());
}

// A null string is also empty, so one test refuses both an absent key and a blank one.
QString Required(const StationEntry &station, const QString &key) {
    const QString value = station.Value(key);
    if (value.isEmpty()) Refuse(QStringLiteral("falta \"%1\".").arg(key));
    return value;
}

int Port(const StationEntry &station) {
    const QString text = station.Value(kPort);
    if (text.isNull()) return kDefaultPort;
    std::optional<std::int32_t> port;
    // ReadDecimalInt32 accepts a sign, so "+3306" is kept from it here; port then stays unset and
    // is refused below.
    if (!text.startsWith(u'+') && !text.startsWith(u'-'))
        port = ReadDecimalInt32(
            std::u16string_view(QStringView(text).utf16(), static_cast<std::size_t>(text.size())));
    // The number may fit 32 bits and still be no port: "70000" is read, then refused by the range.
    if (!port || *port < 1 || *port > 65535)
        Refuse(QStringLiteral("porta \"%1\" não é um número de 1 a 65535.").arg(text));
    return *port;
}

QString Password(const StationEntry &station, const QString &listFolder) {
    const QString variable = station.Value(kPasswordVariable);
    const QString file = station.Value(kPasswordFile);
    if (!variable.isNull() && !file.isNull())
        Refuse(QStringLiteral("use senha_env ou senha_arquivo, não os dois."));
    if (!variable.isNull()) return PasswordFromEnvironment(variable);
    if (file.isEmpty())
        Refuse(QStringLiteral("falta a senha: senha_env = VARIAVEL ou senha_arquivo = CAMINHO."));
    // An absolute path comes back unchanged; only a relative one is joined to the list's folder.
    return PasswordFromFile(QDir(listFolder).absoluteFilePath(file));
}

}  // namespace

ConnectionSettings StationLogin(const StationEntry &station, const QString &listFolder) {
    static const QStringList known = {kHost,         kPort, kDatabase, kUser, kPasswordVariable,
                                      kPasswordFile, kTls,  kTlsCa};
    for (const auto &[key, value] : station.keys) {
        // Tested before the general refusal so that "senha" gets the advice on where a password
        // goes. The message names the key, not its value, which may be the password itself.
        if (key.startsWith(QStringLiteral("senha")) && !known.contains(key))
            Refuse(QStringLiteral(
                       "a senha não vai no arquivo de postos (\"%1\"): use senha_env ou senha_arquivo.")
                       .arg(key));
        if (!known.contains(key)) Refuse(QStringLiteral("chave desconhecida \"%1\".").arg(key));
    }
    ConnectionSettings settings;
    settings.hostName = Required(station, kHost);
    settings.port = Port(station);
    settings.database = Required(station, kDatabase);
    settings.user = Required(station, kUser);
    settings.password = Password(station, listFolder);
    const QString tls = station.Value(kTls);
    // The comparison is case-sensitive, so "Exigir" is refused. Past this check, a value that is
    // not null can only be "exigir".
    if (!tls.isNull() && tls != QStringLiteral("exigir"))
        Refuse(QStringLiteral("tls \"%1\": o único valor é \"exigir\".").arg(tls));
    settings.requireTls = !tls.isNull();
    if (const QString ca = station.Value(kTlsCa); !ca.isNull()) {
        if (ca.isEmpty()) Refuse(QStringLiteral("tls_ca vazio."));
        settings.tlsCaFile = QDir(listFolder).absoluteFilePath(ca);
        // A CA file requires TLS even without the tls key. This has to follow the assignment from
        // tls, which would set it back to false.
        settings.requireTls = true;
    }
    return settings;
}
