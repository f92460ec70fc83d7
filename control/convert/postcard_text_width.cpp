/*
 * Measures text in half places, so that half-width characters add up without fractions.
 */
#include "control/convert/postcard_text_width.h"

namespace vlk {

bool IsHalfWidthPlace(char16_t unit) { return unit < 0x80 || (unit >= 0xFF61 && unit <= 0xFF9F); }

size_t TextWidthHalfPlaces(std::u16string_view text) {
    size_t halves = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i];
        // Skipping the low half makes a pair count 2 rather than 4.
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) ++i;
        halves += IsHalfWidthPlace(unit) ? 1 : 2;
    }
    return halves;
}

}  // namespace vlk
