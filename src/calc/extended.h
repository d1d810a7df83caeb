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

// x truncated toward zero, as Extended (keeps the sign of a zero result;
// values without a fraction, infinities and NaN come back unchanged).
inline Extended Int(Extended x) {
    if (!(std::fabs(x) < kTwoPow63)) return x;
    return std::copysign(static_cast<Extended>(static_cast<std::int64_t>(x)), x);
}

// x minus Int of x; the difference is exact.
inline Extended Frac(Extended x) { return x - Int(x); }

// x truncated toward zero as a signed 64-bit integer. A value that is not
// finite or whose magnitude is 2^63 or more is an invalid operation.
inline std::int64_t Trunc(Extended x) {
    if (!(std::fabs(x) < kTwoPow63)) RaiseInvalidOp();
    return static_cast<std::int64_t>(x);
}

// x rounded to the nearest integer, ties to even, as a signed 64-bit
// integer. Done by hand so that it does not depend on the rounding mode;
// a result outside the signed 64-bit range is an invalid operation.
inline std::int64_t Round(Extended x) {
    // 2^63 - 0.5 is a tie that goes to the even 2^63, one past the range.
    if (!(x >= -kTwoPow63 && x < kTwoPow63 - 0.5L)) RaiseInvalidOp();
    std::int64_t whole = static_cast<std::int64_t>(x);
    const Extended rest = x - static_cast<Extended>(whole);  // exact
    const bool odd = (whole & 1) != 0;
    if (rest > 0.5L || (rest == 0.5L && odd)) {
        ++whole;
    } else if (rest < -0.5L || (rest == -0.5L && odd)) {
        --whole;
    }
    return whole;
}

// base to the power of n by repeated squaring in Extended. A power beyond
// the Extended range overflows.
inline Extended PowerOfMagnitude(Extended base, unsigned n) {
    const bool finiteBase = std::isfinite(base);
    Extended result = 1.0L;
    while (n != 0) {
        if (n & 1u) result *= base;
        n >>= 1;
        if (n != 0) base *= base;
    }
    if (finiteBase && std::isinf(result)) RaiseOverflow();
    return result;
}

// |exponent| without overflow, also for the most negative int.
inline unsigned Magnitude(int exponent) {
    return exponent < 0 ? 0u - static_cast<unsigned>(exponent) : static_cast<unsigned>(exponent);
}

// base to the power of |exponent|; for a negative exponent, 1 divided by
// that power, rounded to Extended.
inline Extended IntPower(Extended base, int exponent) {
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
