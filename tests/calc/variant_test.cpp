/*
 * Pins the conversions of Variant from each type it can hold to Currency, Double, Integer and
 * Int64. Rounding goes to the nearest even value, and the range is judged after rounding. There
 * are two kinds of failure: a value with no numeric reading raises EVariantTypeCastError, and a
 * number that does not fit raises EVariantOverflowError. Both messages name the source and target
 * types and are compared in full.
 */
#include "calc/variant.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>

#include "calc/exception.h"

namespace {

using Type = Variant::Type;

const double kNaN = std::numeric_limits<double>::quiet_NaN();

// Expected text when a value has no numeric reading; the names must be those that
// Variant::TypeName gives.
std::string CastMessage(const char *from, const char *to) {
    return std::string("Could not convert variant of type (") + from + ") into type (" + to + ")";
}

std::string OverflowMessage(const char *from, const char *to) {
    return std::string("Overflow while converting variant of type (") + from + ") into type (" + to + ")";
}

// Runs a conversion that must fail and gives the error's class and message.
template <typename Error>
void ExpectFailure(const std::function<void()> &convert, const std::string &message) {
    // An exception of an unrelated class is not caught here and leaves the helper, so googletest
    // fails the test. ADD_FAILURE records the failure without throwing.
    try {
        convert();
        ADD_FAILURE() << "no error, expected: " << message;
    } catch (const Error &error) {
        EXPECT_EQ(error.Message(), message);
    }
}

TEST(VariantToCurrency, ConvertsEachHeldType) {
    // An empty variant counts as zero; Null, tested further down, is an error.
    EXPECT_EQ(Variant().ToCurrency().Raw(), 0);
    EXPECT_EQ(Variant::FromDouble(12.34).ToCurrency().Raw(), 123400);
    EXPECT_EQ(Variant::FromDouble(-0.03125).ToCurrency().Raw(), -312);  // tie to even
    EXPECT_EQ(Variant::FromCurrency(Currency::FromRaw(-7)).ToCurrency().Raw(), -7);
    EXPECT_EQ(Variant::FromInteger(-3).ToCurrency().Raw(), -30000);
    // The largest whole amount that fits: times 10 000 it ends in 4770000, under the limit ending
    // in 4775807. One more overflows, as a later test checks.
    EXPECT_EQ(Variant::FromInt64(922337203685477).ToCurrency().Raw(), 9223372036854770000);
    // Scaled to 12345.5, which goes to 12346; the next text scales to 12344.5 and goes down to
    // 12344.
    EXPECT_EQ(Variant::FromString("1.23455").ToCurrency().Raw(), 12346);  // tie to even
    EXPECT_EQ(Variant::FromString("1.23445").ToCurrency().Raw(), 12344);
    EXPECT_EQ(Variant::FromString("-1.234451").ToCurrency().Raw(), -12345);
    // The lowest Currency is accepted from text, although the nearest double lies outside the
    // range. Text must not be converted by way of a double.
    EXPECT_EQ(Variant::FromString("-922337203685477.5808").ToCurrency().Raw(),
              std::numeric_limits<std::int64_t>::min());
}

TEST(VariantToDouble, ConvertsEachHeldType) {
    EXPECT_EQ(Variant().ToDouble(), 0.0);
    EXPECT_EQ(Variant::FromDouble(61.9395).ToDouble(), 61.9395);
    EXPECT_TRUE(std::signbit(Variant::FromDouble(-0.0).ToDouble()));
    EXPECT_EQ(Variant::FromCurrency(Currency::FromRaw(123456789)).ToDouble(), 12345.6789);
    // This is 2^53 + 1, the first positive integer a double cannot hold.
    EXPECT_EQ(Variant::FromInt64(9007199254740993).ToDouble(), 9007199254740992.0);  // ties to even
    EXPECT_EQ(Variant::FromDate(45000.5).ToDouble(), 45000.5);
    // Blanks around the number are ignored, and the next line shows that the digit before the
    // point may be left out.
    EXPECT_EQ(Variant::FromString(" 12.345 ").ToDouble(), 12.345);
    EXPECT_EQ(Variant::FromString("-.5").ToDouble(), -0.5);
}

TEST(VariantToInteger, RoundsToNearestEven) {
    struct Case {
        double value;
        std::int64_t expected;
    };
    // 2147483647.4 is above the largest Integer but rounds down to it, so it has to pass.
    for (const Case &c :
         {Case{2.5, 2}, Case{3.5, 4}, Case{-2.5, -2}, Case{-2.6, -3}, Case{2147483647.4, 2147483647}}) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(Variant::FromDouble(c.value).ToInteger(), c.expected);
        EXPECT_EQ(Variant::FromDouble(c.value).ToInt64(), c.expected);
    }
    EXPECT_EQ(Variant::FromCurrency(Currency::FromRaw(25000)).ToInteger(), 2);
    EXPECT_EQ(Variant::FromCurrency(Currency::FromRaw(-35000)).ToInt64(), -4);
    // Raw -35001 is -3.5001, just past the tie, so it goes to -4 by nearness; the line above gets
    // there by the even rule.
    EXPECT_EQ(Variant::FromCurrency(Currency::FromRaw(-35001)).ToInt64(), -4);
    EXPECT_EQ(Variant::FromString("-7").ToInteger(), -7);
    EXPECT_EQ(Variant::FromString("2.5").ToInt64(), 2);
    EXPECT_EQ(Variant::FromInt64(-2147483648).ToInteger(), -2147483648);
    // -2^63 is exact as a double and is the lowest Int64. Its positive counterpart overflows in a
    // later test.
    EXPECT_EQ(Variant::FromDouble(-0x1p63).ToInt64(), std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(Variant().ToInt64(), 0);
}

TEST(VariantConversion, NullAndTextThatIsNoNumberCannotBeConverted) {
    const Variant null = Variant::Null();
    ExpectFailure<EVariantTypeCastError>([&] { null.ToCurrency(); }, CastMessage("Null", "Currency"));
    ExpectFailure<EVariantTypeCastError>([&] { null.ToDouble(); }, CastMessage("Null", "Double"));
    ExpectFailure<EVariantTypeCastError>([&] { null.ToInteger(); }, CastMessage("Null", "Integer"));
    ExpectFailure<EVariantTypeCastError>([&] { null.ToInt64(); }, CastMessage("Null", "Int64"));
    // The decimal separator is the point, so "12,5" is refused. Exponents, "inf", "nan" and
    // hexadecimal are refused as well, although strtod would take them; replacing the parser with
    // it would break these cases.
    for (const char *text : {"", "abc", "12,5", "1e5", "inf", "nan", "1.2.3", "-", ".", "0x10", "+ 1"}) {
        SCOPED_TRACE(text);
        const Variant value = Variant::FromString(text);
        ExpectFailure<EVariantTypeCastError>([&] { value.ToDouble(); }, CastMessage("String", "Double"));
        ExpectFailure<EVariantTypeCastError>([&] { value.ToCurrency(); }, CastMessage("String", "Currency"));
        ExpectFailure<EVariantTypeCastError>([&] { value.ToInt64(); }, CastMessage("String", "Int64"));
    }
}

TEST(VariantConversion, ValuesThatDoNotFitOverflow) {
    // NaN and infinity held as Double are reported as overflow, not as a failed cast.
    for (double value : {1e15, -1e15, 922337203685477.5808, kNaN, std::numeric_limits<double>::infinity()}) {
        SCOPED_TRACE(value);
        ExpectFailure<EVariantOverflowError>([&] { Variant::FromDouble(value).ToCurrency(); },
                                             OverflowMessage("Double", "Currency"));
    }
    // The tie rounds to the even 2147483648, one above the largest Integer.
    ExpectFailure<EVariantOverflowError>([] { Variant::FromDouble(2147483647.5).ToInteger(); },
                                         OverflowMessage("Double", "Integer"));
    ExpectFailure<EVariantOverflowError>([] { Variant::FromDouble(0x1p63).ToInt64(); },
                                         OverflowMessage("Double", "Int64"));
    // A date is converted as a number, but the message must still say Date and not Double.
    ExpectFailure<EVariantOverflowError>([] { Variant::FromDate(1e300).ToInt64(); },
                                         OverflowMessage("Date", "Int64"));
    ExpectFailure<EVariantOverflowError>([] { Variant::FromInt64(922337203685478).ToCurrency(); },
                                         OverflowMessage("Int64", "Currency"));
    ExpectFailure<EVariantOverflowError>([] { Variant::FromInt64(2147483648).ToInteger(); },
                                         OverflowMessage("Int64", "Integer"));
    // Raw 21474836475000 is 2147483647.5, the same tie as in the Double case.
    ExpectFailure<EVariantOverflowError>(
        [] { Variant::FromCurrency(Currency::FromRaw(21474836475000)).ToInteger(); },
        OverflowMessage("Currency", "Integer"));
    ExpectFailure<EVariantOverflowError>([] { Variant::FromString("9223372036854775808").ToInt64(); },
                                         OverflowMessage("String", "Int64"));
    // Scaled, the text ends in 5807.5; the tie goes to the even 5808, one above the largest raw
    // value.
    ExpectFailure<EVariantOverflowError>([] { Variant::FromString("922337203685477.58075").ToCurrency(); },
                                         OverflowMessage("String", "Currency"));
    // Four hundred nines exceed the largest double, about 1.8e308, and must raise an error instead
    // of giving infinity.
    ExpectFailure<EVariantOverflowError>([] { Variant::FromString(std::string(400, '9')).ToDouble(); },
                                         OverflowMessage("String", "Double"));
}

// Callers that catch Exception get both kinds of conversion error.
TEST(VariantConversion, ErrorsAreOfTheGeneralErrorClass) {
    EXPECT_THROW(Variant::Null().ToCurrency(), Exception);
    EXPECT_THROW(Variant::FromDouble(kNaN).ToCurrency(), Exception);
}

TEST(Variant, TypeTagsAndNames) {
    EXPECT_EQ(Variant().VarType(), Type::Empty);
    EXPECT_TRUE(Variant().IsEmpty());
    EXPECT_TRUE(Variant::Null().IsNull());
    EXPECT_EQ(Variant::FromDate(1.0).VarType(), Type::Date);
    // The two arrays run in parallel: a type and its name must share an index. A new type needs an
    // entry in both and a higher loop bound.
    const char *names[] = {"Empty", "Null", "Integer", "Int64", "Double", "Currency", "Date", "String"};
    const Type types[] = {Type::Empty,  Type::Null,     Type::Integer, Type::Int64,
                          Type::Double, Type::Currency, Type::Date,    Type::String};
    for (int i = 0; i < 8; ++i) EXPECT_STREQ(Variant::TypeName(types[i]), names[i]);
}

}  // namespace
