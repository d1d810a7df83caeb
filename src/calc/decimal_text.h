#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

// A decimal number written as text: optional blanks, an optional sign,
// digits with an optional "." and fraction, optional blanks. No exponent, no
// grouping, no locale: "12.5", "-0.0050", ".5", "7.". It refers to the
// parsed text, which must outlive it.
class DecimalText {
public:
    // Nothing when the text is not such a number.
    static std::optional<DecimalText> Parse(std::string_view text);

    // The value times 10^places, rounded to nearest with ties to even; nothing
    // when it does not fit a signed 64-bit integer.
    std::optional<std::int64_t> Scaled(int places) const;

    // The nearest double; nothing when the value is beyond the double range.
    std::optional<double> ToDouble() const;

private:
    DecimalText(bool negative, std::string_view whole, std::string_view fraction)
        : negative_(negative), whole_(whole), fraction_(fraction) {}

    bool negative_;
    std::string_view whole_;     // digits before the point
    std::string_view fraction_;  // digits after it
};
