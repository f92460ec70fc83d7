#pragma once
// The document page layout: the page set-up that every page uses unless a page-layout style
// overrides it, with the print settings, the forbidden-character lists of line breaking and
// the indent stops. One per style sheet; also kept whole as a 5280-byte registry value, so its
// layout is fixed: a little-endian record whose fields lie at the offsets below.

#include <cstddef>
#include <cstdint>
#include <span>

#include "control/styles/area_format.h"
#include "control/styles/font_id_comparison.h"
#include "control/styles/header_footer_record.h"
#include "platform/print/print_value_block.h"

namespace vlk {

class CDocTextStores;

struct CDocPageLayout {
    static constexpr uint32_t kSize = 5280;
    static constexpr uint32_t kForbiddenCharsCapacity = 129;  // 128 characters and the NUL

    uint8_t DisplayUnit0;
    uint8_t MarginUnit;
    uint8_t CharSizeUnit;
    uint8_t DisplayUnit3;
    uint8_t InterCharUnit;
    uint16_t PaperKind;
    int32_t PaperWidth;
    int32_t PaperHeight;
    uint8_t PageFlag16;  // also the orientation switch of the decoration-store collection
    uint8_t PageFlag17;
    uint8_t ColorPrint;
    uint8_t LockPrint;
    uint8_t SimplePrint;
    uint8_t PrintNet;
    uint8_t FootNote;          // footnotes on
    uint8_t SpreadPrintStyle;  // the SpreadPrint a page style made from this layout receives
    int32_t PrintStartPage;
    int32_t PrintEndPage;
    int32_t PrintCopy;  // number of copies
    int32_t PrintValue36;
    int32_t PrintValue40;
    int16_t PrintValue44;
    uint8_t PrintFlag46;
    int32_t PrintValue48;
    uint8_t PrintFlag52;
    uint32_t PrintValue56;
    int32_t PrintValue60;
    uint8_t PrintFlag64;
    uint8_t Padding65[3];
    uint8_t Reserved68[56];  // never set, copied or compared; kept in the image
    int32_t FootNoteMargin;
    uint8_t FootNotePosition;
    uint8_t FootNoteNumber;
    uint8_t DoublePrint;
    int32_t TopMargin;
    int32_t BottomMargin;
    int32_t LeftMargin;
    int32_t RightMargin;
    int32_t CenterMargin;
    uint8_t SpreadPrint;
    uint8_t StartPage;
    int32_t StartPageNumber;
    CHeaderFooterRecord HeaderFooter[CHeaderFooterRecord::kAreaCount];
    int16_t PageNumberStoreId;  // the store of the page-number display text; -1 none
    CAreaFormat FootnoteArea;
    uint8_t TextFlow;
    int32_t ColumnGaps[10];
    uint8_t BlockColumnLine;
    uint32_t BlockValue3836;
    int32_t BlockValue3840;
    uint8_t BlockFlag3844;
    int32_t BlockValue3848;
    int32_t BlockValue3852;
    int32_t Block2CharGap;
    int32_t Block3CharGap;
    int32_t Block2CharPitch;
    int32_t Block3CharPitch;
    uint8_t AutoExpand;
    int16_t LineCount;
    CDocBodyFormat Body;
    int32_t DocValue4328;
    int32_t DocValue4332;
    int32_t DocValue4336;
    uint8_t DocFlag4340;
    uint8_t DocFlag4341;
    uint8_t JESpace;
    uint8_t DocFlag4343;
    uint8_t DocFlag4344;
    int32_t DocValue4348;
    int32_t DocValue4352;
    uint8_t ForbiddenMode;
    uint8_t HangingMode;
    uint8_t PackingMode;  // reported as on when it is 7
    uint8_t DocFlag4359;
    char16_t HeadForbiddenChars[kForbiddenCharsCapacity];  // must not begin a line; NUL-ended
    char16_t TailForbiddenChars[kForbiddenCharsCapacity];  // must not end a line
    uint8_t HeadForbidCharCount;
    uint8_t TailForbidCharCount;
    uint8_t ParenOverlapOff;  // the paren overlap is on while this is 0
    uint8_t DocFlag4879;
    uint8_t DocFlag4880;
    uint8_t DocFlag4881;
    uint8_t DocFlag4882;
    uint8_t DocFlag4883;
    plat::PrintValueBlock PrintSetup;
    // The indent stops.
    uint8_t Stop2PosMode;  // 1 positions and width in 1/100 mm, 0 in characters
    uint8_t Stop2Count;
    int32_t Stop2Positions[32];
    uint8_t Stop2Unit;
    int32_t Stop2Width;

    // The little-endian image of exactly kSize bytes (the registry value); false for another
    // size.
    [[nodiscard]] bool ReadFrom(std::span<const uint8_t> image);
    [[nodiscard]] bool WriteTo(std::span<uint8_t> image) const;
};

static_assert(sizeof(CDocPageLayout) == CDocPageLayout::kSize);
static_assert(offsetof(CDocPageLayout, HeaderFooter) == 160);
static_assert(offsetof(CDocPageLayout, FootnoteArea) == 3548);
static_assert(offsetof(CDocPageLayout, Body) == 3988);
static_assert(offsetof(CDocPageLayout, PrintSetup) == 4884);

// The main fields (the body format, the forbidden-character lists, the indent stops and both
// store ids included) by their default or unset column; both set PageNumberStoreId to -1 and
// initialise the print value block. The unset reset does not touch LineCount.
void DefaultDocPageLayout(CDocPageLayout& layout);
void UnsetDocPageLayout(CDocPageLayout& layout);
// Each flag chooses defaults (non-zero) or the unset state for its part: the main fields, the
// nine header/footer records, the footnote area.
void ResetDocPageLayout(CDocPageLayout& layout, int32_t mainDefaults, int32_t decoDefaults, int32_t footnoteDefaults);
// Defaults for the main fields, unset header/footer records and footnote area; the ten store
// ids survive.
void ResetDocPageLayoutKeepStores(CDocPageLayout& layout);
// Member-wise copy, the store ids included; the reserved bytes are not copied.
void CopyDocPageLayout(CDocPageLayout& target, const CDocPageLayout& source);
// Every main field but the body's decoration values and LineBreakFlag and the reserved bytes
// (the forbidden-character lists as strings, the printer by name), the font ids by their
// records, all nine header/footer records, the footnote area, and the texts of the two
// page-number template stores (header/footer record 0).
bool EqualDocPageLayout(const CDocPageLayout& a, const CDocPageLayout& b, const IFontRecordSource& fonts,
                        const CDocTextStores& stores);

}  // namespace vlk
