#include "calc/round_abnt.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>

#include "calc/exception.h"

namespace {

constexpr double kDelta = 0.00001;

struct RoundingCase {
    double value;  // the double nearest to the decimal written in the source
    TRoundToRange digits;
    double expected;
};

void PrintTo(const RoundingCase &c, std::ostream *os) {
    os->precision(17);
    *os << c.value << " to " << c.digits << " -> " << c.expected;
}

class RoundABNTCases : public testing::TestWithParam<RoundingCase> {};

TEST_P(RoundABNTCases, GivesTheResultOfTheSteps) {
    const RoundingCase &c = GetParam();
    const double result = RoundABNT(c.value, c.digits, kDelta);
    // Bit for bit, sign of zero included.
    EXPECT_EQ(result, c.expected);
    EXPECT_EQ(std::signbit(result), std::signbit(c.expected));
}

// The worked examples for two places.
INSTANTIATE_TEST_SUITE_P(WorkedExamples, RoundABNTCases,
                         testing::Values(RoundingCase{2.345, -2, 2.34},        // even 4, nothing after the 5
                                         RoundingCase{2.355, -2, 2.36},        // odd 5
                                         RoundingCase{2.3451, -2, 2.35},       // rest 0.1 exceeds Delta
                                         RoundingCase{2.345000001, -2, 2.34},  // rest within Delta
                                         RoundingCase{-2.345, -2, -2.34}, RoundingCase{0.125, -2, 0.12},
                                         RoundingCase{0.015, -2, 0.02}, RoundingCase{0.025, -2, 0.02},
                                         RoundingCase{1.005, -2, 1.00},  // double below the tie, pre-rounded
                                         RoundingCase{12.3449999, -2, 12.34}, RoundingCase{0.0051, -2, 0.01},
                                         RoundingCase{9.995, -2, 10.00},  // carry into the units
                                         RoundingCase{98765.335, -2, 98765.34},
                                         RoundingCase{987654.335, -2, 987654.33}));  // below the tie

INSTANTIATE_TEST_SUITE_P(EdgeCases, RoundABNTCases,
                         testing::Values(RoundingCase{0.0, -2, 0.0},
                                         RoundingCase{-0.0, -2, 0.0},     // -0 is not negative
                                         RoundingCase{-0.004, -2, -0.0},  // magnitude to 0, then the sign
                                         RoundingCase{0.005, -2, 0.00}, RoundingCase{99.995, -2, 100.00},
                                         RoundingCase{2.3450001, -2, 2.35}, RoundingCase{-9.995, -2, -10.00},
                                         // Other positions: the magnitude of Digits counts.
                                         RoundingCase{2.3456, -3, 2.346}, RoundingCase{2.345, 2, 2.34},
                                         RoundingCase{2.5, 0, 2.0}, RoundingCase{3.5, 0, 4.0},
                                         // Ten times IntValue does not fit 64 bits here; the
                                         // result stays the value itself.
                                         RoundingCase{1e19, -2, 1e19}));

// Where the decimal reading and the binary steps part ways, the steps decide.
// These results were cross-checked against an exact-rational model of the
// steps (64-bit significands, ties to even after every operation).
INSTANTIATE_TEST_SUITE_P(BinaryBoundaries, RoundABNTCases,
                         testing::Values(
                             // A rest of exactly 10^-8 after the 5: the binary value lands on
                             // either side of Delta.
                             RoundingCase{2.34500001, -2, 2.35}, RoundingCase{0.12500001, -2, 0.13},
                             RoundingCase{0.02500001, -2, 0.02}, RoundingCase{6.12500001, -2, 6.12},
                             // A tie in the ninth place of the pre-rounding, which decides between
                             // FracCalc 49 and 50; it needs every bit of the Extended rest.
                             RoundingCase{3.734999999995, -2, 3.73}, RoundingCase{1.634999999995, -2, 1.64},
                             RoundingCase{0.774999999995, -2, 0.78}, RoundingCase{1.754999999995, -2, 1.75}));

TEST(RoundABNT, TheToleranceIsTheDeltaPassedIn) {
    EXPECT_EQ(RoundABNT(2.3451, -2, kDelta), 2.35);
    EXPECT_EQ(RoundABNT(2.3451, -2, 0.2), 2.34);  // rest 0.1 no longer exceeds it
}

TEST(RoundABNT, NonFiniteOrTooLargeIsAnInvalidOperation) {
    // magnitude / 10 reaching 2^63 is where Trunc gives up: 10 x 2^63 is a double.
    const double tenTimesTwoPow63 = 0x1p63 * 10;
    for (double value :
         {std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
          std::numeric_limits<double>::quiet_NaN(), tenTimesTwoPow63, -tenTimesTwoPow63, 1e20, DBL_MAX}) {
        SCOPED_TRACE(value);
        try {
            RoundABNT(value, -2, kDelta);
            ADD_FAILURE() << "no error";
        } catch (const EInvalidOp &error) {
            EXPECT_STREQ(error.what(), "Invalid floating point operation");
        }
    }
    EXPECT_NO_THROW(RoundABNT(std::nextafter(tenTimesTwoPow63, 0.0), -2, kDelta));
}

TEST(RoundABNT, TooManyPlacesForTheIntegerStepsIsAnInvalidOperation) {
    // 2.345 scaled by 10^37 no longer fits the 64-bit integer of the kept digits.
    EXPECT_THROW(RoundABNT(2.345, -37, kDelta), EInvalidOp);
}

struct SimpleRoundCase {
    long double value;
    TRoundToRange digit;
    long double expected;
};

TEST(SimpleRoundToEX, RoundsHalfAwayFromZeroToTheMultiple) {
    const SimpleRoundCase cases[] = {
        {2.5L, 0, 3.0L},       {-2.5L, 0, -3.0L},          {2.4999L, 0, 2.0L},
        {1235.0L, 1, 1240.0L}, {-1235.0L, 1, -1240.0L},    {1234.5L, 1, 1230.0L},
        {-0.0L, 0, 0.0L},      {0.0000000015L, -9, 2e-9L}, {-0.0000000015L, -9, -2e-9L},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(static_cast<double>(c.value));
        EXPECT_EQ(SimpleRoundToEX(c.value, c.digit), c.expected);
    }
}

TEST(SimpleRoundToEX, FaultsRaiseTheirErrors) {
    EXPECT_THROW(SimpleRoundToEX(std::numeric_limits<long double>::quiet_NaN(), -9), EInvalidOp);
    EXPECT_THROW(SimpleRoundToEX(std::numeric_limits<long double>::max(), -9), EOverflow);
    EXPECT_EQ(SimpleRoundToEX(std::numeric_limits<long double>::infinity(), -9),
              std::numeric_limits<long double>::infinity());
}

}  // namespace
