/*
 * Exercises Currency, an amount kept as a 64-bit count of ten-thousandths, so raw 10 000 is 1. The
 * tests follow an amount to Double, through the two-place rounding and back, then check products,
 * differences and conversions at the ends of the range. Ties go to the even neighbour, and a
 * result that does not fit raises EInvalidOp instead of wrapping.
 */
#include "calc/currency.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "calc/calculo.h"
#include "calc/exception.h"

namespace {

// Ends of the raw range, in ten-thousandths: about plus and minus 922 337 203 685 477.58.
constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();

Currency Raw(std::int64_t raw) {
    return Currency::FromRaw(raw);
}

// What the analysis does with a reading: To Double, rounded to two places,
// back to Currency through the variant.
Currency RoundedToTwoPlaces(Currency amount) {
    return TCalculo::Arredondamento(amount.ToDouble(), -2).ToCurrency();
}

TEST(CurrencyRounding, WorkedExamples) {
    struct Case {
        std::int64_t raw, expected;
    };
    const Case cases[] = {
        {123456789, 123456800},  // 12 345.6789 -> 12 345.68
        {123456750, 123456800},  // 12 345.6750 -> .68, 7 is odd
        {123456650, 123456600},  // 12 345.6650 -> .66, 6 is even
        {10000550, 10000600},    // 1 000.0550
        {10000450, 10000400},    // 1 000.0450
        {50, 0},                 // 0.0050
        {150, 200},              // 0.0150
        {250, 200},              // 0.0250
        {51, 100},               // 0.0051
        {99950, 100000},         // 9.995 -> 10.00
        {999950, 1000000},       // 99.995 -> 100.00
        {-23450, -23400},        // -2.345 mirrors 2.345
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.raw);
        EXPECT_EQ(RoundedToTwoPlaces(Raw(c.raw)).Raw(), c.expected);
    }
}

TEST(CurrencyRounding, BinaryColumnIsReadAsCurrencyBeforeRounding) {
    // 2.35495 x 10 000 lies just above 23 549.5 in Extended.
    const Currency read = Currency::FromDouble(2.35495);
    // The scaled value rounds up to 23550, which is 2.3550 and now an exact tie at two places. The
    // 5 before it is odd, so the next line gives 2.36.
    EXPECT_EQ(read.Raw(), 23550);
    EXPECT_EQ(RoundedToTwoPlaces(read).Raw(), 23600);
    // Without the step through Currency the digits after 2.35 stay below the tie and the result is
    // 2.35. Dropping or moving the conversion therefore changes a cent.
    EXPECT_EQ(TCalculo::Arredondamento(2.35495, -2).ToDouble(), 2.35);
}

TEST(CurrencyProduct, AsDoubleThenRounded) {
    // The raw factors multiply to 6 193 950 000, and dividing by 10 000 twice gives 61.9395. The
    // product keeps digits that a Currency could not always hold.
    const double total = Currency::ProductAsDouble(Raw(105000), Raw(58990));  // 10.5000 x 5.8990
    EXPECT_EQ(total, 61.9395);
    EXPECT_EQ(TCalculo::Arredondamento(total, -2).ToCurrency().Raw(), 619400);

    // 0.04995 has five places. It reaches the two-place rounding unrounded and gives 0.05, raw
    // 500.
    const double small = Currency::ProductAsDouble(Raw(333), Raw(15000));  // 0.0333 x 1.5000
    EXPECT_EQ(small, 0.04995);
    EXPECT_EQ(TCalculo::Arredondamento(small, -2).ToCurrency().Raw(), 500);
}

TEST(CurrencyProduct, AsCurrencyRoundsTiesToEvenWithoutTwoPlaceRounding) {
    EXPECT_EQ(Currency::Product(Raw(333), Raw(15000)).Raw(), 500);  // 499.5 -> 500
    EXPECT_EQ(Currency::Product(Raw(335), Raw(15000)).Raw(), 502);  // 502.5 -> 502
    EXPECT_EQ(Currency::Product(Raw(-335), Raw(15000)).Raw(), -502);
    // Raw 10 000 is one, so the other factor comes back unchanged.
    EXPECT_EQ(Currency::Product(Raw(123456), Raw(10000)).Raw(), 123456);
}

TEST(CurrencyDifference, IsExact) {
    // The last pair has the smaller amount first, so a negative difference is covered too.
    const std::int64_t pairs[][2] = {{10000600, 10000000}, {10000501, 10000000}, {10000000, 10000600}};
    for (const auto &p : pairs) EXPECT_EQ((Raw(p[0]) - Raw(p[1])).Raw(), p[0] - p[1]);
}

TEST(CurrencyConversion, ToAndFromDouble) {
    EXPECT_EQ(Raw(123456789).ToDouble(), 12345.6789);
    EXPECT_EQ(Raw(-50).ToDouble(), -0.005);
    EXPECT_EQ(Raw(kMin).ToDouble(), -922337203685477.5808);
    EXPECT_EQ(Currency::FromDouble(12345.6789).Raw(), 123456789);
    // Ties of the scaled value go to even.
    EXPECT_EQ(Currency::FromDouble(0.03125).Raw(), 312);  // 312.5
    EXPECT_EQ(Currency::FromDouble(0.09375).Raw(), 938);  // 937.5
    EXPECT_EQ(Currency::FromDouble(-0.03125).Raw(), -312);
    // Doubles of this size are 0.125 apart, and .5 is one of them. It scales to an ending of 5000
    // where kMin ends in 5808, hence the 808.
    EXPECT_EQ(Currency::FromDouble(-922337203685477.5).Raw(), kMin + 808);
    // The double nearest to the lowest amount ends in .625, past the .5808 limit. The lowest raw
    // value therefore does not survive a round trip through Double.
    EXPECT_THROW(Currency::FromDouble(Raw(kMin).ToDouble()), EInvalidOp);  // the double lies beyond the range
}

TEST(CurrencyRange, ResultsOutsideRaiseInvalidOperation) {
    EXPECT_THROW(Raw(kMin) - Raw(1), EInvalidOp);
    EXPECT_THROW(Raw(kMax) - Raw(-1), EInvalidOp);
    EXPECT_THROW(Raw(kMax) + Raw(1), EInvalidOp);
    EXPECT_THROW(Raw(kMin) + Raw(-1), EInvalidOp);
    // Operands at opposite ends still have a sum that fits, so the check must look at the result
    // and not at the size of the operands.
    EXPECT_EQ((Raw(kMax) + Raw(kMin)).Raw(), -1);
    EXPECT_THROW(Currency::Product(Raw(kMax), Raw(20000)), EInvalidOp);
    // 1e15 scales to 1e19, above the 64-bit limit of about 9.22e18.
    EXPECT_THROW(Currency::FromDouble(1e15), EInvalidOp);
    EXPECT_THROW(Currency::FromDouble(922337203685477.5808), EInvalidOp);  // 2^63 / 10 000
    EXPECT_THROW(Currency::FromDouble(std::numeric_limits<double>::quiet_NaN()), EInvalidOp);
    EXPECT_THROW(Currency::FromDouble(-std::numeric_limits<double>::infinity()), EInvalidOp);
    try {
        Currency::FromDouble(1e300);
        ADD_FAILURE() << "no error";
    } catch (const Exception &error) {
        EXPECT_STREQ(error.what(), "Invalid floating point operation");
    }
}

}  // namespace
