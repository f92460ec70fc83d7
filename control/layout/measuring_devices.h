#pragma once
// The document's measuring devices of the text services: one for horizontal and one for
// vertical fonts, each remembering the font selected into it so that consecutive runs in one
// font select nothing, and the reference font that stands in for a font id that names nothing
// measurable. Fonts are made at a character size of 1024: widths come back in 1024ths of the
// character size, as the line layout keeps them.

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

#include "control/layout/measuring_font_cache.h"
#include "platform/text/font_description.h"
#include "platform/text/measuring_device.h"

namespace vlk {

// The code that stands for a code of the text when it is measured: control codes 0-9, 15, 17
// and 19-31 measure as a space, the soft hyphen (4) as a hyphen, the end mark 0xFFFF as a line
// feed; break codes and every other code measure as themselves.
char16_t MeasuredCodeOf(char16_t code);

// One device for one direction.
class CTextMeasuringDevice {
public:
    static constexpr int16_t kNoFontSelected = INT16_MIN;

    explicit CTextMeasuringDevice(plat::TextDirection direction) : device_(direction) {}

    plat::TextDirection Direction() const { return device_.Direction(); }
    // Selects the font of the description (made once per description and kept), unless fontId
    // is the one selected. The first font that a selection replaces is kept for RestoreFont; later ones
    // are released. 1 when the font is selected, 0 when it cannot be made (the selection stays).
    [[nodiscard]] int32_t SelectFont(int16_t fontId, const plat::FontDescription& description);
    int16_t SelectedFontId() const { return selectedId_; }
    // Selects the font that was selected before the first SelectFont again.
    void RestoreFont();

    // The widths of the codes (each through MeasuredCodeOf) in 1024ths of the character size;
    // false, with widths untouched, when no font is selected or the lengths differ.
    [[nodiscard]] bool MeasureWidths(std::u16string_view codes, std::span<int32_t> widths) const;
    // The width of one code (through MeasuredCodeOf) in the font of the description, without
    // selecting it; the selection stays. -1 when the font cannot be made.
    int32_t MeasureAlone(const plat::FontDescription& description, char16_t code);
    // Whether the selected font reports a full-width glyph for the code.
    bool IsFullWidth(char16_t code) const;
    // Whether the selected font sets the code as a proportional glyph.
    bool IsProportional(char16_t code) const;

private:
    plat::MeasuringDevice device_;
    CMeasuringFontCache fonts_;
    int16_t selectedId_ = kNoFontSelected;
    std::unique_ptr<plat::MeasuringFont> restoreFont_;
    bool restoreKept_ = false;
};

// Whether a font record marks its font as one for vertical writing: its face name starts
// with '@'.
bool IsVerticalFont(const plat::FontDescription& description);

// The document's pair of devices, made on first use, and their reference font.
class CMeasuringDevice {
public:
    CTextMeasuringDevice& GetHorizontal();
    CTextMeasuringDevice& GetVertical();
    CTextMeasuringDevice& Get(plat::TextDirection direction) {
        return direction == plat::TextDirection::kVertical ? GetVertical() : GetHorizontal();
    }
    // The device for vertical fonts when the record marks the font as vertical, else the one
    // for horizontal fonts.
    CTextMeasuringDevice& ForFont(const plat::FontDescription& description) {
        return IsVerticalFont(description) ? GetVertical() : GetHorizontal();
    }

    // The font that measures where a character's font cannot be described: the page-layout
    // style's font once a document is loaded, else the font service's default B.
    void SetReferenceFont(const plat::FontDescription& description);
    const plat::FontDescription& GetReferenceFont();

private:
    std::unique_ptr<CTextMeasuringDevice> horizontal_;
    std::unique_ptr<CTextMeasuringDevice> vertical_;
    std::unique_ptr<plat::FontDescription> referenceFont_;
};

}  // namespace vlk
