#include "decimal_text.h"

#include <charconv>
#include <cmath>
#include <string>

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    return text;
}

std::string_view LeadingDigits(std::string_view text) {
    std::size_t count = 0;
    while (count < text.size() && IsDigit(text[count])) ++count;
    return text.substr(0, count);
}

}  // namespace

// A digit on either side of the point is enough: "5." and ".5" pass, "." and "-" do not. Anything
// left after the fraction, such as an exponent or a comma, refuses the text.
std::optional<DecimalText> DecimalText::Parse(std::string_view text) {
    text = Trimmed(text);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    const std::string_view whole = LeadingDigits(text);
    text.remove_prefix(whole.size());
    std::string_view fraction;
    if (!text.empty() && text.front() == '.') {
        text.remove_prefix(1);
        fraction = LeadingDigits(text);
        text.remove_prefix(fraction.size());
    }
    if (!text.empty() || (whole.empty() && fraction.empty())) return std::nullopt;
    return DecimalText(negative, whole, fraction);
}

// Gives the value times ten to the power of places, ties to even. With places 1, "1.25" gives 12,
// "1.35" gives 14 and "1.251" gives 13.
std::optional<std::int64_t> DecimalText::Scaled(int places) const {
    // Past 2^64 the magnitude can only grow: stop counting and report it.
    constexpr unsigned __int128 kCap = static_cast<unsigned __int128>(1) << 64;
    unsigned __int128 magnitude = 0;
    bool tooLarge = false;
    auto append = [&](char digit) {
        if (tooLarge) return;
        magnitude = magnitude * 10 + static_cast<unsigned>(digit - '0');
        if (magnitude > kCap) tooLarge = true;
    };
    for (char digit : whole_) append(digit);
    const std::size_t kept = static_cast<std::size_t>(places < 0 ? 0 : places);
    // Missing places are filled with zeros: "1.5" at 4 places gives 15000.
    for (std::size_t i = 0; i < kept; ++i) append(i < fraction_.size() ? fraction_[i] : '0');
    if (tooLarge) return std::nullopt;

    if (fraction_.size() > kept) {
        const char first = fraction_[kept];
        const bool restNonZero = fraction_.find_first_not_of('0', kept + 1) != std::string_view::npos;
        const bool odd = (magnitude & 1) != 0;
        // A 5 with only zeros behind it is a tie, and goes up only from an odd magnitude. The sign
        // is applied later, so "-1.25" gives -12 just as "1.25" gives 12.
        if (first > '5' || (first == '5' && (restNonZero || odd))) ++magnitude;
    }

    constexpr unsigned __int128 kMaxPositive = (static_cast<unsigned __int128>(1) << 63) - 1;
    if (negative_) {
        if (magnitude > kMaxPositive + 1) return std::nullopt;
        // Negated as unsigned, because 2^63 has no positive int64 to negate.
        return static_cast<std::int64_t>(0 - static_cast<std::uint64_t>(magnitude));
    }
    if (magnitude > kMaxPositive) return std::nullopt;
    return static_cast<std::int64_t>(magnitude);
}

std::optional<double> DecimalText::ToDouble() const {
    std::string digits;
    // The 3 covers the sign, the point and a zero for an empty side.
    digits.reserve(whole_.size() + fraction_.size() + 3);
    if (negative_) digits += '-';
    digits += whole_.empty() ? std::string_view("0") : whole_;
    digits += '.';
    digits += fraction_.empty() ? std::string_view("0") : fraction_;
    double value = 0;
    // from_chars ignores the locale, so the point is read as one everywhere.
    const auto [end, error] =
        std::from_chars(digits.data(), digits.data() + digits.size(), value, std::chars_format::fixed);
    // This one code stands for both too large and too small; a nonzero digit before the point
    // marks the too large.
    if (error == std::errc::result_out_of_range) {
        // Too small rounds to zero; only the too large fail.
        if (digits.find_first_of("123456789") < digits.find('.')) return std::nullopt;
        return negative_ ? -0.0 : 0.0;
    }
    if (error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
    return value;
}
