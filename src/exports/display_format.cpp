/*
 * Rounds amounts on their decimal digits instead of by binary arithmetic, then lets QLocale write
 * them. The three formatters pass the value through DisplayRound with the same number of places
 * they print, so the tie rule is applied before Qt formats the result. Nothing here keeps state.
 */
#include "exports/display_format.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>

#include "calc/significant_digits.h"

int CurrencyDecimals(const QLocale &locale) {
    // Reads the count off a sample: "R$ 1,00" gives 2, while a text with no decimal point right
    // after the 1 gives 0.
    const QString one = locale.toCurrencyString(1.0);
    const QString point = locale.decimalPoint();
    const qsizetype at = one.indexOf(QLatin1Char('1'));
    if (at < 0 || !one.mid(at + 1).startsWith(point)) return 0;
    int decimals = 0;
    for (qsizetype i = at + 1 + point.size(); i < one.size() && one.at(i).isDigit(); ++i) ++decimals;
    return decimals;
}

double DisplayRound(double value, int places) {
    if (!std::isfinite(value) || value == 0.0) return value;

    // d.dddddddddddddde±XX: the 15 significant digits and the exponent.
    char text[48];
    const auto printed = std::to_chars(text, text + sizeof text, std::fabs(value),
                                       std::chars_format::scientific, kAmountSignificantDigits - 1);
    const std::string scientific(text, printed.ptr);
    const auto e = scientific.find('e');
    const std::string digits = scientific.substr(0, 1) + scientific.substr(2, e - 2);
    const int exponent = std::stoi(scientific.substr(e + 1));

    // Digit i has the weight 10^(exponent - i); keep those down to 10^-places.
    const int keep = exponent + places + 1;
    // No printed digit lies beyond the places asked for, so there is nothing to round.
    if (keep >= kAmountSignificantDigits) return value;
    if (keep < 0) return 0.0;

    std::int64_t units = keep == 0 ? 0 : std::stoll(digits.substr(0, keep));
    // 1.005 at 2 places keeps 100, and the next digit, 5, makes it 101, so 1.01, although the
    // double itself lies just below 1.005.
    if (digits[keep] >= '5') ++units;
    if (units == 0) return 0.0;

    // Parsing 101e-2 gives the double nearest to 1.01, with no error from a multiplication.
    const std::string rounded = std::to_string(units) + "e" + std::to_string(-places);
    double magnitude = 0.0;
    std::from_chars(rounded.data(), rounded.data() + rounded.size(), magnitude);
    return value < 0 ? -magnitude : magnitude;
}

QString FormatGrouped(double value, int places, const QLocale &locale) {
    QLocale grouped = locale;
    grouped.setNumberOptions(locale.numberOptions() & ~QLocale::OmitGroupSeparator);
    return grouped.toString(DisplayRound(value, places), 'f', places);
}

QString FormatPlain(double value, int places, const QLocale &locale) {
    QLocale plain = locale;
    plain.setNumberOptions(locale.numberOptions() | QLocale::OmitGroupSeparator);
    return plain.toString(DisplayRound(value, places), 'f', places);
}

QString FormatCurrencyAmount(double value, const QLocale &locale) {
    const int decimals = CurrencyDecimals(locale);
    return locale.toCurrencyString(DisplayRound(value, decimals), QString(), decimals);
}
