#include "db/internal/cell_parser.h"

#include <mysql.h>
#include <QDate>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <utility>

#include "db/date_time.h"

namespace {

constexpr unsigned kBinaryCharset = 63;

// Digits of a decimal without places that always fit 32 bits.
constexpr unsigned long kDigitsFitting32Bits = 9;

template <typename T>
bool ParseNumber(const char *begin, const char *end, T &value) {
    const auto [ptr, ec] = std::from_chars(begin, end, value);
    return ec == std::errc() && ptr == end;
}

// A run of at most maxDigits digits at p; false when there is none.
bool TakeNumber(const char *&p, const char *end, int &value, int maxDigits = 9) {
    value = 0;
    int count = 0;
    while (p < end && *p >= '0' && *p <= '9' && count < maxDigits) {
        value = value * 10 + (*p++ - '0');
        ++count;
    }
    return count > 0;
}

// "YYYY-MM-DD": an invalid date (the zero date too) gives an invalid QDate.
QDate ParseDate(const char *&p, const char *end) {
    int y = 0, m = 0, d = 0;
    if (!TakeNumber(p, end, y) || p == end || *p++ != '-' || !TakeNumber(p, end, m) || p == end ||
        *p++ != '-' || !TakeNumber(p, end, d))
        return {};
    return QDate(y, m, d);
}

// The largest hour of a TIME value (838:59:59.999999) and of a time of day.
constexpr int kMaxTimeHours = 838;
constexpr int kMaxDayHours = 23;

// "[-]HHH:MM:SS[.ffffff]" as signed milliseconds, rounded to the nearest one.
// False when the text is no such time or lies outside the range the server
// keeps (hours up to maxHours, minutes and seconds up to 59).
bool ParseTime(const char *&p, const char *end, int maxHours, std::int64_t &msecs) {
    const bool negative = p < end && *p == '-';
    if (negative) ++p;
    int h = 0, m = 0, s = 0;
    if (!TakeNumber(p, end, h) || p == end || *p++ != ':' || !TakeNumber(p, end, m) || p == end ||
        *p++ != ':' || !TakeNumber(p, end, s))
        return false;
    if (h > maxHours || m > 59 || s > 59) return false;
    std::int64_t micros = 0;
    if (p < end && *p == '.') {
        ++p;
        int scale = 100000;
        for (; p < end && *p >= '0' && *p <= '9'; ++p, scale /= 10) micros += (*p - '0') * scale;
    }
    msecs = ((std::int64_t{h} * 60 + m) * 60 + s) * 1000 + (micros + 500) / 1000;
    if (negative) msecs = -msecs;
    return p == end;
}

ResultCell Text(QString text) {
    ResultCell cell;
    cell.held = ResultCell::Held::Text;
    cell.text = std::move(text);
    return cell;
}

// A value that is no value of its column's kind is held as the server's
// text: reading it as a number or a time raises the field's conversion error.
ResultCell Unconverted(const char *bytes, std::size_t size) {
    return Text(QString::fromLatin1(bytes, static_cast<qsizetype>(size)));
}

ResultCell Number(double value, QString text) {
    ResultCell cell = Text(std::move(text));
    cell.held = ResultCell::Held::Number;
    cell.number = value;
    return cell;
}

ResultCell DateTime(TDateTime value, QString text) {
    ResultCell cell = Text(std::move(text));
    if (value == 0) return ResultCell{};  // day 0 reads as NULL
    cell.held = ResultCell::Held::DateTime;
    cell.number = value;
    return cell;
}

ResultCell ParseInteger(const char *begin, const char *end, QString text) {
    std::int64_t value = 0;
    if (ParseNumber(begin, end, value)) {
        ResultCell cell = Text(std::move(text));
        cell.held = ResultCell::Held::Integer;
        cell.integer = value;
        return cell;
    }
    // Beyond 64 bits (BIGINT UNSIGNED above 2^63-1): held as the nearest double.
    double number = 0;
    ParseNumber(begin, end, number);
    return Number(number, std::move(text));
}

}  // namespace

