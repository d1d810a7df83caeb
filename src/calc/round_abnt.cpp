#include "round_abnt.h"

#include <cmath>
#include <cstdint>

#include "extended.h"

using extended::Frac;
using extended::Int;
using extended::IntPower;
using extended::Trunc;

namespace {

// 1 / 10^9 rounded to Extended, as IntPower forms it for -9.
constexpr Extended kNinePlaces = IntPower(10.0L, -9);

// SimpleRoundToEX with its factor already formed, so that RoundABNT does not
// form the factor of its constant -9 on every call.
inline Extended SimpleRoundWithFactor(Extended AValue, Extended LFactor) {
    // The sign test is an ordered comparison: NaN makes it invalid.
    if (std::isnan(AValue)) extended::RaiseInvalidOp();
    const Extended scaled = AValue / LFactor;
    if (std::isinf(scaled) && std::isfinite(AValue)) extended::RaiseOverflow();
    Extended result;
    if (AValue < 0) {
        result = Int(scaled - 0.5L) * LFactor;
    } else {
        result = Int(scaled + 0.5L) * LFactor;
    }
    if (std::isinf(result) && std::isfinite(AValue)) extended::RaiseOverflow();
    return result;
}

}  // namespace

long double SimpleRoundToEX(long double AValue, TRoundToRange ADigit) {
    return SimpleRoundWithFactor(AValue, IntPower(10.0L, ADigit));
}

double RoundABNT(double AValue, TRoundToRange Digits, double Delta) {
    if (std::isnan(AValue)) extended::RaiseInvalidOp();
    // Strict: -0 is not negative, so -0 comes back as +0.
    const bool Negativo = AValue < 0;
    const Extended Pow = extended::PowerOfMagnitude(10.0L, extended::Magnitude(Digits));

    // The magnitude's whole tens, and the rest of it divided by ten.
    Extended PowValue = std::fabs(static_cast<Extended>(AValue)) / 10.0L;
    const std::int64_t IntValue = Trunc(PowValue);
    const Extended FracValue = Frac(PowValue);

    // Units digit and kept decimals in the integer part, dropped decimals in
    // the fraction; the pre-rounding to nine places absorbs the binary
    // representation error of AValue.
    PowValue = SimpleRoundWithFactor((FracValue * 10.0L) * Pow, kNinePlaces);
    std::int64_t IntCalc = Trunc(PowValue);
    const std::int64_t FracCalc = Trunc(Frac(PowValue) * 100.0L);  // first two dropped digits

    if (FracCalc > 50) {
        ++IntCalc;
    } else if (FracCalc == 50) {
        const std::int64_t LastNumber = extended::Round(Frac(static_cast<Extended>(IntCalc) / 10.0L) * 10.0L);
        if (LastNumber % 2 != 0) {
            ++IntCalc;
        } else {
            // What follows the 5, in units of the 5's place; a rest up to
            // Delta counts as zero.
            const double RestPart = static_cast<double>(Frac(PowValue * 10.0L));
            if (std::isnan(Delta)) extended::RaiseInvalidOp();
            if (RestPart > Delta) ++IntCalc;
        }
    }

    // IntValue x 10 in Extended equals the 64-bit product wherever that
    // fits, and stays a sound value (rounded once) where it would not.
    double Result =
        static_cast<double>(static_cast<Extended>(IntValue) * 10.0L + static_cast<Extended>(IntCalc) / Pow);
    if (Negativo) Result = -Result;
    return Result;
}
