/*
 * Converts between the typed value the table holds for one column and the C++ type a caller asks
 * for. A field keeps no value of its own: each access goes to the table by index_, so it follows
 * whichever record is active. Readers choose by the alternative actually held, writers by the
 * declared type_, which keeps every stored value in its column's type. A pairing without a
 * conversion ends in an exception rather than a guess.
 */
#include "audit/gap_field.h"

#include <limits>
#include <variant>

#include "audit/gap_table.h"
#include "calc/exception.h"

namespace {

// Being noreturn lets the value-returning readers end in TypeMismatch without a dummy return.
[[noreturn]] void Raise(const QString &message) {
    throw Exception(message.toStdString());
}

[[noreturn]] void TypeMismatch(const TGapField &field, const char *what) {
    Raise(QStringLiteral("Field '%1' cannot be %2").arg(field.FieldName(), QLatin1String(what)));
}

// The range is tested before the cast: 2147483648 raises here instead of wrapping to a negative
// number.
std::int32_t CheckedInt32(const TGapField &field, std::int64_t value) {
    if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max())
        Raise(QStringLiteral("%1 is not a valid value for field '%2'").arg(value).arg(field.FieldName()));
    return static_cast<std::int32_t>(value);
}

// The first `limit` characters of text; a character outside the basic plane
// (two UTF-16 units) is kept whole or dropped whole.
QString FirstCharacters(const QString &text, int limit) {
    // Counts UTF-16 units while the loop counts characters. With limit 2, a letter followed by an
    // emoji gives 1, then 3 units, and both are kept.
    qsizetype units = 0;
    for (int characters = 0; characters < limit && units < text.size(); ++characters) {
        // The size test must precede the look at the next unit, since a high surrogate may be the
        // last one. An unpaired surrogate counts as one character.
        const bool pair = text.at(units).isHighSurrogate() && units + 1 < text.size() &&
                          text.at(units + 1).isLowSurrogate();
        units += pair ? 2 : 1;
    }
    return text.left(units);
}

}  // namespace

TGapField::TGapField(TGapTable *table, int index, QString name, DataType type, bool calculated, int size)
    : table_(table),
      index_(index),
      name_(std::move(name)),
      type_(type),
      calculated_(calculated),
      size_(size) {}

const QString &TGapField::FieldName() const {
    return name_;
}

bool TGapField::IsNull() const {
    // Empty is a state apart from a stored 0. The numeric readers return 0 for both, so a caller
    // that must tell them apart asks here.
    return std::holds_alternative<std::monostate>(table_->FieldValue(index_));
}

void TGapField::Clear() {
    table_->SetFieldValue(index_, std::monostate{});
}

std::int32_t TGapField::AsInteger() const {
    const auto &value = table_->FieldValue(index_);
    // Tested first, because an empty value matches no numeric alternative and would end as a type
    // mismatch.
    if (std::holds_alternative<std::monostate>(value)) return 0;
    if (auto v = std::get_if<std::int32_t>(&value)) return *v;
    if (auto v = std::get_if<std::int64_t>(&value)) return CheckedInt32(*this, *v);
    TypeMismatch(*this, "read as an integer");
}

std::int64_t TGapField::AsLargeInt() const {
    const auto &value = table_->FieldValue(index_);
    if (std::holds_alternative<std::monostate>(value)) return 0;
    if (auto v = std::get_if<std::int32_t>(&value)) return *v;
    if (auto v = std::get_if<std::int64_t>(&value)) return *v;
    TypeMismatch(*this, "read as an integer");
}

// The widest numeric reader: only text is refused. A 64-bit integer above 2^53 may lose its last
// digits, so ids belong in AsLargeInt.
double TGapField::AsFloat() const {
    const auto &value = table_->FieldValue(index_);
    if (std::holds_alternative<std::monostate>(value)) return 0;
    if (auto v = std::get_if<double>(&value)) return *v;
    if (auto v = std::get_if<Currency>(&value)) return v->ToDouble();
    if (auto v = std::get_if<std::int32_t>(&value)) return *v;
    if (auto v = std::get_if<std::int64_t>(&value)) return static_cast<double>(*v);
    TypeMismatch(*this, "read as a number");
}

// Integers have no branch here and raise; AsFloat reads them.
Currency TGapField::AsCurrency() const {
    const auto &value = table_->FieldValue(index_);
    if (std::holds_alternative<std::monostate>(value)) return Currency();
    if (auto v = std::get_if<Currency>(&value)) return *v;
    if (auto v = std::get_if<double>(&value)) return Currency::FromDouble(*v);
    TypeMismatch(*this, "read as an amount");
}

QString TGapField::AsString() const {
    const auto &value = table_->FieldValue(index_);
    // Decodes with the same local encoding that SetAsString used to store the bytes.
    if (auto v = std::get_if<QByteArray>(&value)) return QString::fromLocal8Bit(*v);
    // Must come before the conversions below, which would turn an empty number into "0".
    if (std::holds_alternative<std::monostate>(value)) return {};
    // Integers avoid the double path, where 15 significant digits would put a longer id in
    // exponent form.
    if (type_ == DataType::Integer || type_ == DataType::LargeInt) return QString::number(AsLargeInt());
    // Fifteen digits hide binary noise: 0.1 + 0.2 reads "0.3".
    return QString::number(AsFloat(), 'g', 15);
}

QVariant TGapField::Value() const {
    return TGapTable::VariantOf(table_->FieldValue(index_));
}

void TGapField::SetAsInteger(std::int32_t value) {
    switch (type_) {
        case DataType::Integer:
            return table_->SetFieldValue(index_, value);
        case DataType::LargeInt:
            return table_->SetFieldValue(index_, std::int64_t(value));
        case DataType::Currency:
            // FromRaw takes the amount already scaled, so the integer is multiplied by kScale and
            // never passes through a double.
            return table_->SetFieldValue(index_, Currency::FromRaw(value * Currency::kScale));
        case DataType::Float:
            return table_->SetFieldValue(index_, double(value));
        case DataType::String:
            break;
    }
    TypeMismatch(*this, "set from an integer");
}

void TGapField::SetAsLargeInt(std::int64_t value) {
    switch (type_) {
        case DataType::Integer:
            // CheckedInt32 raises before the table is called, so an oversized value leaves the
            // field as it was.
            return table_->SetFieldValue(index_, CheckedInt32(*this, value));
        case DataType::LargeInt:
            return table_->SetFieldValue(index_, value);
        default:
            break;
    }
    TypeMismatch(*this, "set from a large integer");
}

void TGapField::SetAsFloat(double value) {
    switch (type_) {
        case DataType::Float:
            return table_->SetFieldValue(index_, value);
        case DataType::Currency:
            return table_->SetFieldValue(index_, Currency::FromDouble(value));
        default:
            break;
    }
    TypeMismatch(*this, "set from a number");
}

void TGapField::SetAsCurrency(Currency value) {
    switch (type_) {
        case DataType::Currency:
            return table_->SetFieldValue(index_, value);
        case DataType::Float:
            return table_->SetFieldValue(index_, value.ToDouble());
        default:
            break;
    }
    TypeMismatch(*this, "set from an amount");
}

void TGapField::SetAsString(const QString &value) {
    if (type_ != DataType::String) TypeMismatch(*this, "set from a text");
    // The cut comes before the encoding, so size_ limits characters; in a multi-byte encoding the
    // stored bytes can be more.
    table_->SetFieldValue(index_, FirstCharacters(value, size_).toLocal8Bit());
}
