/*
 * Turns the character state gathered from RTF into one native attribute record. The record starts
 * blank and is filled in a fixed order, because underline, strike-through, border and shading
 * share one DecoColor and the last of them to write it decides. Colours are looked up in the
 * document's colour table, except highlights, which come from a fixed palette and so work with an
 * empty table too.
 */
#include "control/rtf/rtf_char_record.h"

#include <algorithm>

#include "control/rtf/rtf_units.h"
#include "platform/gfx/colour.h"

namespace vlk {

namespace {

using plat::gfx::MakeColour;

constexpr uint32_t kHighlightPalette[17] = {
    MakeColour(0, 0, 0),       MakeColour(0, 0, 0),       MakeColour(0, 0, 255),     MakeColour(0, 255, 255),
    MakeColour(0, 255, 0),     MakeColour(255, 0, 255),   MakeColour(255, 0, 0),     MakeColour(255, 255, 0),
    MakeColour(255, 255, 255), MakeColour(0, 0, 128),     MakeColour(0, 128, 128),   MakeColour(0, 128, 0),
    MakeColour(128, 0, 128),   MakeColour(128, 0, 0),     MakeColour(128, 128, 0),   MakeColour(128, 128, 128),
    MakeColour(192, 192, 192)};
constexpr uint32_t kWhiteIndex = 8;

// The 2-bit switch of the record's flag word at shift.
void SetFlagSwitch(CTextAttrRecord& record, uint32_t shift, uint32_t value) {
    // value must be 0 to 3: it is not masked, so a larger one would spill into the neighbouring
    // bits.
    record.Flags = (record.Flags & ~(3u << shift)) | (value << shift) | CTextAttrRecord::kNotBlank;
}

// The native border kind of an RTF border kind and width (twips); 0 none.
uint32_t BorderKind(int32_t kind, int32_t width) {
    // Widths under 21 are band 0, 21 to 37 band 1 and the rest band 2, so kind 4 at width 30 gives
    // 4 + 1 = 5. Kinds 8, 10 and 12 have two results each, so bands 1 and 2 merge there.
    const int32_t band = width < 21 ? 0 : width <= 37 ? 1 : 2;
    switch (kind) {
        case 1: case 2: case 3: return static_cast<uint32_t>(1 + band);
        case 4: return static_cast<uint32_t>(4 + band);
        case 7: return 7;
        case 8: return band == 0 ? 8 : 9;
        case 10: return band == 0 ? 10 : 11;
        case 12: return band == 0 ? 12 : 13;
        case 14: return 14;
        case 15: return 15;
        default: return 0;
    }
}

uint32_t ColourAt(const std::vector<uint32_t>& colours, int32_t index) {
    // The fallback reads entry 0 unchecked, so callers must rule out an empty table first, as
    // RtfCharRecord does with hasColour.
    return index >= 0 && static_cast<size_t>(index) < colours.size() ? colours[static_cast<size_t>(index)] : colours[0];
}

}  // namespace

uint32_t RtfHighlightColour(int32_t index) {
    const auto at = index >= 0 && index <= 16 ? static_cast<uint32_t>(index) : kWhiteIndex;
    return kHighlightPalette[at];
}

CTextAttrRecord RtfCharRecord(const RtfCharState& state, uint16_t font, const std::vector<uint32_t>& colours) {
    CTextAttrRecord record = CTextAttrRecord::Blank();
    // Width scaling: narrow scales halve the size and double the height, wide ones the reverse.
    int32_t size = state.size;
    int32_t width = 0;
    int32_t height = 0;
    const int32_t scale = state.scaleX;
    // The ratios apply to the changed size. At scale 40 the size is halved and a width of 80
    // percent makes 40 percent of the original, while a height of 200 percent restores the full
    // height. Scales under 25 come out as 25 percent, those over 400 as 400.
    if (scale <= 24) {
        width = 50, height = 200, size /= 2;
    } else if (scale < 50) {
        width = 2 * scale, height = 200, size /= 2;
    } else if (scale <= 200) {
        width = scale == 100 ? 0 : scale;
    } else if (scale <= 400) {
        width = scale / 2, height = 50, size *= 2;
    } else {
        width = 200, height = 50, size *= 2;
    }
    const bool raised = state.superSub == 1 || state.upSet;
    const bool lowered = state.superSub == 2 || state.downSet;
    // Raised wins when both are set.
    if (raised || lowered) {
        width = height = 50;
        record.SetBasePosition(raised ? 1 : 2);
    }
    record.CharSize = static_cast<uint16_t>(std::clamp<int32_t>(HalfPointsToUnits(size), kMinRtfCharSize, 0x7FFF));
    record.CharHRatio = static_cast<uint8_t>(width);
    record.CharVRatio = static_cast<uint8_t>(height);
    record.Font = font;
    const bool hasColour = !colours.empty();
    if (hasColour) record.CharColor = ColourAt(colours, state.colour);
    record.SetBold(state.bold != 0);
    record.SetItalic(state.italic != 0);
    if (state.shadow != 0) record.Shadow = 1;
    if (state.outline != 0) record.OpenEdge = 1;

    bool lines = false;
    int32_t underline = state.underline == 0 && state.wordUnderline ? 1 : state.underline;
    if (underline == 2) underline = 1;
    if (underline != 0) {
        record.SetUnderLine(static_cast<uint32_t>(underline));
        lines = true;
    }
    // A single strike wins over a double one, which counts only with the value 7.
    const int32_t strike = state.strike != 0 ? 1 : state.strikeDouble == 7 ? 7 : 0;
    if (strike != 0) {
        record.SetStrikeThrough(static_cast<uint32_t>(strike));
        lines = true;
    }
    // The border and shading steps may replace this colour, so they have to come after it.
    if (lines && hasColour) record.DecoColor = record.CharColor;
    if (state.border) {
        if (const uint32_t kind = BorderKind(state.borderRecord.kind, state.borderRecord.width); kind != 0) {
            record.SetCharBorder(kind);
            if (hasColour) record.DecoColor = ColourAt(colours, state.borderRecord.colour);
        }
    }
    const int32_t spacing = state.hasExpandTwips ? TwipsToUnits(state.expandTwips) : QuarterPointsToUnits(state.expand);
    if (spacing != 0) {
        record.CharSpace = static_cast<int16_t>(std::clamp<int32_t>(spacing, INT16_MIN, INT16_MAX));
        SetFlagSwitch(record, CTextAttrRecord::kCharSpaceUnitShift, 2);  // absolute
    }
    // A negative kerning leaves the switch as Blank() set it.
    if (state.kerning >= 0) SetFlagSwitch(record, CTextAttrRecord::kAreaFlag240SwitchShift, state.kerning > 0 ? 2 : 1);
    record.SetAsideDot(state.accent == 1 ? 2 : state.accent == 2 ? 1 : 0);
    // Shading: a highlight in its palette colour, a percentage or a hatch in "\chcfpat".
    if (state.highlight > 0) {
        record.Pattern = 100;
        record.DecoColor = RtfHighlightColour(state.highlight);
    } else if (state.shading > 0 || state.hatch > 0) {
        // A hatch wins over a percentage and is stored above 100, so hatch 3 gives 103. Shading
        // counts hundredths of a percent: 2500 gives 25.
        record.Pattern = static_cast<uint8_t>(state.hatch > 0 ? 100 + state.hatch : std::min(state.shading / 100, 100));
        if (hasColour) record.DecoColor = ColourAt(colours, state.shadingColour);
    }
    record.Flags |= CTextAttrRecord::kNotBlank;
    return record;
}

}  // namespace vlk
