/*
 * Moves page-layout styles between memory and their fixed-size byte image, and resets, copies and
 * compares them. One compile-time field table drives all of these through the record_fields
 * helpers, so a field is described once and each operation follows from its row. Header/footer
 * records and the footnote area have no rows here; the layout_parts functions handle them in a
 * second step. The print value block has a row, but it is reset and compared by calls of its own.
 */
#include "control/styles/page_layout_style.h"

#include <algorithm>

#include "control/styles/area_format_fields.h"
#include "control/styles/layout_parts.h"
#include "control/styles/print_setup.h"
#include "control/styles/record_field_table.h"

namespace vlk::page_style_fields {

// The two numbers after the member are its default and its unset value, in that order; flags that
// exempt the row from some operations may follow.
#define VLK_PAGE_STYLE_FIELD(offset, member, ...) VLK_RECORD_FIELD(CPageLayoutStyle, offset, member, __VA_ARGS__)

// Fields marked with this come through both resets with their old content, so something else has
// to set them.
inline constexpr uint16_t kNeverReset = kKeptByDefaultReset | kKeptByUnsetReset;

// Offsets jump from 49 to 3788 because the header/footer records (from 52) and the footnote area
// (from 3436) lie between. ColumnGaps is one row for all ten widths: 3792 + 10 * 4 = 3832, where
// BlockColumnLine starts.
inline constexpr auto kLeadingFields = std::to_array<RecordField>({
    VLK_PAGE_STYLE_FIELD(0, DisplayUnit0, 4, 0, kKeptByUnsetReset),
    VLK_PAGE_STYLE_FIELD(1, MarginUnit, 0, 0, kKeptByUnsetReset),
    VLK_PAGE_STYLE_FIELD(2, CharSizeUnit, 2, 0, kKeptByUnsetReset),
    VLK_PAGE_STYLE_FIELD(3, DisplayUnit3, 4, 0, kKeptByUnsetReset),
    VLK_PAGE_STYLE_FIELD(4, InterCharUnit, 4, 0, kKeptByUnsetReset),
    VLK_PAGE_STYLE_FIELD(6, PaperKind, 0, 0xFFFF),
    VLK_PAGE_STYLE_FIELD(8, PaperWidth, 21000, 0x7FFFFFFF),
    VLK_PAGE_STYLE_FIELD(12, PaperHeight, 29700, 0x7FFFFFFF),
    VLK_PAGE_STYLE_FIELD(16, PageFlag16, 0, 0xFF),
    VLK_PAGE_STYLE_FIELD(17, PageFlag17, 0, 0xFF),
    VLK_PAGE_STYLE_FIELD(18, SpreadPrint, 0, 0, kKeptByUnsetReset),
    VLK_PAGE_STYLE_FIELD(20, PageValue20, 0, 0x7FFFFFFF),
    VLK_PAGE_STYLE_FIELD(24, PageValue24, 0, 0x8000),
    VLK_PAGE_STYLE_FIELD(26, DoublePrint, 0, 0xFF),
    VLK_PAGE_STYLE_FIELD(28, TopMargin, 3200, 0x7FFFFFFF),
    VLK_PAGE_STYLE_FIELD(32, BottomMargin, 3200, 0x7FFFFFFF),
    VLK_PAGE_STYLE_FIELD(36, LeftMargin, 3000, 0x7FFFFFFF),
    VLK_PAGE_STYLE_FIELD(40, RightMargin, 2500, 0x7FFFFFFF),
    VLK_PAGE_STYLE_FIELD(44, CenterMargin, 1000, 0x7FFFFFFF),
    VLK_PAGE_STYLE_FIELD(48, PageFlag48, 0, 0xFF),
    VLK_PAGE_STYLE_FIELD(49, StartPage, 0, 0xFF),
    VLK_PAGE_STYLE_FIELD(3788, TextFlow, 0, 0xFF),
    VLK_PAGE_STYLE_FIELD(3792, ColumnGaps, 1000, 0x7FFFFFFF),
    VLK_PAGE_STYLE_FIELD(3832, BlockColumnLine, 0, 0xFF),
    VLK_PAGE_STYLE_FIELD(3836, BlockValue3836, 0, 0xFFFFFFFF),
    VLK_PAGE_STYLE_FIELD(3840, BlockValue3840, 200, 0x7FFFFFFF),
    VLK_PAGE_STYLE_FIELD(3844, BlockFlag3844, 0, 0xFF),
    VLK_PAGE_STYLE_FIELD(3848, BlockValue3848, 500, 0x7FFFFFFF),
    VLK_PAGE_STYLE_FIELD(3852, BlockValue3852, 250, 0x7FFFFFFF),
    VLK_PAGE_STYLE_FIELD(3856, Block2CharGap, 0x7FFFFFFF, 0x7FFFFFFF),
    VLK_PAGE_STYLE_FIELD(3860, Block3CharGap, 0x7FFFFFFF, 0x7FFFFFFF),
    VLK_PAGE_STYLE_FIELD(3864, Block2CharPitch, 0x7FFFFFFF, 0x7FFFFFFF),
    VLK_PAGE_STYLE_FIELD(3868, Block3CharPitch, 0x7FFFFFFF, 0x7FFFFFFF),
    VLK_PAGE_STYLE_FIELD(3872, AutoExpand, 1, 0xFF),
    VLK_PAGE_STYLE_FIELD(3874, LineCount, 0, 0, kNeverReset),
});

// Covers the last 256 bytes, 4228 up to 4484.
inline constexpr auto kClosingFields = std::to_array<RecordField>({
    VLK_PAGE_STYLE_FIELD(4228, PrintSetup.bytes, 0, 0, kNeverReset | kPrintValueBlock),
});

#undef VLK_PAGE_STYLE_FIELD

// The record's own fields: everything but the header/footer records and the footnote area,
// which keep their own tables.
inline constexpr auto kFields = record_fields::JoinFields(
    kLeadingFields, record_fields::MovedFields(area_format_fields::kFields, offsetof(CPageLayoutStyle, Body)),
    kClosingFields);
// The body's rows count from the start of an area format and are moved up by 3876 before this
// check.
static_assert(record_fields::FieldsFitRecord(kFields, CPageLayoutStyle::kSize));

// Rows with these flags are skipped by the table comparison. EqualPageLayoutStyle then compares
// the print block and the font ids itself, but not the decoration values or the line break switch.
inline constexpr uint16_t kLeftToOtherComparisons =
    kPrintValueBlock | kFontIdSlots | kDecorationValue | kLineBreakSwitch;

}  // namespace vlk::page_style_fields

