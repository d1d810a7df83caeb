/*
 * Reads the current row's cell in one column as the type the caller asks for. Each reader fetches
 * the cell anew from the shared result set, so one field object follows the cursor from row to
 * row. The way the cell is held then picks the conversion: numbers and date-times are used as they
 * stand, while text is parsed on each read. Text that does not parse, or a number too big for 32
 * bits, raises an EZDatabaseError naming the field and the value.
 */
#include "db/field.h"

#include <QDateTime>
#include <cmath>
#include <limits>

#include "db/errors.h"
#include "db/internal/result_set.h"

namespace {

using Held = ResultCell::Held;

[[noreturn]] void RaiseConversion(const QString &field, const QString &value, const char *target) {
    throw EZDatabaseError(QStringLiteral("Field '%1': \"%2\" cannot be read as %3")
                              .arg(field, value, QString::fromLatin1(target))
                              .toStdString());
}

double ParseTextNumber(const QString &field, const QString &text, const char *target) {
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);  // QString::toDouble reads the C locale
    if (!ok) RaiseConversion(field, text, target);
    return value;
}

// Tries the fuller forms first and raises only when none fits. A date alone gives midnight, and a
// time alone lies on day 0, so "06:00" reads as 0.25.
TDateTime ParseTextDateTime(const QString &field, const QString &text) {
    const QString trimmed = text.trimmed();
    if (const QDateTime dt = QDateTime::fromString(trimmed, Qt::ISODateWithMs); dt.isValid())
        return EncodeDateTime(dt);
    if (const QDateTime dt = QDateTime::fromString(trimmed, QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
        dt.isValid())
        return EncodeDateTime(dt);
    if (const QDateTime dt = QDateTime::fromString(trimmed, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        dt.isValid())
        return EncodeDateTime(dt);
    if (const QDate date = QDate::fromString(trimmed, Qt::ISODate); date.isValid()) return EncodeDate(date);
    if (const QTime time = QTime::fromString(trimmed, Qt::ISODateWithMs); time.isValid())
        return EncodeTime(time);
    RaiseConversion(field, text, "a date-time");
}

// The fraction is cut toward zero before the range check, so -2.7 gives -2 and 2147483647.9 still
// fits.
std::int32_t ToInt32(const QString &field, const ResultCell &cell, long double value) {
    const long double truncated = std::trunc(value);
    // Written as a negated "in range" test because NaN fails both comparisons and so raises too;
    // the cast below would be undefined for it.
    if (!(truncated >= std::numeric_limits<std::int32_t>::min() &&
          truncated <= std::numeric_limits<std::int32_t>::max()))
        RaiseConversion(field, CellText(cell), "a 32-bit integer");
    return static_cast<std::int32_t>(truncated);
}

}  // namespace

bool TZField::IsNull() const {
    const ResultCell *cell = rows_->Current(column_);
    // No cell means the cursor is on no row, which counts as NULL.
    return !cell || cell->held == Held::Null;
}

Currency TZField::AsCurrency() const {
    const ResultCell *cell = rows_->Current(column_);
    if (!cell) return {};
    switch (cell->held) {
        case Held::Null:
            return {};
        case Held::Integer:
            // Every amount in Currency's range is exact as a double.
            return Currency::FromDouble(static_cast<double>(cell->integer));
        // A date-time gives its day count as the amount: day 2 at noon reads as 2.5.
        case Held::Number:
        case Held::DateTime:
            return Currency::FromDouble(cell->number);
        case Held::Text:
            return Currency::FromDouble(ParseTextNumber(name_, cell->text, "an amount"));
    }
    return {};
}

TDateTime TZField::AsDateTime() const {
    const ResultCell *cell = rows_->Current(column_);
    if (!cell) return 0;
    switch (cell->held) {
        case Held::Null:
            return 0;
        case Held::Integer:
            // A whole number is taken as a day count, so 2 reads as 1 January 1900.
            return static_cast<TDateTime>(cell->integer);
        case Held::Number:
        case Held::DateTime:
            return cell->number;
        case Held::Text:
            return ParseTextDateTime(name_, cell->text);
    }
    return 0;
}

std::int32_t TZField::AsInteger() const {
    const ResultCell *cell = rows_->Current(column_);
    if (!cell) return 0;
    switch (cell->held) {
        case Held::Null:
            return 0;
        case Held::Integer:
            return ToInt32(name_, *cell, cell->integer);
        case Held::Number:
        case Held::DateTime:
            return ToInt32(name_, *cell, cell->number);
        case Held::Text: {
            bool ok = false;
            // Text must be a whole number within 32 bits: "12.5" raises here, although a numeric
            // cell of 12.5 reads as 12.
            const std::int32_t value = cell->text.trimmed().toInt(&ok);
            if (!ok) RaiseConversion(name_, cell->text, "a 32-bit integer");
            return value;
        }
    }
    return 0;
}

QString TZField::AsString() const {
    const ResultCell *cell = rows_->Current(column_);
    return cell ? CellText(*cell) : QString();
}

QString TZField::Text() const {
    return AsString();
}

Variant TZField::AsVariant() const {
    const ResultCell *cell = rows_->Current(column_);
    if (!cell) return Variant::Null();
    switch (cell->held) {
        case Held::Null:
            return Variant::Null();
        case Held::Integer:
            // The column's kind picks the variant's width, not the size of the value: a 5 from a
            // 64-bit column is still an Int64.
            if (rows_->Columns()[column_].kind == ColumnKind::Integer)
                return Variant::FromInteger(static_cast<std::int32_t>(cell->integer));
            return Variant::FromInt64(cell->integer);
        case Held::Number:
            return Variant::FromDouble(cell->number);
        case Held::DateTime:
            return Variant::FromDate(cell->number);
        case Held::Text:
            // toStdString encodes as UTF-8, so the variant's string holds UTF-8 bytes.
            return Variant::FromString(cell->text.toStdString());
    }
    return Variant::Null();
}
