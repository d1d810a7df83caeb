#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

// A 32-bit integer typed in a box: an optional sign, then decimal digits,
// nothing else (no blanks, no grouping). Nothing when the text is not such a
// number or does not fit 32 bits.
std::optional<std::int32_t> ReadDecimalInt32(std::u16string_view text);
