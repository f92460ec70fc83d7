/*
 * Binds a shared face to a size and direction and answers width questions from it. The size does
 * not enter the widths, which stay in 1024ths.
 */
#include "platform/text/measuring_font.h"

#include <utility>

#include "platform/text/char_width_class.h"
#include "platform/util/utf16_string.h"

namespace plat {

MeasuringFont::MeasuringFont(std::shared_ptr<const FaceMetrics> face, const FontDescription& resolved, int32_t size,
                             TextDirection direction)
    : face_(std::move(face)), resolved_(resolved), size_(size), direction_(direction) {}

int32_t MeasuringFont::CharWidth(char32_t code) const { return face_->Advance(code, direction_); }

bool MeasuringFont::GetCharWidths(std::u16string_view codes, std::span<int32_t> widths) const {
    if (codes.size() != widths.size()) return false;
    for (size_t i = 0; i < codes.size(); ++i) {
        const char16_t unit = codes[i];
        if (IsHighSurrogate(unit) && i + 1 < codes.size() && IsLowSurrogate(codes[i + 1])) {
            widths[i] = CharWidth(CombineSurrogates(unit, codes[i + 1]));
            // The extra increment steps over the low surrogate: D842 DFB7 puts the width of
            // U+20BB7 in the first place and 0 in the second.
            widths[++i] = 0;
            continue;
        }
        widths[i] = CharWidth(unit);
    }
    return true;
}

bool MeasuringFont::IsFullWidth(char32_t code) const { return IsFullWidthCode(code); }

bool MeasuringFont::IsProportional(char32_t code) const {
    if (!IsVariablePitch(resolved_.pitchAndFamily)) return false;
    // Tests the horizontal advance even in a vertical font, so the answer does not depend on
    // direction. A full-width character advancing 900 is proportional, one advancing kFullCell is
    // not.
    return !IsFullWidthCode(code) || face_->Advance(code, TextDirection::kHorizontal) != kFullCell;
}

}  // namespace plat
