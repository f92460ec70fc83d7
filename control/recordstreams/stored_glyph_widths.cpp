/*
 * Measures stored characters one at a time through a single cached font. Width reopens the font
 * when the stored number changes, then decodes the character with that font's description before
 * asking for its width.
 */
#include "control/recordstreams/stored_glyph_widths.h"

#include "control/records/stored_chars.h"
#include "control/recordstreams/stored_font_map.h"
#include "platform/text/glyph_width.h"

namespace vlk {

StoredGlyphWidths::StoredGlyphWidths() = default;
StoredGlyphWidths::~StoredGlyphWidths() = default;
StoredGlyphWidths::StoredGlyphWidths(StoredGlyphWidths&&) noexcept = default;
StoredGlyphWidths& StoredGlyphWidths::operator=(StoredGlyphWidths&&) noexcept = default;

void StoredGlyphWidths::Reset() {
    font_.reset();
    fontCode_ = 0;
    tried_ = false;
}

std::optional<int32_t> StoredGlyphWidths::Width(CStoredFontMap* fonts, uint16_t fontCode,
                                                std::span<const uint8_t> character) {
    if (fonts == nullptr || character.empty()) return std::nullopt;
    // tried_ also remembers a failed opening, so a font that cannot be opened is not retried for
    // each character. It also lets number 0 open at first, although fontCode_ starts at 0.
    if (!tried_ || fontCode != fontCode_) {
        font_.reset();
        fontCode_ = fontCode;
        tried_ = true;
        plat::FontDescription description;
        if (fonts->GetStoredFontSpec(fontCode, description)) font_ = plat::OpenGlyphWidthFont(description);
    }
    if (!font_) return std::nullopt;
    const DecodedStoredChar decoded = DecodeStoredChar(character, &font_->Description());
    return plat::GlyphWidth(*font_, decoded.unit);
}

}  // namespace vlk
