/*
 * Binds a header, footer or page-number area to one decoration record and answers layout questions
 * from it. Descriptor word B chooses between the document layout and a page style, and word C
 * chooses the record. Open makes the first binding, and the two setters bind again when the layout
 * or style is replaced. Margins and alignment go through GetPlacement, so they follow the
 * mirroring of the current page, which depends on its parity.
 */
#include <algorithm>
#include <cstddef>
#include <cstring>

#include "control/areas/sub_area_contexts.h"
#include "control/areas/unset_markers.h"
#include "control/styles/doc_page_layout.h"
#include "control/styles/header_footer_record.h"
#include "control/styles/layout_style_sheet.h"
#include "control/styles/page_layout_style.h"
#include "platform/util/saturate.h"

namespace vlk {
namespace {

// The format inside a header/footer record shares every field of an area format from
// LineSpace on; only the bytes before it differ.
static_assert(offsetof(CAreaFormat, LineSpace) == offsetof(CHeaderFooterFormat, LineSpace));
// Together the two checks make the tails equally long, which the memcpy below relies on. They do
// not compare the order of fields inside the tail, so a field added to one format needs the same
// place in the other.
static_assert(sizeof(CAreaFormat) == sizeof(CHeaderFooterFormat));

// Of the bytes before LineSpace only LineSpaceMode is carried over; the others in target keep
// their values.
void CopyDecorationFormat(CAreaFormat& target, const CHeaderFooterFormat& source) {
    constexpr size_t kShared = offsetof(CAreaFormat, LineSpace);
    target.LineSpaceMode = source.LineSpaceMode;
    std::memcpy(reinterpret_cast<uint8_t*>(&target) + kShared, reinterpret_cast<const uint8_t*>(&source) + kShared,
                sizeof(CAreaFormat) - kShared);
}

bool IsDocumentLayoutId(uint16_t id) { return id == 0 || id == unset_marker::kWord; }

bool IsSidePlacement(int32_t placement) {
    return placement == CHeaderFooterRecord::kLeft || placement == CHeaderFooterRecord::kRight;
}

}  // namespace

int32_t CHeaderFooterAreaContext::Open() {
    // Cleared first, so that the record of an earlier open does not outlast a failed one.
    record_ = nullptr;
    if (OpenSubArea() == 0) return 0;
    const AreaDescriptor& area = GetAreaDescriptor();
    if (area.C < 0 || area.C >= CHeaderFooterRecord::kAreaCount) return 0;
    const uint16_t id = static_cast<uint16_t>(area.B);
    const CDocPageLayout& doc = *GetDocPageLayoutInForce();
    if (IsDocumentLayoutId(id)) {
        BindDecorationRecord(&doc.HeaderFooter[area.C]);
        return 1;
    }
    // Looked up before the page style is set, so an unknown id returns 0 without changing the
    // style in force.
    const CPageLayoutStyle* style = GetStyleSheet()->FindPageStyleRecord(id);
    if (style == nullptr) return 0;
    (void)SetPageStyle(id);  // always 1; the page-number area keeps the document's
    BindDecorationRecord(area.C != 0 ? &style->HeaderFooter[area.C] : &doc.HeaderFooter[0]);
    return 1;
}

// record_ points into the layout or style it came from, which must therefore outlive the binding.
// format_ is a copy and shows later changes to the record's format only after another bind.
void CHeaderFooterAreaContext::BindDecorationRecord(const CHeaderFooterRecord* record) {
    record_ = record;
    if (record == nullptr) {
        BindAreaRecord(nullptr);
        return;
    }
    CopyDecorationFormat(format_, record->Format);
    BindAreaRecord(&format_);
}

// Margin goes to the side where the area sits and DecoValue16 to the opposite side; the other two
// keep their defaults. With a placement of bottom, 500 and 200 give Bottom 500 and Top 200. When
// mirroring turns the placement to top, they change places.
PageMargins CHeaderFooterAreaContext::GetMargins() const {
    PageMargins margins;
    if (record_ == nullptr) return margins;
    const int32_t near = record_->Margin;
    const int32_t far = record_->DecoValue16;
    switch (GetPlacement()) {
        case CHeaderFooterRecord::kTop:
            margins.Top = near;
            margins.Bottom = far;
            break;
        case CHeaderFooterRecord::kBottom:
            margins.Bottom = near;
            margins.Top = far;
            break;
        case CHeaderFooterRecord::kLeft:
            margins.Left = near;
            margins.Right = far;
            break;
        case CHeaderFooterRecord::kRight:
            margins.Right = near;
            margins.Left = far;
            break;
        default:
            break;
    }
    return margins;
}

int32_t CHeaderFooterAreaContext::IsVertical() const {
    if (record_ == nullptr) return CSubAreaContext::IsVertical();
    // The stored position is enough here: mirroring swaps top with bottom or left with right, so
    // it never turns a side area into a top or bottom one.
    return IsSidePlacement(record_->Position) ? 1 : 0;
}

void CHeaderFooterAreaContext::SetPageStyleRecord(const CPageLayoutStyle& record) {
    CSubAreaContext::SetPageStyleRecord(record);
    // The page-number area stays the document's, as at Open.
    const int32_t index = GetAreaDescriptor().C;
    if (index > 0 && index < CHeaderFooterRecord::kAreaCount) BindDecorationRecord(&record.HeaderFooter[index]);
}

void CHeaderFooterAreaContext::SetDocPageLayout(const CDocPageLayout& record) {
    CSubAreaContext::SetDocPageLayout(record);
    const AreaDescriptor& area = GetAreaDescriptor();
    if (area.C < 0 || area.C >= CHeaderFooterRecord::kAreaCount) return;
    // An area that took its record from a page style keeps it when the document layout changes;
    // only a document id or the page-number area follows the new layout.
    if (IsDocumentLayoutId(static_cast<uint16_t>(area.B)) || area.C == 0) {
        BindDecorationRecord(&record.HeaderFooter[area.C]);
    }
}

std::optional<int32_t> CHeaderFooterAreaContext::GetAreaCharsPerLine() const {
    // A cell of w x 102 / 2048 + w' / 2 per half-width character: w the size, w' the width.
    const int64_t w = AreaOrPageCharSize();
    // The product is formed in 64 bits so that a large size cannot overflow. With w and w' both
    // 1000 the cell is 49 + 500 = 549, and a line of 10000 holds 18 characters. A line shorter
    // than one cell still counts as 1.
    const int64_t cell = w * kCharSpace / (2 * kRelativeSpacingUnit) + AreaOrPageCharWidth() / 2;
    return std::max(1, plat::DivideOrZero(GetLineLength(), cell));
}

// The bound format is not consulted; GetAreaCharsPerLine counts with the same constant, so the
// spacing and the count stay in step.
std::optional<SpacingPair> CHeaderFooterAreaContext::GetAreaCharSpace() const { return SpacingPair{0, kCharSpace}; }

std::optional<SpacingPair> CHeaderFooterAreaContext::GetAreaLineGap() const { return SpacingPair{0, kLineGap}; }

int32_t CHeaderFooterAreaContext::MirrorAlignment(int32_t alignment) const {
    constexpr int32_t kStart = 0;
    constexpr int32_t kEnd = 2;
    const bool mirrors = record_ != nullptr && record_->Format.DecoFlag21 != 0;
    // Only pages of parity 0 swap, and the page-number area does not take part.
    if (!mirrors || GetAreaDescriptor().C == 0 || GetPageParity() != 0) return alignment;
    const int32_t placement = GetPlacement();
    const int32_t split = GetPageSplitMode();
    const bool topOrBottom = placement == CHeaderFooterRecord::kTop || placement == CHeaderFooterRecord::kBottom;
    // Areas at the top or bottom swap under split modes 0 and 1, side areas under mode 2. A top
    // area in mode 0 thus turns alignment 2 into 0 and 0 into 2, while 1 stays.
    const bool mirrored = (topOrBottom && (split == 0 || split == 1)) || (IsSidePlacement(placement) && split == 2);
    if (!mirrored) return alignment;
    return alignment == kStart ? kEnd : alignment == kEnd ? kStart : alignment;
}

// Without a record out is left untouched; a zero byte is still stored, although the result is 0 in
// both cases.
int32_t CHeaderFooterAreaContext::GetVisibleByte(uint8_t& out) const {
    if (record_ == nullptr) return 0;
    out = record_->Visible;
    return out != 0 ? 1 : 0;
}

int32_t CHeaderFooterAreaContext::GetPlacement() const {
    if (record_ == nullptr) return CHeaderFooterRecord::kTop;
    const int32_t placement = record_->Position;
    const uint8_t mirror = record_->Format.DecoFlag21;
    const CPageLayoutStyle* style = GetPageStyleInForce();
    // The page style's start page counts unless it is unset, in which case the document's does.
    const int32_t startPage = style != nullptr && style->StartPage != unset_marker::kByte
                                  ? style->StartPage
                                  : GetDocPageLayoutInForce()->StartPage;
    // The swap applies on pages whose parity equals the start page. With mirror mode 1 and start
    // page 1, a bottom area reads as top at parity 1 and stays at the bottom at parity 0.
    if (mirror == 0 || GetPageParity() != startPage) return placement;
    if (mirror == 1) {
        if (placement == CHeaderFooterRecord::kTop) return CHeaderFooterRecord::kBottom;
        if (placement == CHeaderFooterRecord::kBottom) return CHeaderFooterRecord::kTop;
        return placement;
    }
    // Any other non-zero mode swaps the sides only, so top and bottom pass through unchanged.
    if (placement == CHeaderFooterRecord::kLeft) return CHeaderFooterRecord::kRight;
    if (placement == CHeaderFooterRecord::kRight) return CHeaderFooterRecord::kLeft;
    return placement;
}

}  // namespace vlk
