#pragma once

#include <cstdint>

#include "calc/currency.h"

// The rules by which a nozzle's chain of sales is judged.

// A break in the chain is a gap when the later sale starts more than 0,05
// above the earlier sale's end, both rounded to two places.
inline constexpr Currency kGapThreshold = Currency::FromRaw(500);

inline constexpr bool IsGap(Currency rounded_break) {
    return rounded_break > kGapThreshold;
}

// The fastest dispensers (high-flow diesel) deliver about 130 L a minute:
// more litres than that in the time between two sales cannot have left the
// nozzle, and the gap is a jump of the totalizer, not a lost fueling.
inline constexpr std::int64_t kMaxLitresPerMinute = 130;

// Whether `litres` could have left a nozzle in `seconds` (at least one minute
// is counted, so up to 130 L is always possible). Exact: no rounding.
inline constexpr bool NozzleCouldDeliver(Currency litres, std::int64_t seconds) {
    const std::int64_t counted = seconds < 60 ? 60 : seconds;
    // litres x 60 <= 130 x seconds, in ten-thousandths of a litre; 128 bits
    // hold both sides whatever the amounts.
    return static_cast<__int128>(litres.Raw()) * 60 <=
           static_cast<__int128>(kMaxLitresPerMinute) * Currency::kScale * counted;
}
