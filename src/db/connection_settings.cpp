#include "db/connection_settings.h"

#include "calc/decimal_integer.h"
#include "calc/exception.h"

namespace {

constexpr int kLowestPort = 1;
constexpr int kHighestPort = 65535;

// The client library takes the port as 16 bits: a larger number would wrap
// around to another port, and a negative one is taken as a host lookup.
int PortFromBox(const QString &text) {
    const QStringView view(text);
    const auto number =
        ReadDecimalInt32(std::u16string_view(view.utf16(), static_cast<std::size_t>(view.size())));
    if (!number) return kDefaultPort;
    if (*number < kLowestPort || *number > kHighestPort)
        throw Exception(QStringLiteral("Port: %1 não é uma porta válida; use um número de %2 a %3")
                            .arg(*number)
                            .arg(kLowestPort)
                            .arg(kHighestPort)
                            .toStdString());
    return *number;
}

}  // namespace

ConnectionSettings ConnectionSettings::FromBoxes(const QString &hostName, const QString &database,
                                                 const QString &port, const QString &user,
                                                 const QString &password) {
    return {hostName, database, PortFromBox(port), user, password};
}

void ConnectionSettings::ApplyTo(TZConnection &connection) const {
    connection.HostName = hostName;
    connection.Database = database;
    connection.Catalog = database;
    connection.Port = port;
    connection.User = user;
    connection.Password = password;
}
