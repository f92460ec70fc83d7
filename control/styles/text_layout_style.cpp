/*
 * Keeps one table that describes the members of the style record, and runs loading, storing,
 * resetting, copying and comparing over it. Each function views the record as raw bytes and hands
 * them, with the table, to the shared record_fields routines, so the offsets and reset values are
 * stated in one place. Tags on some rows let copying and comparing pass over fields that need
 * other treatment. Font ids are such a case: the table-driven comparison skips them, and the full
 * comparison then checks them through the font source.
 */
#include "control/styles/text_layout_style.h"

#include <algorithm>
#include <array>

#include "control/styles/record_field_table.h"

namespace vlk::text_style_fields {

// One reset value per field: the record has no separate defaults.
#define VLK_TEXT_STYLE_FIELD(member, reset, ...) \
    VLK_RECORD_MEMBER(CTextLayoutStyle, member, reset, reset __VA_OPT__(, ) __VA_ARGS__)

// A member without a row here would be missed by every function below, so a new member of the
// record needs a row as well. The reset values are bit patterns of the member's width: 0x8000 in
// the int16_t BaseShift reads as -32768, and 0xFFFF in the int16_t FontIds reads as -1. Code that
// does arithmetic on a field has to test for its marker first.
inline constexpr auto kFields = std::to_array<RecordField>({
    VLK_TEXT_STYLE_FIELD(Kind, 2),
    VLK_TEXT_STYLE_FIELD(StyleWord2, 0xFFFF),
    VLK_TEXT_STYLE_FIELD(CharSizeUnit, 2),
    VLK_TEXT_STYLE_FIELD(CharSpaceUnit, 4),
    VLK_TEXT_STYLE_FIELD(BaseShiftUnit, 4),
    VLK_TEXT_STYLE_FIELD(IndentUnit, 4),
    VLK_TEXT_STYLE_FIELD(LineSpacingUnit, 0),
    VLK_TEXT_STYLE_FIELD(ParaSpaceUnit, 4),
    VLK_TEXT_STYLE_FIELD(TabUnitCode, 4),
    VLK_TEXT_STYLE_FIELD(StyleFlag11, 0xFF),
    VLK_TEXT_STYLE_FIELD(StyleValue12, 0x7FFFFFFF),
    VLK_TEXT_STYLE_FIELD(ParaTopSpaceMode, 0xFF),
    VLK_TEXT_STYLE_FIELD(ParaBottomSpaceMode, 0xFF),
    VLK_TEXT_STYLE_FIELD(ParaTopSpace, 0x7FFFFFFF),
    VLK_TEXT_STYLE_FIELD(ParaBottomSpace, 0x7FFFFFFF),
    VLK_TEXT_STYLE_FIELD(LineLengthMode, 0xFF),
    VLK_TEXT_STYLE_FIELD(LineLength, 0x8000),
    VLK_TEXT_STYLE_FIELD(IndentMode, 0xFF),
    VLK_TEXT_STYLE_FIELD(IndentHead, 0x7FFFFFFF),
    VLK_TEXT_STYLE_FIELD(IndentEnd, 0x7FFFFFFF),
    VLK_TEXT_STYLE_FIELD(IndentHeadShiftBase, 0x7FFFFFFF),
    VLK_TEXT_STYLE_FIELD(IndentEndShiftBase, 0x7FFFFFFF),
    VLK_TEXT_STYLE_FIELD(Alignment, 0xFF),
    VLK_TEXT_STYLE_FIELD(LineEndType, 0xFF),
    VLK_TEXT_STYLE_FIELD(TabKinds, 0xFF, kTabKindList),
    VLK_TEXT_STYLE_FIELD(TabCount, 0xFF),
    VLK_TEXT_STYLE_FIELD(TabPosMode, 0xFF),
    VLK_TEXT_STYLE_FIELD(TabPositions, 0x7FFFFFFF, kTabPositionList),
    VLK_TEXT_STYLE_FIELD(TabUnit, 0xFF),
    VLK_TEXT_STYLE_FIELD(TabWidth, 0x7FFFFFFF),
    VLK_TEXT_STYLE_FIELD(LineSpacingType, 0xFF),
    VLK_TEXT_STYLE_FIELD(LineSpacing, 0x7FFFFFFF),
    VLK_TEXT_STYLE_FIELD(StyleFlag232, 0xFF),
    VLK_TEXT_STYLE_FIELD(StyleValue236, 0x7FFFFFFF),
    VLK_TEXT_STYLE_FIELD(ContentLine, 0xFF),
    VLK_TEXT_STYLE_FIELD(ChainedLine, 0xFF),
    VLK_TEXT_STYLE_FIELD(CommentLine, 0xFF),
    VLK_TEXT_STYLE_FIELD(RankLevel, 0xFF),
    VLK_TEXT_STYLE_FIELD(CharSize, 0x7FFFFFFF),
    VLK_TEXT_STYLE_FIELD(FontIds, 0xFFFF, kFontIdSlots),
    VLK_TEXT_STYLE_FIELD(BasePosition, 0xFF),
    VLK_TEXT_STYLE_FIELD(BaseShiftMode, 0xFF),
    VLK_TEXT_STYLE_FIELD(BaseShift, 0x8000),
    VLK_TEXT_STYLE_FIELD(CharSpaceMode, 0xFF),
    VLK_TEXT_STYLE_FIELD(CharSpace, 0x7FFFFFFF),
    VLK_TEXT_STYLE_FIELD(StyleFlag268, 0xFF),
    VLK_TEXT_STYLE_FIELD(CharAdjustment, 0xFF),
    VLK_TEXT_STYLE_FIELD(ProhibitDivide, 0xFF),
    VLK_TEXT_STYLE_FIELD(AsideDot, 0xFF),
    VLK_TEXT_STYLE_FIELD(StyleFlag272, 0xFF),
    VLK_TEXT_STYLE_FIELD(CharHRatio, 0xFFFF),
    VLK_TEXT_STYLE_FIELD(CharVRatio, 0xFFFF),
    VLK_TEXT_STYLE_FIELD(SlantHAngle, 0x8000),
    VLK_TEXT_STYLE_FIELD(SlantVAngle, 0x8000),
    VLK_TEXT_STYLE_FIELD(BoldEdge, 0x7FFFFFFF),
    VLK_TEXT_STYLE_FIELD(OpenFaceEdge, 0x7FFFFFFF),
    VLK_TEXT_STYLE_FIELD(OpenFacePattern, 0xFFFFFFFF),
    VLK_TEXT_STYLE_FIELD(RotateAngle, 0x8000),
    VLK_TEXT_STYLE_FIELD(Shadow, 0xFFFF),
    VLK_TEXT_STYLE_FIELD(ShadowColor, 0xFFFFFFFF),
    VLK_TEXT_STYLE_FIELD(Reverse, 0xFF),
    VLK_TEXT_STYLE_FIELD(UpperLine, 0xFF),
    VLK_TEXT_STYLE_FIELD(UpperLineValue, 0x7FFFFFFF, kDecorationValue),
    VLK_TEXT_STYLE_FIELD(UnderLine, 0xFF),
    VLK_TEXT_STYLE_FIELD(UnderLineValue, 0x7FFFFFFF, kDecorationValue),
    VLK_TEXT_STYLE_FIELD(StrikeThrough, 0xFF),
    VLK_TEXT_STYLE_FIELD(StrikeThroughValue, 0x7FFFFFFF, kDecorationValue),
    VLK_TEXT_STYLE_FIELD(Pattern, 0xFFFF),
    VLK_TEXT_STYLE_FIELD(PatternValue, 0xFFFFFFFF),
    VLK_TEXT_STYLE_FIELD(CharBorder, 0xFF),
    VLK_TEXT_STYLE_FIELD(CharBorderValue, 0x7FFFFFFF, kDecorationValue),
    VLK_TEXT_STYLE_FIELD(CharColor, 0xFFFFFFFF),
    VLK_TEXT_STYLE_FIELD(DecoColor, 0xFFFFFFFF),
    VLK_TEXT_STYLE_FIELD(AreaValue320, 0x7FFFFFFF),
    VLK_TEXT_STYLE_FIELD(AreaValue324, 0x7FFFFFFF),
    VLK_TEXT_STYLE_FIELD(Abhesion, 0xFF),
    VLK_TEXT_STYLE_FIELD(LineBreakFlag, 0xFF, kLineBreakSwitch),
    VLK_TEXT_STYLE_FIELD(Hyphenation, 0xFF),
    VLK_TEXT_STYLE_FIELD(LineJustify, 0xFF),
    VLK_TEXT_STYLE_FIELD(Wordwrap, 0xFF),
    VLK_TEXT_STYLE_FIELD(HyphenationMargin, 0x7FFFFFFF),
    VLK_TEXT_STYLE_FIELD(AreaFlag340, 0xFF),
    VLK_TEXT_STYLE_FIELD(JESpace, 0xFF),
    VLK_TEXT_STYLE_FIELD(AreaFlag342, 0xFF),
    VLK_TEXT_STYLE_FIELD(ForbiddenMode, 0xFF),
    VLK_TEXT_STYLE_FIELD(HangingMode, 0xFF),
    VLK_TEXT_STYLE_FIELD(PackingMode, 0xFF),
    VLK_TEXT_STYLE_FIELD(ParenOverlap, 0xFF, kParenOverlapSwitch),
    VLK_TEXT_STYLE_FIELD(AreaFlags347, 0xFF),
});

#undef VLK_TEXT_STYLE_FIELD

// Evaluated at compile time, so a table that does not pass against the 384-byte size stops the
// build before any image is read or written with it.
static_assert(record_fields::FieldsFitRecord(kFields, CTextLayoutStyle::kSize));

// The two tab list tags are left out on purpose: those arrays are compared, but only as far as the
// tab count reaches.
inline constexpr uint16_t kIgnoredByComparison =
    kFontIdSlots | kDecorationValue | kLineBreakSwitch | kParenOverlapSwitch;

}  // namespace vlk::text_style_fields

