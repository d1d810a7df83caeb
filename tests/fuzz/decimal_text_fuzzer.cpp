// Decimal numbers written as text, and the text variants that are read
// through them as amounts, doubles and integers.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "calc/decimal_text.h"
#include "calc/exception.h"
#include "calc/extended.h"
#include "calc/variant.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    SetArithmeticEnvironment();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    const std::string text(reinterpret_cast<const char *>(data), size);
    if (const auto number = DecimalText::Parse(text)) {
        const auto whole = number->Scaled(0);
        const auto amount = number->Scaled(4);
        number->Scaled(-1);
        number->Scaled(40);
        // More places never make a value fit that did not fit with fewer.
        if (amount && !whole) std::abort();
        number->ToDouble();
    }
    const Variant variant = Variant::FromString(text);
    for (auto convert : {+[](const Variant &v) { v.ToCurrency(); }, +[](const Variant &v) { v.ToDouble(); },
                         +[](const Variant &v) { v.ToInteger(); }, +[](const Variant &v) { v.ToInt64(); }}) {
        try {
            convert(variant);
        } catch (const Exception &) {
            // Text that is no such number raises the conversion error.
        }
    }
    return 0;
}
