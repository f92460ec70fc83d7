/*
 * Measures proportional glyphs through the current measuring service, with null and nullopt
 * telling callers to count cells instead.
 */
#include "platform/text/glyph_width.h"

#include "platform/text/measuring_service.h"

namespace plat {

namespace {

// Any positive size: widths come in 1024ths of the size.
constexpr int32_t kMeasuringSize = 1024;

}  // namespace

std::unique_ptr<MeasuringFont> OpenGlyphWidthFont(const FontDescription& description) {
    if (!IsVariablePitch(description.pitchAndFamily)) return nullptr;
    std::unique_ptr<MeasuringFont> font;
    if (CurrentMeasuringService().OpenFont(description, kMeasuringSize, TextDirection::kHorizontal, font) !=
        FontOpenResult::kOpened) {
        return nullptr;
    }
    return font;
}

std::optional<int32_t> GlyphWidth(const MeasuringFont& font, char16_t unit) {
    // Half of a surrogate pair has no width of its own. Of the control codes only those below 0x20
    // are refused; 0x7F, for example, is measured.
    if (unit < 0x20 || (unit >= 0xD800 && unit <= 0xDFFF)) return std::nullopt;
    return font.CharWidth(unit);
}

}  // namespace plat
