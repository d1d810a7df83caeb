#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <variant>

#include "currency.h"

// A tagged value as handed out by the rounding routine and by the database
// readers. Conversions follow the rules the audit relies on: Empty converts
// to 0, Null fails with EVariantTypeCastError naming both types, a value
// that does not fit fails with EVariantOverflowError.
class Variant {
public:
    enum class Type { Empty, Null, Integer, Int64, Double, Currency, Date, String };

    Variant() = default;  // Empty
    static Variant Null();
    static Variant FromInteger(std::int32_t value);
    static Variant FromInt64(std::int64_t value);
    static Variant FromDouble(double value);
    static Variant FromCurrency(::Currency value);
    static Variant FromDate(double dateTime);
    static Variant FromString(std::string utf8);

    Type VarType() const { return type_; }
    bool IsNull() const { return type_ == Type::Null; }
    bool IsEmpty() const { return type_ == Type::Empty; }

    // A Double or Date payload goes to Currency as payload x 10 000 in
    // Extended and to the integer types rounded, both to nearest with ties to
    // even; a Currency goes to Double as raw / 10 000 in Extended. A String
    // must be a decimal number with "." as separator, or the conversion fails.
    ::Currency ToCurrency() const;
    double ToDouble() const;
    std::int32_t ToInteger() const;
    std::int64_t ToInt64() const;

    // "Empty", "Null", "Integer", "Int64", "Double", "Currency", "Date", "String".
    static const char *TypeName(Type type);

private:
    using Payload = std::variant<std::monostate, std::int64_t, double, ::Currency, std::string>;
    Variant(Type type, Payload value) : type_(type), value_(std::move(value)) {}

    // The value as a whole number in [low, high], for the integer targets.
    std::int64_t ToWhole(Type target, std::int64_t low, std::int64_t high) const;

    Type type_ = Type::Empty;
    Payload value_;
};
