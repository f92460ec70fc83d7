/*
 * Lays a style's settings over character formatting that already holds values. A field holding its
 * unset marker leaves the target as it was, so merging several styles in turn lets the later one
 * win field by field. The merge functions cover format, effects and decorations separately, while
 * ResolveStyledCharAttr finds a single attribute by asking the sources in order of precedence. The
 * unset marker depends on the field's width and type, so each test must use the one for its field.
 */
#include "control/styles/style_char_format.h"

#include "control/styles/char_effects_merge.h"
#include "control/textstore/text_attr_record.h"

namespace vlk {

namespace {

constexpr uint8_t kUnsetByte = 0xFF;
constexpr int16_t kUnsetShort = static_cast<int16_t>(0x8000);
constexpr int32_t kUnsetLong = 0x7FFFFFFF;
constexpr uint32_t kUnsetColor = 0xFFFFFFFF;

void TakeByte(uint8_t& target, uint8_t value) {
    if (value != kUnsetByte) target = value;
}

// The nibble of slot i in the style's switch word: bit 3 clear gives bold := bit 2, bit 1
// clear gives italic := bit 0.
void TakeSlotSwitches(CCharFormat& format, uint16_t word) {
    // Word 0x0040 gives slot 1 the nibble 4: bit 3 is clear, so bold becomes 1, and bit 1 is
    // clear, so italic becomes 0. A nibble of 0xA leaves both as they were, whereas a word of 0
    // turns both off in each slot.
    for (int32_t slot = 0; slot < CCharFormat::kSlotCount; ++slot) {
        const uint32_t nibble = (word >> (4 * slot)) & 0xFu;
        if ((nibble & 8u) == 0) format.Bold[slot] = static_cast<uint8_t>((nibble >> 2) & 1u);
        if ((nibble & 2u) == 0) format.Italic[slot] = static_cast<uint8_t>(nibble & 1u);
    }
}

// An unset field leaves value untouched and answers false, which lets the caller go on to its next
// source.
bool ByteUnless(uint8_t field, int32_t& value) {
    if (field == kUnsetByte) return false;
    value = field;
    return true;
}

}  // namespace

bool StyleCharAttr(const CTextLayoutStyle& style, ECharAttr attr, int32_t& value) {
    switch (attr) {
        case ECharAttr::kUnderLine: return ByteUnless(style.UnderLine, value);
        case ECharAttr::kUpperLine: return ByteUnless(style.UpperLine, value);
        case ECharAttr::kStrikeThrough: return ByteUnless(style.StrikeThrough, value);
        case ECharAttr::kCharBorder: return ByteUnless(style.CharBorder, value);
        case ECharAttr::kReverse: return ByteUnless(style.Reverse, value);
        case ECharAttr::kAsideDot: return ByteUnless(style.AsideDot, value);
        case ECharAttr::kCloseness: return ByteUnless(style.StyleFlag272, value);
        // The colour is tested against its own 32-bit marker because 255 is an ordinary colour
        // value here.
        case ECharAttr::kDecoColor:
            if (style.DecoColor == kUnsetColor) return false;
            value = static_cast<int32_t>(style.DecoColor);
            return true;
        default: return false;
    }
}

int32_t ResolveStyledCharAttr(const CTextAttrRecord& own, const CTextLayoutStyle* charStyle,
                              std::span<const CTextAttrRecord> fieldsInnermostFirst, ECharAttr attr,
                              int32_t chainValue) {
    // The order is the run's own record, its character style, the fields from the innermost
    // outwards, then chainValue. The first source that has the attribute ends the search even when
    // its value is 0, so an explicit "off" hides an "on" further out.
    int32_t value = 0;
    if (RecordCharAttr(own, attr, value)) return value;
    if (charStyle != nullptr && StyleCharAttr(*charStyle, attr, value)) return value;
    for (const CTextAttrRecord& field : fieldsInnermostFirst) {
        if (RecordCharAttr(field, attr, value)) return value;
    }
    return chainValue;
}

// DecoColor is not among the tested fields: a style that sets only the colour answers false here,
// although MergeStyleDecorations still takes that colour.
bool StyleSetsDecorations(const CTextLayoutStyle& style) {
    return style.UpperLine != kUnsetByte || style.StrikeThrough != kUnsetByte || style.UnderLine != kUnsetByte ||
           style.CharBorder != kUnsetByte || style.Pattern != 0xFFFF || style.Reverse != kUnsetByte ||
           style.AsideDot != kUnsetByte;
}

void MergeStyleFormat(CCharFormat& format, const CTextLayoutStyle& style, bool runStyle) {
    TakeByte(format.BasePosition, style.BasePosition);
    // Mode and shift count only as a pair; when either is unset, the earlier shift and its
    // absolute flag both stay.
    if (style.BaseShiftMode != kUnsetByte && style.BaseShift != kUnsetShort) {
        const bool absolute = style.BaseShiftMode == 1;
        // Mode 1 keeps the number as it is, and other modes store it times ten: a shift of 12
        // becomes 12 with the flag at 1, or 120 with the flag at 0.
        format.BaseShift = static_cast<int16_t>(absolute ? style.BaseShift : style.BaseShift * 10);
        format.BaseShiftAbsolute = absolute ? 1 : 0;
    }
    if (style.RotateAngle != kUnsetShort) format.RotateAngle = static_cast<int16_t>(style.RotateAngle * 10);
    if (style.ProhibitDivide != kUnsetByte) {
        format.ProhibitDivide = style.ProhibitDivide;
        format.ProhibitDivideCopy = style.ProhibitDivide;
    }
    TakeByte(format.Adjustment, style.CharAdjustment);
    TakeByte(format.JESpace, style.JESpace);
    TakeByte(format.AreaFlag342, style.AreaFlag342);
    if (style.StyleFlag272 != kUnsetByte) {
        format.Closeness = style.StyleFlag272;
        // kChanged is only ever raised in this function's own steps; a closeness of 0 is stored
        // without touching the flag.
        if (format.Closeness != 0) format.FormatFlags |= CCharFormat::kChanged;
    }
    if (StyleSetsDecorations(style)) format.DecorationsPresent = 1;
    if (style.CharSize != kUnsetLong) {
        // The comparison has to come before the assignment below, since afterwards the two sizes
        // would always be equal.
        if (runStyle && style.CharSize != format.CharSize) format.FormatFlags |= CCharFormat::kChanged;
        format.CharSize = style.CharSize;
    }
    if (style.CharHRatio != 0xFFFF) {
        // Ratios are stored times ten, so 95 becomes 950, but the layout test below takes the
        // style's unscaled number.
        format.CharHRatio = static_cast<int16_t>(style.CharHRatio * 10);
        if (runStyle && RatioChangesLayout(style.CharHRatio)) format.FormatFlags |= CCharFormat::kChanged;
    }
    if (style.CharVRatio != 0xFFFF) format.CharVRatio = static_cast<int16_t>(style.CharVRatio * 10);
    for (int32_t slot = 0; slot < CCharFormat::kSlotCount; ++slot) {
        // An id of -1 keeps the slot's present font; other ids, negative ones included, replace
        // it.
        const int16_t id = SharedSlotFont(style.FontIds, slot);
        if (id != -1) format.FontIds[slot] = id;
    }
    TakeSlotSwitches(format, style.StyleWord2);
    UpdateFormatFlags(format);
    // Spacing is taken only from a run style and only when mode and amount are both set. The mode
    // is reduced to 1 or 0, so a mode of 2 is stored as 0.
    if (runStyle && style.CharSpaceMode != kUnsetByte && style.CharSpace != kUnsetLong) {
        format.CharSpaceGiven = 1;
        format.CharSpace = style.CharSpace;
        format.CharSpaceMode = style.CharSpaceMode == 1 ? 1 : 0;
    }
}

void MergeStyleEffects(CCharEffects& effects, const CTextLayoutStyle& style) {
    MergeEffectFields(effects, style, EffectsColor::kTake);
}

void MergeStyleDecorations(CDecorations& decorations, const CTextLayoutStyle& style) {
    // Number and density come from one packed value, so they are replaced together or, for 0xFFFF,
    // both kept.
    if (style.Pattern != 0xFFFF) SplitPattern(style.Pattern, decorations.PatternNumber, decorations.PatternDensity);
    if (style.UnderLine != kUnsetByte) decorations.UnderLine = style.UnderLine;
    if (style.StrikeThrough != kUnsetByte) decorations.StrikeThrough = style.StrikeThrough;
    if (style.UpperLine != kUnsetByte) decorations.UpperLine = style.UpperLine;
    if (style.CharBorder != kUnsetByte) decorations.CharBorder = style.CharBorder;
    if (style.Reverse != kUnsetByte) decorations.Reverse = style.Reverse;
    // The colour and its copy change together, and an unset colour leaves both alone.
    if (style.DecoColor != kUnsetColor) {
        decorations.DecoColor = static_cast<int32_t>(style.DecoColor);
        decorations.DecoColorCopy = decorations.DecoColor;
    }
    if (style.AsideDot != kUnsetByte) decorations.AsideDot = style.AsideDot;
}

}  // namespace vlk
