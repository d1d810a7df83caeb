#include "app/connection_boxes.h"

#include <string_view>

#include "calc/decimal_integer.h"
#include "calc/exception.h"

namespace {

// The client library takes the port as 16 bits: a larger number would wrap
// around to another port, and a negative one is taken as a host lookup.
constexpr int kLowestPort = 1;
constexpr int kHighestPort = 65535;

}  // namespace

int ReadPortBox(const QString &text) {
    if (text.isEmpty()) return kDefaultPort;
    const QStringView view(text);
    const auto number =
        ReadDecimalInt32(std::u16string_view(view.utf16(), static_cast<std::size_t>(view.size())));
    if (!number || *number < kLowestPort || *number > kHighestPort)
        throw Exception(QStringLiteral("Port: %1 não é uma porta válida; use um número de %2 a %3")
                            .arg(text)
                            .arg(kLowestPort)
                            .arg(kHighestPort)
                            .toStdString());
    return *number;
}

ConnectionSettings ReadConnectionBoxes(const QString &hostName, const QString &database, const QString &port,
                                       const QString &user, const QString &password) {
    // The window asks for no TLS condition: TLS is used whenever offered.
    return {hostName, database, ReadPortBox(port), user, password, false, {}};
}
