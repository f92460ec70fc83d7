/*
 * Builds character formats and effects level by level. The document level takes the layout's body
 * values without testing them, and each lower level then overwrites only the fields that its area
 * format sets. Every merge writes straight into the format it is given, so the levels have to be
 * applied from the outermost inward. Angles and ratios are stored at ten times the number in the
 * layout.
 */
#include "control/styles/layout_char_format.h"

#include "control/styles/char_effects_merge.h"
#include "control/textstore/para_attr_data.h"

namespace vlk {

namespace {

// A byte field with this value sets nothing, so the value from the level above stays.
constexpr uint8_t kUnsetByte = 0xFF;

// Each slot is worked out from the area's own ids alone, not from the fonts already merged into
// the format as at the page level. A slot that comes out as -1 keeps its inherited font.
void TakeSharedFonts(CCharFormat& format, const int16_t* ids) {
    for (int32_t slot = 0; slot < CCharFormat::kSlotCount; ++slot) {
        const int16_t id = SharedSlotFont(ids, slot);
        if (id != -1) format.FontIds[slot] = id;
    }
    // Runs after the loop so that the flags describe the merged slots, not the old ones.
    UpdateFormatFlags(format);
}

// A field set to 0 counts as set too, because only the unset value is tested for; for Pattern that
// value is 0xFFFF.
bool AreaSetsDecorations(const CAreaFormat& area) {
    return area.UpperLine != kUnsetByte || area.StrikeThrough != kUnsetByte || area.UnderLine != kUnsetByte ||
           area.CharBorder != kUnsetByte || area.Pattern != 0xFFFF || area.Reverse != kUnsetByte;
}

// A shift of 5 stays 5 with a nonzero mode and becomes 50 with mode 0. The result is 16 bits wide,
// so with mode 0 the shift has to lie within -3276 to 3276.
void SetBaseShift(CCharFormat& format, uint8_t mode, int16_t shift) {
    format.BaseShiftAbsolute = mode != 0 ? 1 : 0;
    format.BaseShift = static_cast<int16_t>(mode != 0 ? shift : shift * 10);
}

}  // namespace

CCharFormat MakeDocCharFormat(const CDocPageLayout& layout) {
    const CDocBodyFormat& body = layout.Body;
    CCharFormat format{};
    format.BasePosition = body.BasePosition;
    SetBaseShift(format, body.BaseShiftMode, body.BaseShift);
    format.RotateAngle = static_cast<int16_t>(body.RotateAngle * 10);
    format.ProhibitDivide = 0;
    format.Adjustment = 1;
    format.JESpace = layout.JESpace;
    format.AreaFlag342 = layout.DocFlag4343;
    format.StyleFormatId = -1;
    format.CharSize = body.CharSize;
    format.CharHRatio = static_cast<int16_t>(body.CharHRatio * 10);
    format.CharVRatio = static_cast<int16_t>(body.CharVRatio * 10);
    for (int32_t slot = 0; slot < CCharFormat::kSlotCount; ++slot) {
        format.FontIds[slot] = SharedSlotFont(body.FontIds, slot);
        format.Bold[slot] = CCharFormat::kSwitchUnset;
        format.Italic[slot] = CCharFormat::kSwitchUnset;
    }
    format.CommonFont = format.FontIds[0];
    // The loop gave every slot the same unset switch, so these two flags hold without a test; only
    // the fonts need comparing.
    format.FormatFlags = CCharFormat::kOneBold | CCharFormat::kOneItalic;
    const int16_t* ids = format.FontIds;
    if (ids[1] == ids[0] && ids[2] == ids[0] && ids[3] == ids[0]) format.FormatFlags |= CCharFormat::kOneFont;
    return format;
}

CCharEffects MakeDocCharEffects(const CDocPageLayout& layout) {
    CCharEffects effects{};
    // Skipping the colour leaves it at the 0 of the empty effects.
    MergeEffectFields(effects, layout.Body, EffectsColor::kSkip);
    return effects;
}

void MergePageCharFormat(CCharFormat& format, const CAreaFormat& body) {
    if (body.BasePosition != kUnsetByte) format.BasePosition = body.BasePosition;
    // Mode and shift are taken together or not at all, because the mode decides how the shift is
    // scaled.
    if (body.BaseShiftMode != kUnsetByte && body.BaseShift != INT16_MIN) {
        SetBaseShift(format, body.BaseShiftMode, body.BaseShift);
    }
    if (body.RotateAngle != INT16_MIN) format.RotateAngle = static_cast<int16_t>(body.RotateAngle * 10);
    if (body.JESpace != kUnsetByte) format.JESpace = body.JESpace;
    if (body.AreaFlag342 != kUnsetByte) format.AreaFlag342 = body.AreaFlag342;
    if (body.CharSize != INT32_MAX) format.CharSize = body.CharSize;
    if (body.CharHRatio != 0xFFFF) format.CharHRatio = static_cast<int16_t>(body.CharHRatio * 10);
    if (body.CharVRatio != 0xFFFF) format.CharVRatio = static_cast<int16_t>(body.CharVRatio * 10);
    // Slots in order, so that -2 and -3 see the slots 0 and 2 of this level.
    for (int32_t slot = 0; slot < CCharFormat::kSlotCount; ++slot) {
        const int16_t id = body.FontIds[slot];
        if (id == -1) continue;
        // Ids {5, -2, -1, -3} over the fonts {1, 1, 1, 1} give {5, 5, 1, 1}: slot 1 sees the new
        // slot 0, and slot 3 the inherited slot 2.
        format.FontIds[slot] = id == CParaAttrData::kFontSameAsSlot2   ? format.FontIds[2]
                               : id == CParaAttrData::kFontSameAsSlot0 ? format.FontIds[0]
                                                                       : id;
    }
    UpdateFormatFlags(format);
}

void MergePageCharEffects(CCharEffects& effects, const CAreaFormat& body) {
    MergeEffectFields(effects, body, EffectsColor::kSkip);
}

// Neither kind merges the base shift, which stays as the levels above left it.
void MergeSubAreaCharFormat(CCharFormat& format, const CAreaFormat& area, SubAreaKind kind) {
    if (area.BasePosition != kUnsetByte) format.BasePosition = area.BasePosition;
    if (area.CharSize != INT32_MAX) format.CharSize = area.CharSize;
    if (area.CharHRatio != 0xFFFF) format.CharHRatio = static_cast<int16_t>(area.CharHRatio * 10);
    if (area.CharVRatio != 0xFFFF) format.CharVRatio = static_cast<int16_t>(area.CharVRatio * 10);
    TakeSharedFonts(format, area.FontIds);
    if (kind != SubAreaKind::kLayoutBox) return;
    if (area.RotateAngle != INT16_MIN) format.RotateAngle = static_cast<int16_t>(area.RotateAngle * 10);
    if (area.JESpace != kUnsetByte) format.JESpace = area.JESpace;
    if (area.AreaFlag342 != kUnsetByte) format.AreaFlag342 = area.AreaFlag342;
    // The mark is only raised here; a box without decorations does not clear one that is already
    // set.
    if (AreaSetsDecorations(area)) format.DecorationsPresent = 1;
}

void MergeSubAreaCharEffects(CCharEffects& effects, const CAreaFormat& area, SubAreaEffects kind) {
    if (kind != SubAreaEffects::kFootnote) {
        MergeEffectFields(effects, area, kind == SubAreaEffects::kLayoutBox ? EffectsColor::kTake : EffectsColor::kSkip);
        return;
    }
    // A footnote format keeps its own edges and colour out of the chain.
    CCharEffects footnote = effects;
    // The copy starts as the inherited effects, so a field that this merge does not touch is
    // written back below with its old value.
    MergeEffectFields(footnote, area, EffectsColor::kSkip);
    effects.SlantHAngle = footnote.SlantHAngle;
    effects.SlantVAngle = footnote.SlantVAngle;
    effects.OpenFacePattern = footnote.OpenFacePattern;
    effects.Shadow = footnote.Shadow;
    effects.ShadowColor = footnote.ShadowColor;
}

}  // namespace vlk
