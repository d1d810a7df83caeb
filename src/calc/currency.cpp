/*
 * Converts and computes amounts on the raw integer, in extended precision where a fraction can
 * arise.
 */
#include "currency.h"

#include "extended.h"

Currency Currency::FromDouble(double value) {
    return Currency(extended::Round(static_cast<Extended>(value) * 10000.0L));
}

double Currency::ToDouble() const {
    return static_cast<double>(static_cast<Extended>(raw_) / 10000.0L);
}

Currency Currency::operator+(Currency other) const {
    std::int64_t sum;
    // The builtin reports overflow without the undefined behaviour of a signed addition.
    if (__builtin_add_overflow(raw_, other.raw_, &sum)) extended::RaiseInvalidOp();
    return Currency(sum);
}

Currency Currency::operator-(Currency other) const {
    std::int64_t difference;
    if (__builtin_sub_overflow(raw_, other.raw_, &difference)) extended::RaiseInvalidOp();
    return Currency(difference);
}

Currency Currency::Product(Currency a, Currency b) {
    // Two raws multiplied carry the scale twice, so one is divided out: 1.5 x 2 is 15000 x 20000 /
    // 10000 = 30000.
    return Currency(
        extended::Round(static_cast<Extended>(a.raw_) * static_cast<Extended>(b.raw_) / 10000.0L));
}

double Currency::ProductAsDouble(Currency a, Currency b) {
    return static_cast<double>(static_cast<Extended>(a.raw_) * static_cast<Extended>(b.raw_) / 100000000.0L);
}
