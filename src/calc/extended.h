#pragma once

// The Extended primitives of the amount arithmetic. Extended is the x87
// 80-bit format, which g++ gives as `long double` on x86-64; every
// intermediate of the rounding stays in it and is rounded to double only
// where the result is stored as one.
//
// Faults are checked explicitly (the hardware exceptions stay masked): a
// conversion to an integer of a value that is not finite or does not fit
// raises EInvalidOp, never undefined behaviour.

#include <cmath>
#include <cstdint>
#include <limits>

static_assert(std::numeric_limits<long double>::radix == 2 &&
                  std::numeric_limits<long double>::digits == 64 &&
                  std::numeric_limits<long double>::max_exponent == 16384 &&
                  std::numeric_limits<long double>::min_exponent == -16381,
              "the amount arithmetic needs long double to be the x87 80-bit extended format");

using Extended = long double;

namespace extended {

// Out of line so that the fast paths carry no exception set-up.
[[noreturn]] void RaiseInvalidOp();
[[noreturn]] void RaiseZeroDivide();
[[noreturn]] void RaiseOverflow();

inline constexpr Extended kTwoPow63 = 0x1p63L;

// An Extended that holds a whole number in the signed 64-bit range, as that
// integer. fistp converts it exactly; the plain cast would reload the x87
// control word twice to truncate, which is most of the cost of a rounding.
inline std::int64_t WholeToInt64(Extended whole) {
    std::int64_t result;
    __asm__("fistpll %0" : "=m"(result) : "t"(whole) : "st");
    return result;
}

// x truncated toward zero, as Extended (keeps the sign of a zero result;
// values without a fraction, infinities and NaN come back unchanged).
inline Extended Int(Extended x) {
    const Extended magnitude = std::fabs(x);
    if (!(magnitude < kTwoPow63)) return x;
    // Below 2^63 the sum has no fraction bits left: the magnitude comes out
    // whole, at most one above, whatever the rounding direction.
    Extended whole = (magnitude + kTwoPow63) - kTwoPow63;
    if (whole > magnitude) whole -= 1.0L;
    return std::copysign(whole, x);
}

// x minus Int of x; the difference is exact.
inline Extended Frac(Extended x) {
    return x - Int(x);
}

// x truncated toward zero as a signed 64-bit integer. A value that is not
// finite or whose magnitude is 2^63 or more is an invalid operation.
inline std::int64_t Trunc(Extended x) {
    if (!(std::fabs(x) < kTwoPow63)) RaiseInvalidOp();
    return WholeToInt64(Int(x));
}

// x rounded to the nearest integer, ties to even, as a signed 64-bit
// integer, independent of the rounding direction in force; a result outside
// the signed 64-bit range is an invalid operation.
inline std::int64_t Round(Extended x) {
    // 2^63 - 0.5 is a tie that goes to the even 2^63, one past the range.
    if (!(x >= -kTwoPow63 && x < kTwoPow63 - 0.5L)) RaiseInvalidOp();
    const Extended whole = Int(x);    // -2^63 stays as it is
    const Extended rest = x - whole;  // exact
    std::int64_t rounded = WholeToInt64(whole);
    const bool odd = (rounded & 1) != 0;
    if (rest > 0.5L || (rest == 0.5L && odd)) {
        ++rounded;
    } else if (rest < -0.5L || (rest == -0.5L && odd)) {
        --rounded;
    }
    return rounded;
}

// base to the power of n by repeated squaring in Extended. A power beyond
// the Extended range overflows.
constexpr Extended PowerOfMagnitude(Extended base, unsigned n) {
    const bool finiteBase = __builtin_isfinite(base);
    Extended result = 1.0L;
    while (n != 0) {
        if (n & 1u) result *= base;
        n >>= 1;
        if (n != 0) base *= base;
    }
    if (finiteBase && __builtin_isinf(result)) RaiseOverflow();
    return result;
}

// |exponent| without overflow, also for the most negative int.
constexpr unsigned Magnitude(int exponent) {
    return exponent < 0 ? 0u - static_cast<unsigned>(exponent) : static_cast<unsigned>(exponent);
}

// base to the power of |exponent|; for a negative exponent, 1 divided by
// that power, rounded to Extended.
constexpr Extended IntPower(Extended base, int exponent) {
    const Extended power = PowerOfMagnitude(base, Magnitude(exponent));
    if (exponent >= 0) return power;
    if (power == 0.0L) RaiseZeroDivide();
    return 1.0L / power;
}

}  // namespace extended

// Establishes the arithmetic environment the amounts are computed in: x87
// precision control at 64-bit significands, rounding to nearest with ties
// to even (x87 and SSE), every hardware exception masked (the code checks
// its faults itself). Called once at start-up; the defaults of the platform
// already match, this makes sure nothing loaded before has changed them.
void SetArithmeticEnvironment();
