/*
 * Derives every measure from the character code and one property of the face, whether its pitch is
 * variable. FaceKey and LoadFace both read just that property, so equal keys mean equal metrics.
 * No font file is opened.
 */
#include "platform/text/measuring_fixed_service.h"

#include <string_view>

#include "platform/text/char_width_class.h"

namespace plat {

namespace {

// The width of a printable ASCII character in a face of variable pitch.
int16_t ProportionalAsciiWidth(char32_t code) {
    constexpr std::u32string_view kNarrow = U" !'(),./:;Iijlt|";
    constexpr std::u32string_view kWide = U"@MWmw";
    // The two lists come before the ranges because they hold letters too: 'i' gives 256 and 'M'
    // 896, while 'A' falls through to 704 and '#' to kHalfCell.
    if (kNarrow.find(code) != std::u32string_view::npos) return 256;
    if (kWide.find(code) != std::u32string_view::npos) return 896;
    if (code >= U'A' && code <= U'Z') return 704;
    if ((code >= U'a' && code <= U'z') || (code >= U'0' && code <= U'9')) return 576;
    return kHalfCell;
}

class FixedFaceMetrics : public FaceMetrics {
public:
    explicit FixedFaceMetrics(bool variablePitch) : variablePitch_(variablePitch) {}

    FontLineMetrics LineMetrics(TextDirection direction) const override {
        if (direction == TextDirection::kVertical) return {kHalfCell, kHalfCell};
        return {900, 124};
    }

protected:
    GlyphAdvance ReadAdvance(char32_t code) const override {
        int16_t horizontal = IsFullWidthCode(code) ? kFullCell : kHalfCell;
        if (variablePitch_ && code >= 0x20 && code <= 0x7E) horizontal = ProportionalAsciiWidth(code);
        // Each code is reported as having a glyph, so this service has no missing characters.
        return {horizontal, static_cast<int16_t>(kFullCell), true};
    }

private:
    bool variablePitch_;
};

}  // namespace

bool FixedMeasuringService::FaceKey(const FontDescription& resolved, std::string& key) const {
    key = IsVariablePitch(resolved.pitchAndFamily) ? "variable" : "fixed";
    return true;
}

std::shared_ptr<const FaceMetrics> FixedMeasuringService::LoadFace(const FontDescription& resolved) {
    return std::make_shared<FixedFaceMetrics>(IsVariablePitch(resolved.pitchAndFamily));
}

}  // namespace plat
