/*
 * Turns parameter values into the literal text that goes into an SQL statement. ParamLiteral picks
 * the writer by the parameter's kind; dates and times come out in quotes, numbers without. An
 * amount is handled purely as decimal digits taken from its raw integer, so no floating-point step
 * can disturb it: the digits are padded, rounded, split before the last four and stripped of
 * needless zeros.
 */
#include "db/internal/param_literal.h"

#include "calc/significant_digits.h"

namespace {

constexpr int kDecimals = 4;  // Currency's fixed places

// Rounds a string of decimal digits (no sign) to `keep` leading digits, half
// away from zero; digits dropped become zeros. May grow by one digit ("999" -> "1000").
QString RoundDigits(QString digits, qsizetype keep) {
    if (digits.size() <= keep) return digits;
    const bool up = digits.at(keep) >= u'5';
    for (qsizetype i = keep; i < digits.size(); ++i) digits[i] = u'0';
    if (!up) return digits;
    // Carries the increment leftwards over nines: "12996" kept to 4 digits turns both nines into
    // zeros and the 2 into 3, giving "13000".
    qsizetype i = keep - 1;
    for (; i >= 0 && digits.at(i) == u'9'; --i) digits[i] = u'0';
    if (i < 0) return QLatin1Char('1') + digits;
    digits[i] = QChar(digits.at(i).unicode() + 1);
    return digits;
}

}  // namespace

QString CurrencyLiteral(Currency value) {
    const std::int64_t raw = value.Raw();
    // The magnitude as digits; unsigned so that the most negative raw works.
    const std::uint64_t magnitude =
        raw < 0 ? 0 - static_cast<std::uint64_t>(raw) : static_cast<std::uint64_t>(raw);
    // At least five digits leave one in front of the decimals: raw 500 becomes "00500", is split
    // into "0" and "0500" and ends as 0.05.
    QString digits = QString::number(magnitude).rightJustified(kDecimals + 1, u'0');

    // Significant digits start at the first non-zero one.
    qsizetype firstSignificant = 0;
    while (firstSignificant < digits.size() && digits.at(firstSignificant) == u'0') ++firstSignificant;
    if (firstSignificant == digits.size()) return QStringLiteral("0");
    digits = RoundDigits(digits, firstSignificant + kAmountSignificantDigits);
    // Counted after rounding, which can add a digit in front; the last four digits are still the
    // decimals.
    const qsizetype integerDigits = digits.size() - kDecimals;

    QString integerPart = digits.left(integerDigits);
    QString fraction = digits.mid(integerDigits);
    while (integerPart.size() > 1 && integerPart.front() == u'0') integerPart.remove(0, 1);
    while (!fraction.isEmpty() && fraction.back() == u'0') fraction.chop(1);

    QString text = raw < 0 ? QStringLiteral("-") : QString();
    text += integerPart;
    if (!fraction.isEmpty()) text += u'.' + fraction;
    return text;
}

QString DateLiteral(TDateTime value) {
    return u'\'' + DateOf(value).toString(QStringLiteral("yyyy-MM-dd")) + u'\'';
}

QString TimeLiteral(TDateTime value) {
    return u'\'' + TimeOf(value).toString(QStringLiteral("HH:mm:ss")) + u'\'';
}

QString ParamLiteral(const TZParam &param) {
    switch (param.ValueKind()) {
        case TZParam::Kind::Integer:
        case TZParam::Kind::LargeInt:
            return QString::number(param.IntegerValue());
        case TZParam::Kind::Currency:
            return CurrencyLiteral(param.CurrencyValue());
        case TZParam::Kind::Date:
            return DateLiteral(param.DateTimeValue());
        case TZParam::Kind::Time:
            return TimeLiteral(param.DateTimeValue());
        case TZParam::Kind::Null:
        case TZParam::Kind::String:
            break;
    }
    return QStringLiteral("NULL");
}
