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

// The one reading of a cell by what it holds, for the readers below: each
// gives its own value for each of these (a missing cell, past the last row,
// reads as NULL).
struct NullCell {};
struct HeldInteger {
    std::int64_t value;
};
struct HeldNumber {
    double value;
    bool dateTime;  // a date-time's day number, not a plain number
};
struct HeldText {
    const QString &text;
};

template <class... Reader>
struct Overloaded : Reader... {
    using Reader::operator()...;
};
// Spelled out for clang before 17, which deduces no aggregate's arguments.
template <class... Reader>
Overloaded(Reader...) -> Overloaded<Reader...>;

template <class Reader>
auto ReadCell(const ResultCell *cell, const Reader &read) {
    if (!cell) return read(NullCell{});
    switch (cell->held) {
        case Held::Null:
            break;
        case Held::Integer:
            return read(HeldInteger{cell->integer});
        case Held::Number:
            return read(HeldNumber{cell->number, false});
        case Held::DateTime:
            return read(HeldNumber{cell->number, true});
        case Held::Text:
            return read(HeldText{cell->text});
    }
    return read(NullCell{});
}

}  // namespace

bool TZField::IsNull() const {
    const ResultCell *cell = rows_->Current(column_);
    // No cell means the cursor is on no row, which counts as NULL.
    return !cell || cell->held == Held::Null;
}

Currency TZField::AsCurrency() const {
    const Overloaded read{
        [](NullCell) { return Currency{}; },
        // Every amount in Currency's range is exact as a double.
        [](HeldInteger v) { return Currency::FromDouble(static_cast<double>(v.value)); },
        [](HeldNumber v) { return Currency::FromDouble(v.value); },
        [this](HeldText v) { return Currency::FromDouble(ParseTextNumber(name_, v.text, "an amount")); },
    };
    return ReadCell(rows_->Current(column_), read);
}

TDateTime TZField::AsDateTime() const {
    const Overloaded read{
        [](NullCell) { return TDateTime{0}; },
        [](HeldInteger v) { return static_cast<TDateTime>(v.value); },
        [](HeldNumber v) { return TDateTime{v.value}; },
        [this](HeldText v) { return ParseTextDateTime(name_, v.text); },
    };
    return ReadCell(rows_->Current(column_), read);
}

std::int32_t TZField::AsInteger() const {
    const ResultCell *cell = rows_->Current(column_);
    const Overloaded read{
        [](NullCell) { return std::int32_t{0}; },
        [this, cell](HeldInteger v) { return ToInt32(name_, *cell, v.value); },
        [this, cell](HeldNumber v) { return ToInt32(name_, *cell, v.value); },
        [this](HeldText v) {
            bool ok = false;
            const std::int32_t value = v.text.trimmed().toInt(&ok);
            if (!ok) RaiseConversion(name_, v.text, "a 32-bit integer");
            return value;
        },
    };
    return ReadCell(cell, read);
}

QString TZField::AsString() const {
    const ResultCell *cell = rows_->Current(column_);
    return cell ? CellText(*cell) : QString();
}

QString TZField::Text() const {
    return AsString();
}

Variant TZField::AsVariant() const {
    const Overloaded read{
        [](NullCell) { return Variant::Null(); },
        [this](HeldInteger v) {
            if (rows_->Columns()[column_].kind == ColumnKind::Integer)
                return Variant::FromInteger(static_cast<std::int32_t>(v.value));
            return Variant::FromInt64(v.value);
        },
        [](HeldNumber v) { return v.dateTime ? Variant::FromDate(v.value) : Variant::FromDouble(v.value); },
        [](HeldText v) { return Variant::FromString(v.text.toStdString()); },
    };
    return ReadCell(rows_->Current(column_), read);
}