namespace vlk {

bool CTextLayoutStyle::ReadFrom(std::span<const uint8_t> image) {
    // The size is tested before any field is touched, so a refused image leaves the record as it
    // was.
    if (image.size() != kSize) return false;
    // Load takes the same rows as Store in WriteTo, which keeps the two directions in step on
    // where each field lies.
    record_fields::Load(record_fields::BytesOf(*this), image, text_style_fields::kFields);
    return true;
}

bool CTextLayoutStyle::WriteTo(std::span<uint8_t> image) const {
    if (image.size() != kSize) return false;
    // Rows cover members only, not the padding between them, such as byte 1 between Kind and
    // StyleWord2. Without this fill those bytes would keep whatever the caller's buffer held, and
    // equal records could give different images.
    std::fill(image.begin(), image.end(), uint8_t{0});
    record_fields::Store(record_fields::BytesOf(*this), image, text_style_fields::kFields);
    return true;
}

void ResetTextLayoutStyle(CTextLayoutStyle& style) {
    // The table gives each row the same number for both of its value columns, so the column chosen
    // here does not affect the result.
    record_fields::Reset(record_fields::BytesOf(style), text_style_fields::kFields,
                         record_fields::ResetColumn::Defaults);
}

void PrepareReadTextLayoutStyle(CTextLayoutStyle& style) {
    ResetTextLayoutStyle(style);
    // Must follow the reset, which sets this field to 2; in the opposite order the 0 would be
    // lost.
    style.CharSizeUnit = 0;
}

void CopyTextLayoutStyle(CTextLayoutStyle& target, const CTextLayoutStyle& source) {
    // The tag leaves out the ParenOverlap row, so the target keeps its own value: 0xFF there stays
    // 0xFF even when the source holds 1. The record has no member initialisers, so a fresh target
    // needs a reset first, or that field stays indeterminate.
    record_fields::Copy(record_fields::BytesOf(target), record_fields::BytesOf(source), text_style_fields::kFields,
                        kParenOverlapSwitch);
}

bool EqualTextLayoutStyleFields(const CTextLayoutStyle& a, const CTextLayoutStyle& b) {
    // Taking the count from one side is enough, because TabCount is itself a compared row and
    // differing counts already make the records unequal. With 3 on both sides, entries 0 to 2
    // matter and leftovers from entry 3 on do not. Markers compare like ordinary values, so an
    // unset field differs from one set explicitly, even if both would lead to the same layout.
    return record_fields::Equal(record_fields::BytesOf(a), record_fields::BytesOf(b), text_style_fields::kFields,
                                text_style_fields::kIgnoredByComparison, record_fields::TabEntriesCompared(a.TabCount));
}

bool EqualTextLayoutStyle(const CTextLayoutStyle& a, const CTextLayoutStyle& b, const IFontRecordSource& fonts) {
    // The font source is consulted only once the other fields agree. The ids go through it rather
    // than being compared as numbers, so it must be able to serve the ids of both styles.
    return EqualTextLayoutStyleFields(a, b) && EqualFontIds(a.FontIds, b.FontIds, fonts);
}

}  // namespace vlk
