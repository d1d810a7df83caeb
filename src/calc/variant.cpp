/*
 * Builds tagged values and converts them to currency, floating point and integers. The factories
 * pair a tag with a payload alternative, and the conversions switch on the tag to choose which
 * alternative to read, so the two must stay in step. On the way to currency or an integer,
 * floating payloads are range-checked and rounded in Extended, while text is parsed anew at each
 * conversion. The two integer conversions share ToWhole and differ in the target and limits they
 * pass.
 */
#include "variant.h"

#include <limits>
#include <optional>
#include <utility>

#include "decimal_text.h"
#include "exception.h"
#include "extended.h"

namespace {

using Type = Variant::Type;

// Fills the first "%s" with the source type and the next with the target. The format must hold two
// placeholders, because the search result is used unchecked.
std::string Filled(const char *format, Type from, Type to) {
    std::string message = format;
    for (Type type : {from, to}) {
        const auto at = message.find("%s");
        message.replace(at, 2, Variant::TypeName(type));
    }
    return message;
}

[[noreturn]] void RaiseCastError(Type from, Type to) {
    throw EVariantTypeCastError(Filled("Could not convert variant of type (%s) into type (%s)", from, to));
}

[[noreturn]] void RaiseOverflowError(Type from, Type to) {
    throw EVariantOverflowError(
        Filled("Overflow while converting variant of type (%s) into type (%s)", from, to));
}

// x rounded to the nearest integer, ties to even, when the result lies in
// [low, high]; nothing otherwise (NaN and infinities included).
std::optional<std::int64_t> RoundedInRange(Extended x, std::int64_t low, std::int64_t high) {
    // The values whose rounding fits 64 bits; 2^63 - 0.5 goes to the even 2^63.
    if (!(x >= -extended::kTwoPow63 && x < extended::kTwoPow63 - 0.5L)) return std::nullopt;
    const std::int64_t rounded = extended::Round(x);
    // The limits apply to the rounded value: for a 32-bit target 2147483647.4 becomes 2147483647
    // and passes, while 2147483647.5 ties to the even 2147483648 and yields nothing.
    if (rounded < low || rounded > high) return std::nullopt;
    return rounded;
}

// raw / 10 000 rounded to nearest, ties to even, with integers only.
std::int64_t CurrencyToWhole(Currency value) {
    const std::int64_t raw = value.Raw();
    std::int64_t whole = raw / Currency::kScale;
    const std::int64_t rest = raw % Currency::kScale;  // same sign as raw
    // Doubling the rest compares it with one half without leaving integers. Raw 25000 gives whole
    // 2 and a tie, and stays at the even 2; raw -35000 gives -3 and a tie, and moves away from
    // zero to -4.
    const std::int64_t twice = 2 * (rest < 0 ? -rest : rest);
    if (twice > Currency::kScale || (twice == Currency::kScale && (whole & 1) != 0))
        whole += raw < 0 ? -1 : 1;
    return whole;
}

}  // namespace

Variant Variant::Null() {
    return Variant(Type::Null, {});
}
Variant Variant::FromInteger(std::int32_t value) {
    // Widened to 64 bits, so that Integer and Int64 share one payload alternative and one case in
    // each conversion.
    return Variant(Type::Integer, std::int64_t{value});
}
Variant Variant::FromInt64(std::int64_t value) {
    return Variant(Type::Int64, value);
}
Variant Variant::FromDouble(double value) {
    return Variant(Type::Double, value);
}
Variant Variant::FromCurrency(::Currency value) {
    return Variant(Type::Currency, value);
}
Variant Variant::FromDate(double dateTime) {
    // Shares the double alternative with Double; just the tag tells them apart.
    return Variant(Type::Date, dateTime);
}
Variant Variant::FromString(std::string utf8) {
    return Variant(Type::String, std::move(utf8));
}

const char *Variant::TypeName(Type type) {
    switch (type) {
        case Type::Empty:
            return "Empty";
        case Type::Null:
            return "Null";
        case Type::Integer:
            return "Integer";
        case Type::Int64:
            return "Int64";
        case Type::Double:
            return "Double";
        case Type::Currency:
            return "Currency";
        case Type::Date:
            return "Date";
        case Type::String:
            return "String";
    }
    return "Unknown";
}

