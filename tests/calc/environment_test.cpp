/*
 * Checks the floating-point state the calculations rely on and the Extended primitives built on
 * it. SetArithmeticEnvironment must bring back the 64-bit significand and rounding to nearest
 * after other code has changed them; Trunc, Round, Int, Frac and IntPower are then probed where
 * results stop fitting.
 */
#include "calc/extended.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <cstdint>

#include "calc/exception.h"

namespace {

std::uint16_t X87ControlWord() {
    std::uint16_t control;
    __asm__ volatile("fnstcw %0" : "=m"(control));
    return control;
}

void SetX87ControlWord(std::uint16_t control) {
    __asm__ volatile("fldcw %0" : : "m"(control));
}

TEST(ArithmeticEnvironment, RestoresExtendedPrecisionAndRoundingToNearest) {
    // Double precision and rounding up, as a foreign library might leave it.
    SetX87ControlWord(static_cast<std::uint16_t>((X87ControlWord() & ~0x0F00u) | 0x0A00u));
    std::fesetround(FE_UPWARD);

    SetArithmeticEnvironment();

    EXPECT_EQ(X87ControlWord() & 0x0F3Fu, 0x033Fu);  // 64-bit significand, nearest, faults masked
    EXPECT_EQ(std::fegetround(), FE_TONEAREST);
    // volatile keeps the compiler from folding the division, so it runs under the restored control
    // word.
    volatile long double third = 1.0L;
    third = third / 3.0L;
    EXPECT_EQ(third, 0xa.aaaaaaaaaaaaaabp-5L);  // all 64 bits, last one rounded to nearest
}

TEST(ExtendedPrimitives, TruncRoundAndIntAtTheEdgesOfTheIntegerRange) {
    using namespace extended;
    EXPECT_EQ(Trunc(-2.9L), -2);
    EXPECT_EQ(Trunc(0x1p63L - 1.0L), INT64_MAX);
    EXPECT_THROW(Trunc(0x1p63L), EInvalidOp);
    EXPECT_THROW(Trunc(-0x1p63L), EInvalidOp);  // magnitude 2^63 is out, also negative
    EXPECT_THROW(Trunc(__builtin_nanl("")), EInvalidOp);
    EXPECT_THROW(Trunc(-__builtin_infl()), EInvalidOp);

    EXPECT_EQ(Round(0.5L), 0);
    EXPECT_EQ(Round(1.5L), 2);
    EXPECT_EQ(Round(-1.5L), -2);
    EXPECT_EQ(Round(-0.5000000001L), -1);
    // Round accepts -2^63, which Trunc refuses above.
    EXPECT_EQ(Round(-0x1p63L), INT64_MIN);
    EXPECT_EQ(Round(0x1p63L - 1.0L), INT64_MAX);
    EXPECT_THROW(Round(0x1p63L - 0.5L), EInvalidOp);  // tie to the even 2^63
    EXPECT_EQ(Round(0x1p63L - 1.5L), INT64_MAX - 1);  // tie to the even 2^63 - 2
    EXPECT_THROW(Round(-0x1p63L - 1.0L), EInvalidOp);

    EXPECT_EQ(Int(-2.5L), -2.0L);
    EXPECT_TRUE(std::signbit(Int(-0.25L)));
    // The value exceeds 64-bit integers, so Int cannot work by converting to one.
    EXPECT_EQ(Int(0x1p70L + 0x1p8L), 0x1p70L + 0x1p8L);
    EXPECT_EQ(Frac(-2.75L), -0.75L);

    EXPECT_EQ(IntPower(10.0L, 9), 1e9L);
    // A negative exponent must match the reciprocal of the positive power, to the last bit.
    EXPECT_EQ(IntPower(10.0L, -2), 1.0L / 100.0L);
    EXPECT_THROW(IntPower(10.0L, 5000), EOverflow);
}

}  // namespace
