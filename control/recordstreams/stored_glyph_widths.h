#pragma once
// Glyph widths of proportional stored fonts for the line measurement: the font of a stored font
// number is opened once and kept while that number stays current.

#include <cstdint>
#include <memory>
#include <optional>
#include <span>

#include "platform/text/measuring_font.h"

namespace vlk {

class CStoredFontMap;

class StoredGlyphWidths {
public:
    StoredGlyphWidths();
    ~StoredGlyphWidths();
    StoredGlyphWidths(StoredGlyphWidths&&) noexcept;
    StoredGlyphWidths& operator=(StoredGlyphWidths&&) noexcept;

    // Stored font numbers from this one on are proportional.
    static constexpr uint16_t kFirstProportional = 800;
    static bool IsProportional(uint16_t fontCode) { return (fontCode & 0x0FFF) >= kFirstProportional; }

    // The width of a stored character in 1024ths of a full-width cell in the stored font;
    // nullopt when the font or the character cannot be measured.
    std::optional<int32_t> Width(CStoredFontMap* fonts, uint16_t fontCode, std::span<const uint8_t> character);
    // Forgets the open font.
    void Reset();

private:
    std::unique_ptr<plat::MeasuringFont> font_;
    uint16_t fontCode_ = 0;
    bool tried_ = false;
};

}  // namespace vlk