::Currency Variant::ToCurrency() const {
    constexpr Type kTarget = Type::Currency;
    switch (type_) {
        case Type::Empty:
            return {};
        case Type::Null:
            // Does not return, so control cannot fall into the integer case below.
            RaiseCastError(type_, kTarget);
        case Type::Integer:
        case Type::Int64: {
            std::int64_t raw;
            // The product is checked as it is formed: 922337203685477 still fits once scaled,
            // 922337203685478 does not.
            if (__builtin_mul_overflow(std::get<std::int64_t>(value_), Currency::kScale, &raw))
                RaiseOverflowError(type_, kTarget);
            return ::Currency::FromRaw(raw);
        }
        case Type::Double:
        case Type::Date: {
            // The payload times 10 000 in Extended, rounded to nearest.
            const auto raw = RoundedInRange(static_cast<Extended>(std::get<double>(value_)) * 10000.0L,
                                            std::numeric_limits<std::int64_t>::min(),
                                            std::numeric_limits<std::int64_t>::max());
            // NaN and infinities also end here, as an overflow and not as a cast error.
            if (!raw) RaiseOverflowError(type_, kTarget);
            return ::Currency::FromRaw(*raw);
        }
        case Type::Currency:
            return std::get<::Currency>(value_);
        case Type::String: {
            const auto text = DecimalText::Parse(std::get<std::string>(value_));
            if (!text) RaiseCastError(type_, kTarget);
            // Scaling the digits by 10^4 gives the raw value without a detour through double:
            // "12.34565" is the tie 123456.5 and becomes 123456.
            const auto raw = text->Scaled(4);
            if (!raw) RaiseOverflowError(type_, kTarget);
            return ::Currency::FromRaw(*raw);
        }
    }
    // Reached just for a tag outside the enumerators, since each case above returns or raises.
    RaiseCastError(type_, kTarget);
}

double Variant::ToDouble() const {
    constexpr Type kTarget = Type::Double;
    switch (type_) {
        case Type::Empty:
            return 0.0;
        case Type::Null:
            RaiseCastError(type_, kTarget);
        case Type::Integer:
        case Type::Int64:
            // Extended holds each 64-bit integer exactly, so the one rounding is the step to
            // double: 9007199254740993 becomes 9007199254740992.
            return static_cast<double>(static_cast<Extended>(std::get<std::int64_t>(value_)));
        case Type::Double:
        case Type::Date:
            return std::get<double>(value_);
        case Type::Currency:
            return std::get<::Currency>(value_).ToDouble();
        case Type::String: {
            const auto text = DecimalText::Parse(std::get<std::string>(value_));
            if (!text) RaiseCastError(type_, kTarget);
            const auto value = text->ToDouble();
            if (!value) RaiseOverflowError(type_, kTarget);
            return *value;
        }
    }
    RaiseCastError(type_, kTarget);
}

std::int32_t Variant::ToInteger() const {
    // ToWhole has already enforced the 32-bit limits, so the narrowing below loses nothing.
    const std::int64_t value = ToWhole(Type::Integer, std::numeric_limits<std::int32_t>::min(),
                                       std::numeric_limits<std::int32_t>::max());
    return static_cast<std::int32_t>(value);
}

std::int64_t Variant::ToInt64() const {
    return ToWhole(Type::Int64, std::numeric_limits<std::int64_t>::min(),
                   std::numeric_limits<std::int64_t>::max());
}

std::int64_t Variant::ToWhole(Type target, std::int64_t low, std::int64_t high) const {
    std::optional<std::int64_t> value;
    switch (type_) {
        case Type::Empty:
            return 0;
        case Type::Null:
            RaiseCastError(type_, target);
        case Type::Integer:
        case Type::Int64:
            value = std::get<std::int64_t>(value_);
            break;
        case Type::Double:
        case Type::Date:
            value = RoundedInRange(std::get<double>(value_), low, high);
            break;
        case Type::Currency:
            value = CurrencyToWhole(std::get<::Currency>(value_));
            break;
        case Type::String: {
            const auto text = DecimalText::Parse(std::get<std::string>(value_));
            if (!text) RaiseCastError(type_, target);
            // Ties go to even here too, so "2.5" gives 2, as the Double 2.5 does.
            value = text->Scaled(0);
            break;
        }
    }
    // An empty value means that a floating payload or a text did not fit. The limits still matter
    // for the other sources, such as an Int64 of 3000000000 going to Integer.
    if (!value || *value < low || *value > high) RaiseOverflowError(type_, target);
    return *value;
}