QString CellText(const ResultCell &cell) {
    if (cell.held == ResultCell::Held::Null) return {};
    if (cell.held == ResultCell::Held::Text) return cell.text;
    return QString::fromLatin1(cell.bytes, static_cast<qsizetype>(cell.size));
}

ColumnKind ColumnKindOf(int fieldType, unsigned flags, unsigned decimals, unsigned long length,
                        unsigned charsetNumber) {
    const bool isUnsigned = (flags & UNSIGNED_FLAG) != 0;
    switch (static_cast<enum_field_types>(fieldType)) {
        case MYSQL_TYPE_TINY:
        case MYSQL_TYPE_SHORT:
        case MYSQL_TYPE_INT24:
        case MYSQL_TYPE_YEAR:
            return ColumnKind::Integer;
        case MYSQL_TYPE_LONG:
            return isUnsigned ? ColumnKind::LargeInt : ColumnKind::Integer;
        case MYSQL_TYPE_LONGLONG:
            return ColumnKind::LargeInt;
        case MYSQL_TYPE_DECIMAL:
        case MYSQL_TYPE_NEWDECIMAL: {
            if (decimals > 0) return ColumnKind::Double;
            // The display length counts the digits and, for a signed column, the sign.
            const unsigned long digits = isUnsigned || length == 0 ? length : length - 1;
            return digits <= kDigitsFitting32Bits ? ColumnKind::Integer : ColumnKind::LargeInt;
        }
        case MYSQL_TYPE_DOUBLE:
            return ColumnKind::Double;
        case MYSQL_TYPE_FLOAT:
            return ColumnKind::Float;
        case MYSQL_TYPE_DATE:
        case MYSQL_TYPE_NEWDATE:
            return ColumnKind::Date;
        case MYSQL_TYPE_TIME:
            return ColumnKind::Time;
        case MYSQL_TYPE_DATETIME:
        case MYSQL_TYPE_TIMESTAMP:
            return ColumnKind::DateTime;
        case MYSQL_TYPE_BIT:
        case MYSQL_TYPE_GEOMETRY:
            return ColumnKind::Binary;
        default:
            return charsetNumber == kBinaryCharset ? ColumnKind::Binary : ColumnKind::Text;
    }
}

ResultCell ParseCell(ColumnKind kind, const char *bytes, std::size_t size, QString text) {
    const char *end = bytes + size;
    switch (kind) {
        case ColumnKind::Integer:
        case ColumnKind::LargeInt:
            return ParseInteger(bytes, end, std::move(text));
        case ColumnKind::Double: {
            double value = 0;
            ParseNumber(bytes, end, value);
            return Number(value, std::move(text));
        }
        case ColumnKind::Float: {
            float value = 0;
            ParseNumber(bytes, end, value);
            return Number(value, std::move(text));
        }
        case ColumnKind::Date: {
            const char *p = bytes;
            return DateTime(EncodeDate(ParseDate(p, end)), std::move(text));
        }
        case ColumnKind::Time: {
            const char *p = bytes;
            std::int64_t msecs = 0;
            if (!ParseTime(p, end, kMaxTimeHours, msecs)) return Unconverted(bytes, size);
            ResultCell cell = Text(std::move(text));
            cell.held = ResultCell::Held::DateTime;
            cell.number = static_cast<double>(static_cast<long double>(msecs) / kMSecsPerDay);
            return cell;
        }
        case ColumnKind::DateTime: {
            const char *p = bytes;
            const QDate date = ParseDate(p, end);
            std::int64_t msecs = 0;
            if (p < end && *p == ' ' && !ParseTime(++p, end, kMaxDayHours, msecs))
                return Unconverted(bytes, size);
            return DateTime(ComposeDateTime(date, msecs), std::move(text));
        }
        case ColumnKind::Text:
        case ColumnKind::Binary:
            break;
    }
    return Text(std::move(text));
}
