// The 32-bit integer typed in a box (the Port box, the spin box), checked
// against a plain reading of the same text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

#include "calc/decimal_integer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    // Two bytes a character, so that characters beyond Latin-1 come too.
    std::u16string text;
    for (std::size_t i = 0; i + 1 < size; i += 2) text += static_cast<char16_t>(data[i] | data[i + 1] << 8);
    const auto value = ReadDecimalInt32(text);

    // The reference: a sign, then 1 to 11 digits (leading zeros skipped), in range.
    std::size_t i = text.empty() || (text[0] != u'+' && text[0] != u'-') ? 0 : 1;
    const bool negative = i == 1 && text[0] == u'-';
    bool digits = i < text.size();
    for (std::size_t j = i; j < text.size(); ++j) digits = digits && text[j] >= u'0' && text[j] <= u'9';
    std::optional<std::int32_t> expected;
    if (digits) {
        while (i + 1 < text.size() && text[i] == u'0') ++i;
        if (text.size() - i <= 10) {
            std::int64_t magnitude = 0;
            for (; i < text.size(); ++i) magnitude = magnitude * 10 + (text[i] - u'0');
            const std::int64_t signedValue = negative ? -magnitude : magnitude;
            if (signedValue >= INT32_MIN && signedValue <= INT32_MAX)
                expected = static_cast<std::int32_t>(signedValue);
        }
    }
    if (value != expected) std::abort();
    return 0;
}