namespace vlk {

// The size is tested before anything is written, so a rejected image leaves the style as it was.
bool CPageLayoutStyle::ReadFrom(std::span<const uint8_t> image) {
    if (image.size() != kSize) return false;
    record_fields::Load(record_fields::BytesOf(*this), image, page_style_fields::kFields);
    layout_parts::Load(*this, image);
    return true;
}

bool CPageLayoutStyle::WriteTo(std::span<uint8_t> image) const {
    if (image.size() != kSize) return false;
    // Gaps between fields, such as bytes 5, 19 and 27, have no row; clearing first gives them a
    // fixed value instead of whatever the buffer held.
    std::fill(image.begin(), image.end(), uint8_t{0});
    record_fields::Store(record_fields::BytesOf(*this), image, page_style_fields::kFields);
    layout_parts::Store(*this, image);
    return true;
}

void DefaultPageLayoutStyle(CPageLayoutStyle& style) {
    record_fields::Reset(record_fields::BytesOf(style), page_style_fields::kFields,
                         record_fields::ResetColumn::Defaults);
    // The table reset passes over this block because its row is marked kNeverReset.
    ResetPrintSetup(style.PrintSetup);
}

void UnsetPageLayoutStyle(CPageLayoutStyle& style) {
    record_fields::Reset(record_fields::BytesOf(style), page_style_fields::kFields, record_fields::ResetColumn::Unset);
    ResetPrintSetup(style.PrintSetup);
}

// The three choices are independent, as the main reset has no rows for the other parts. With flags
// 1, 0, 0, TopMargin becomes 3200 while the header/footer records and footnote area become unset.
// LineCount keeps its old value either way.
void ResetPageLayoutStyle(CPageLayoutStyle& style, int32_t mainDefaults, int32_t decoDefaults,
                          int32_t footnoteDefaults) {
    if (mainDefaults != 0) {
        DefaultPageLayoutStyle(style);
    } else {
        UnsetPageLayoutStyle(style);
    }
    layout_parts::Reset(style, decoDefaults != 0, footnoteDefaults != 0);
}

void PrepareReadPageLayoutStyle(CPageLayoutStyle& style) {
    UnsetPageLayoutStyle(style);
    // The unset reset keeps these seven fields, so without the assignments values from the style's
    // earlier use would remain. The numbers match the default column of the table.
    style.DisplayUnit0 = 4;
    style.MarginUnit = 0;
    style.CharSizeUnit = 2;
    style.DisplayUnit3 = 4;
    style.InterCharUnit = 4;
    style.SpreadPrint = 0;
    style.LineCount = 0;
    PrepareReadHeaderFooterRecord(style.HeaderFooter[CHeaderFooterRecord::kPageNumberArea]);
    // The footnote area is outside the main table, so the unset reset above has not reached it.
    UnsetAreaFormat(style.FootnoteArea);
}

void CopyPageLayoutStyle(CPageLayoutStyle& target, const CPageLayoutStyle& source) {
    if (&target == &source) return;
    record_fields::Copy(record_fields::BytesOf(target), record_fields::BytesOf(source), page_style_fields::kFields);
    layout_parts::Copy(target, source);
}

// The comparison stops at the first part that differs. Font ids are compared through the given
// font source, not as plain numbers. Starting at kOddTop leaves out header/footer record 0, so
// styles differing only there count as equal.
bool EqualPageLayoutStyle(const CPageLayoutStyle& a, const CPageLayoutStyle& b, const IFontRecordSource& fonts) {
    return record_fields::Equal(record_fields::BytesOf(a), record_fields::BytesOf(b), page_style_fields::kFields,
                                page_style_fields::kLeftToOtherComparisons) &&
           EqualPrintSetup(a.PrintSetup, b.PrintSetup) && EqualFontIds(a.Body.FontIds, b.Body.FontIds, fonts) &&
           layout_parts::Equal(a, b, CHeaderFooterRecord::kOddTop, fonts);
}

}  // namespace vlk
