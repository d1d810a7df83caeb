#pragma once

#include <QString>

// What stands between "R$" and the amount under the system's Brazilian
// settings: CLDR's no-break space on Linux; Windows' regional settings
// (currency format "$ n") put a plain space there.
inline QString SystemCurrencySpace() {
#ifdef _WIN32
    return QStringLiteral(" ");
#else
    return QString(QChar(0x00A0));
#endif
}
