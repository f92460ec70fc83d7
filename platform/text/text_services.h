#pragma once
// The text library's services that drawing calls: the description of the edit-mark font, the
// default description of text objects, and the width of one glyph.

#include <cstdint>
#include <string_view>

#include "platform/text/face_metrics.h"
#include "platform/text/font_description.h"

namespace plat {

// The face of the edit marks (tab, returns, page break, full-width space and the other marks
// of the line); its glyphs are strokes of our own, drawn by the graphics devices. Vertical
// lines name it with a leading "@".
inline constexpr std::u16string_view kEditMarkFaceName = u"VellEditMark";
inline constexpr std::u16string_view kEditMarkVerticalFaceName = u"@VellEditMark";

// The edit-mark font description: face kEditMarkFaceName, regular weight, Shift-JIS character
// set, fixed pitch, every size field 0. Kind 1 is the screen's; every kind gives the same
// description. Made once per process.
const FontDescription& EditMarkFontDescription(int32_t kind);

// The description a text object starts from: the current font service's default serif face
// (DefaultFont::kB) in the regular style, every size field 0.
FontDescription DefaultTextFontDescription();

// What a glyph measures when it cannot be measured.
inline constexpr int32_t kGlyphWidthFallback = 353;

// The advance of one character of the description at a character size (the result is in the
// size's units), along a line of the direction, through the current measuring service.
// kGlyphWidthFallback when the size is not positive or no font can be opened.
int32_t MeasureGlyphWidth(const FontDescription& description, int32_t size, char32_t code, TextDirection direction);

}  // namespace plat
