#pragma once
// A named page-layout style: the part of the page set-up that some pages take instead of the
// document page layout. A field at its unset marker falls back to the same field of the
// document page layout. A fixed 4484-byte little-endian record.

#include <cstddef>
#include <cstdint>
#include <span>

#include "control/styles/area_format.h"
#include "control/styles/font_id_comparison.h"
#include "control/styles/header_footer_record.h"
#include "platform/print/print_value_block.h"

namespace vlk {

struct CPageLayoutStyle {
    static constexpr uint32_t kSize = 4484;

    // Unit codes of the set-up dialogs.
    uint8_t DisplayUnit0;
    uint8_t MarginUnit;
    uint8_t CharSizeUnit;
    uint8_t DisplayUnit3;
    uint8_t InterCharUnit;
    uint16_t PaperKind;  // paper code of PrintSetup + 10, or 0
    int32_t PaperWidth;
    int32_t PaperHeight;
    uint8_t PageFlag16;
    uint8_t PageFlag17;
    uint8_t SpreadPrint;
    int32_t PageValue20;
    int16_t PageValue24;
    uint8_t DoublePrint;  // 0 one page a sheet, 1 left and right halves, 2 top and bottom halves
    int32_t TopMargin;
    int32_t BottomMargin;
    int32_t LeftMargin;
    int32_t RightMargin;
    int32_t CenterMargin;  // gap between the halves of a split sheet
    uint8_t PageFlag48;
    uint8_t StartPage;
    CHeaderFooterRecord HeaderFooter[CHeaderFooterRecord::kAreaCount];
    CAreaFormat FootnoteArea;
    uint8_t TextFlow;  // 0 horizontal, 1 vertical writing
    int32_t ColumnGaps[10];
    uint8_t BlockColumnLine;  // line between columns
    uint32_t BlockValue3836;
    int32_t BlockValue3840;
    uint8_t BlockFlag3844;
    int32_t BlockValue3848;
    int32_t BlockValue3852;
    int32_t Block2CharGap;    // gap between the columns of the two-column set-up
    int32_t Block3CharGap;    // the same for three columns
    int32_t Block2CharPitch;  // relative character pitch of the two-column set-up
    int32_t Block3CharPitch;
    uint8_t AutoExpand;
    int16_t LineCount;  // lines per page when the body's ColumnType is not 1
    CAreaFormat Body;
    plat::PrintValueBlock PrintSetup;

    // The little-endian image of exactly kSize bytes; false for another size.
    [[nodiscard]] bool ReadFrom(std::span<const uint8_t> image);
    [[nodiscard]] bool WriteTo(std::span<uint8_t> image) const;
};

static_assert(sizeof(CPageLayoutStyle) == CPageLayoutStyle::kSize);
static_assert(offsetof(CPageLayoutStyle, HeaderFooter) == 52);
static_assert(offsetof(CPageLayoutStyle, FootnoteArea) == 3436);
static_assert(offsetof(CPageLayoutStyle, Body) == 3876);
static_assert(offsetof(CPageLayoutStyle, PrintSetup) == 4228);

// The main fields (the body format included) by their default or unset column. The unset
// reset keeps the unit codes and SpreadPrint; neither touches LineCount. Both initialise the
// print value block.
void DefaultPageLayoutStyle(CPageLayoutStyle& style);
void UnsetPageLayoutStyle(CPageLayoutStyle& style);
// Each flag chooses defaults (non-zero) or the unset state for its part: the main fields, the
// nine header/footer records, the footnote area.
void ResetPageLayoutStyle(CPageLayoutStyle& style, int32_t mainDefaults, int32_t decoDefaults,
                          int32_t footnoteDefaults);
// The state a stored style is decoded over: unset, with the unit codes 4, 0, 2, 4, 4,
// SpreadPrint 0, LineCount 0 and header/footer record 0 prepared for reading; records 1..8 are
// left as they are.
void PrepareReadPageLayoutStyle(CPageLayoutStyle& style);
// Member-wise copy, the store ids of the header/footer records included.
void CopyPageLayoutStyle(CPageLayoutStyle& target, const CPageLayoutStyle& source);
// Every main field but the body's decoration values and LineBreakFlag, the printer, the font
// ids by their records, header/footer records 1..8 and the footnote area.
bool EqualPageLayoutStyle(const CPageLayoutStyle& a, const CPageLayoutStyle& b, const IFontRecordSource& fonts);

}  // namespace vlk
