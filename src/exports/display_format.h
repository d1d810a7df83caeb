#pragma once

#include <QLocale>
#include <QString>

// The grid shows amounts the way the station's books print them: the double
// is taken at 15 significant digits, then rounded to the places shown with a
// tie going away from zero. The stored value never changes.
double DisplayRound(double value, int places);

// "###,###,##0.00" and the like: grouped thousands, exactly `places` decimals.
QString FormatGrouped(double value, int places, const QLocale &locale);

// "0.000" and the like: no thousands separator, exactly `places` decimals.
QString FormatPlain(double value, int places, const QLocale &locale);

// Number of decimals the locale gives a currency amount (2 for the real).
int CurrencyDecimals(const QLocale &locale);

// The locale's currency amount: symbol, separators, decimals and negative form.
QString FormatCurrencyAmount(double value, const QLocale &locale);
