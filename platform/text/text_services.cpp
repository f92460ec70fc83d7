/*
 * Supplies drawing code with ready font descriptions and single glyph widths. A width is measured
 * by opening a font for that one call through the current measuring service; failure to open it
 * yields the fallback width.
 */
#include "platform/text/text_services.h"

#include <algorithm>
#include <cstdint>

#include "platform/text/font_service.h"
#include "platform/text/measuring_service.h"

namespace plat {

const FontDescription& EditMarkFontDescription(int32_t /*kind*/) {
    static const FontDescription description = [] {
        FontDescription d;
        d.weight = kRegularWeight;
        d.charSet = kShiftJisCharSet;
        d.pitchAndFamily = kFixedPitch | kModernFamily;
        d.SetFaceName(kEditMarkFaceName);
        d.SetStyleName(kRegularStyleName);
        return d;
    }();
    return description;
}

FontDescription DefaultTextFontDescription() { return CurrentFontService().DefaultDescription(DefaultFont::kB); }

int32_t MeasureGlyphWidth(const FontDescription& description, int32_t size, char32_t code, TextDirection direction) {
    std::unique_ptr<MeasuringFont> font;
    if (!Opened(CurrentMeasuringService().OpenFont(description, size, direction, font))) return kGlyphWidthFallback;
    // Widths come in parts of kFullCell, so half a cell at size 200 gives 100. The product is
    // formed in 64 bits because it can exceed 32 before the division.
    const int64_t width = int64_t{font->CharWidth(code)} * size / kFullCell;
    // A glyph of zero width, or one that rounds down to zero, also gets the fallback.
    return width > 0 ? static_cast<int32_t>(std::min<int64_t>(width, INT32_MAX)) : kGlyphWidthFallback;
}

}  // namespace plat
