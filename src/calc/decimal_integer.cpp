/*
 * Reads a signed decimal integer digit by digit, refusing stray characters and values beyond 32
 * bits.
 */
#include "calc/decimal_integer.h"

#include <limits>

std::optional<std::int32_t> ReadDecimalInt32(std::u16string_view text) {
    std::size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) {
        negative = text[i] == u'-';
        ++i;
    }
    if (i == text.size()) return std::nullopt;

    // The magnitude may reach 2^31, the size of the most negative value.
    constexpr std::int64_t kLimit = std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1;
    std::int64_t magnitude = 0;
    for (; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (c < u'0' || c > u'9') return std::nullopt;
        magnitude = magnitude * 10 + (c - u'0');
        // Tested after each digit, so a long text cannot overflow the 64-bit magnitude.
        if (magnitude > kLimit) return std::nullopt;
    }
    // 2147483648 fits only with a minus sign.
    if (!negative && magnitude == kLimit) return std::nullopt;
    return static_cast<std::int32_t>(negative ? -magnitude : magnitude);
}
