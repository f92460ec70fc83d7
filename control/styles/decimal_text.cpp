#include "control/styles/decimal_text.h"

#include <iterator>
#include <new>

namespace vlk {

bool AppendDecimal(std::u16string& text, int32_t value) {
    char16_t digits[12];
    char16_t* first = std::end(digits);
    // The magnitude as unsigned, so that the lowest value has one too.
    uint32_t magnitude = value < 0 ? 0u - static_cast<uint32_t>(value) : static_cast<uint32_t>(value);
    do {
        *--first = static_cast<char16_t>(u'0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    if (value < 0) *--first = u'-';
    try {
        text.append(first, std::end(digits));
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

}  // namespace vlk
