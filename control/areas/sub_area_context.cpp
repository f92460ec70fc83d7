/*
 * Answers the attributes of areas that carry a format record of their own and sets up the footnote
 * area. The GetArea getters here read the one record bound through BindAreaRecord and give nullopt
 * for a field it leaves unset, while the Page helpers read only the page style and the document
 * page layout. The footnote area picks its record from descriptor word B at Open and may bind
 * another when a page set-up record is replaced. Open has to succeed first, because the document
 * page layout is in place only from then on.
 */
#include "control/areas/attribute_cascade.h"
#include "control/areas/line_spacing.h"
#include "control/areas/sub_area_contexts.h"
#include "control/areas/unset_markers.h"
#include "control/styles/doc_page_layout.h"
#include "control/styles/layout_style_sheet.h"
#include "control/styles/page_layout_style.h"

namespace vlk {
namespace {

constexpr int32_t kSubAreaPercentToPerMille = 10;

}  // namespace

// The record of an earlier Open is dropped before the base resets and measures, so nothing is
// computed from it. The area kind binds its new record after this returns.
int32_t CSubAreaContext::OpenSubArea() {
    areaFormat_ = nullptr;
    SetAreaRecord(nullptr);
    return CTextAreaContext::Open();
}

// The getters here read areaFormat_ and the base is handed the same record for its own use, so the
// two have to change together. Only the pointer is kept: the record must outlive its binding.
void CSubAreaContext::BindAreaRecord(const CAreaFormat* record) {
    areaFormat_ = record;
    SetAreaRecord(record);
    // The kinds' margins read the record: measure the line again.
    (void)CalcLineLength();
}

std::optional<SpacingPair> CSubAreaContext::GetAreaParaTopSpace() const {
    if (areaFormat_ == nullptr || areaFormat_->AreaFlag8 == unset_marker::kByte) return std::nullopt;
    // The flag is reduced to 0 or 1: a stored 2 with the value 500 gives {1, 500}.
    return SpacingPair{areaFormat_->AreaFlag8 != 0 ? 1 : 0, areaFormat_->AreaValue12};
}

std::optional<SpacingPair> CSubAreaContext::GetAreaParaBottomSpace() const {
    if (areaFormat_ == nullptr || areaFormat_->AreaFlag9 == unset_marker::kByte) return std::nullopt;
    return SpacingPair{areaFormat_->AreaFlag9 != 0 ? 1 : 0, areaFormat_->AreaValue16};
}

std::optional<int32_t> CSubAreaContext::GetAreaCharSize() const {
    if (areaFormat_ == nullptr || areaFormat_->CharSize == unset_marker::kLong) return std::nullopt;
    return areaFormat_->CharSize;
}

std::optional<int32_t> CSubAreaContext::GetAreaCharHRatio() const {
    if (areaFormat_ == nullptr || areaFormat_->CharHRatio == unset_marker::kWord) return std::nullopt;
    return areaFormat_->CharHRatio * kSubAreaPercentToPerMille;
}

std::optional<int32_t> CSubAreaContext::GetAreaCharVRatio() const {
    if (areaFormat_ == nullptr || areaFormat_->CharVRatio == unset_marker::kWord) return std::nullopt;
    return areaFormat_->CharVRatio * kSubAreaPercentToPerMille;
}

std::optional<int32_t> CSubAreaContext::GetAreaFont(int32_t slot) const {
    constexpr int32_t kSameAsJapanese = -2;
    constexpr int32_t kSameAsRoman = -3;
    if (areaFormat_ == nullptr || slot < 0 || slot > 3) return std::nullopt;
    int32_t id = areaFormat_->FontIds[slot];
    // Testing -3 before -2 lets a reference pass through both: with ids {5, -3, -2, 7}, slot 1
    // goes to slot 2, finds -2 there and ends at 5. In the other order it would stop at -2.
    if (id == kSameAsRoman) id = areaFormat_->FontIds[2];
    if (id == kSameAsJapanese) id = areaFormat_->FontIds[0];
    // Ids still negative after the single pass, such as slots 0 and 2 referring to each other,
    // count as unset instead of looping.
    if (id < 0) return std::nullopt;
    return id;
}

std::optional<int32_t> CSubAreaContext::GetAreaAlignment() const {
    if (areaFormat_ == nullptr || areaFormat_->AreaFlag44 == unset_marker::kByte) return std::nullopt;
    return areaFormat_->AreaFlag44;
}

std::optional<SpacingPair> CSubAreaContext::GetAreaTabWidth() const {
    if (areaFormat_ == nullptr || areaFormat_->TabUnit == unset_marker::kByte) return std::nullopt;
    return SpacingPair{areaFormat_->TabUnit != 0 ? 1 : 0, areaFormat_->TabWidth};
}

std::optional<SpacingPair> CSubAreaContext::GetAreaPitchPair() const {
    // An unset ColumnType hides the whole group, even a CharSpaceMode that is set.
    if (areaFormat_ == nullptr || areaFormat_->ColumnType == unset_marker::kByte) return std::nullopt;
    if (areaFormat_->CharSpaceMode != unset_marker::kByte) {
        return SpacingPair{areaFormat_->CharSpaceMode != 0 ? 1 : 0, areaFormat_->CharSpace};
    }
    // The derived spacing depends on the measured line length, which is why BindAreaRecord
    // measures the line again.
    if (areaFormat_->ColumnType == 0 && areaFormat_->CharCount != unset_marker::kCount) {
        return SpacingFromCount(GetLineLength(), areaFormat_->CharCount, AreaOrPageCharWidth());
    }
    return std::nullopt;
}

int32_t CSubAreaContext::GetAreaCharCount() const {
    // No record and an unset count give the same marker, so a caller needs one test for both.
    return areaFormat_ != nullptr ? areaFormat_->CharCount : unset_marker::kCount;
}

int32_t CSubAreaContext::PageCharSize() const { return ResolveCharSize(PageLevels()).Value; }

int32_t CSubAreaContext::PageCharHRatio() const { return ResolveCharHRatio(PageLevels()).Value; }

int32_t CSubAreaContext::PageCharVRatio() const {
    // The ratio falls back by itself, whatever else the page style sets: a style ratio of 80 gives
    // 800, an unset one the document's value times ten.
    const CPageLayoutStyle* style = GetPageStyleInForce();
    const uint16_t ratio = style != nullptr && style->Body.CharVRatio != unset_marker::kWord
                               ? style->Body.CharVRatio
                               : GetDocPageLayoutInForce()->Body.CharVRatio;
    return ratio * kSubAreaPercentToPerMille;
}

int32_t CSubAreaContext::PageCharHeight() const { return ScaleByRatio(PageCharSize(), PageCharVRatio()); }

int32_t CSubAreaContext::AreaOrPageCharSize() const { return GetAreaCharSize().value_or(PageCharSize()); }

// Size and ratio fall back separately, so a record that sets only the size is still scaled by the
// page's horizontal ratio.
int32_t CSubAreaContext::AreaOrPageCharWidth() const {
    return ScaleByRatio(AreaOrPageCharSize(), GetAreaCharHRatio().value_or(PageCharHRatio()));
}

// ---- Footnote area ----

int32_t CFootnoteAreaContext::Open() {
    if (OpenSubArea() == 0) return 0;
    // Narrowing to 16 bits turns a B of -1 into 0xFFFF, which selects the document's record just
    // as 0 does.
    const uint16_t id = static_cast<uint16_t>(GetAreaDescriptor().B);
    if (id == 0 || id == unset_marker::kWord) {
        BindAreaRecord(&GetDocPageLayoutInForce()->FootnoteArea);
        return 1;
    }
    // The page style gives the record only; it is not put in force.
    const CPageLayoutStyle* style = GetStyleSheet()->FindPageStyleRecord(id);
    // The base is already open at this point, but no record is bound, so the area getters would
    // answer nullopt.
    if (style == nullptr) return 0;
    BindAreaRecord(&style->FootnoteArea);
    return 1;
}

PageMargins CFootnoteAreaContext::GetMargins() const {
    PageMargins margins;
    // This margin does not shorten the line: CalcLineLength puts the body's margins in its place
    // for a footnote area.
    if (AreaRecord() != nullptr) margins.Top = GetDocPageLayoutInForce()->FootNoteMargin;
    return margins;
}

void CFootnoteAreaContext::SetPageStyleRecord(const CPageLayoutStyle& record) {
    CSubAreaContext::SetPageStyleRecord(record);
    // Binds the given style's footnote record whatever B names, even when Open had taken the
    // document's.
    BindAreaRecord(&record.FootnoteArea);
}

void CFootnoteAreaContext::SetDocPageLayout(const CDocPageLayout& record) {
    // The base goes first so that the new layout is in force when binding measures the line. With
    // B at 0, the later of this call and SetPageStyleRecord decides the record.
    CSubAreaContext::SetDocPageLayout(record);
    const uint16_t id = static_cast<uint16_t>(GetAreaDescriptor().B);
    if (id == 0 || id == unset_marker::kWord) BindAreaRecord(&record.FootnoteArea);
}

std::optional<int32_t> CFootnoteAreaContext::GetAreaCharsPerLine() const {
    // Page levels only: a CharCount in the footnote record has no say in this answer.
    return ResolveCharsPerLine(PageLevels()).Value;
}

std::optional<SpacingPair> CFootnoteAreaContext::GetAreaCharSpace() const {
    return PageSetUpCharSpace(ScaleByRatio(PageCharSize(), PageCharHRatio()));
}

std::optional<SpacingPair> CFootnoteAreaContext::GetAreaLineGap() const {
    constexpr int32_t kDefaultLineCount = 40;
    const CPageLayoutStyle* style = GetPageStyleInForce();
    const CDocPageLayout& doc = *GetDocPageLayoutInForce();
    // The level that sets ColumnType supplies the mode, the space and the line count together. A
    // style that sets it but leaves LineCount unset therefore gets 40 lines, not the document's
    // count.
    const bool fromStyle = style != nullptr && style->Body.ColumnType != unset_marker::kByte;
    const uint8_t columnType = fromStyle ? style->Body.ColumnType : doc.Body.ColumnType;
    if (columnType == 1) {
        const uint8_t mode = fromStyle ? style->Body.LineSpaceMode : doc.Body.LineSpaceMode;
        return SpacingPair{mode != 0 ? 1 : 0, fromStyle ? style->Body.LineSpace : doc.Body.LineSpace};
    }
    int32_t count = fromStyle ? style->LineCount : doc.LineCount;
    if (count <= 0) count = kDefaultLineCount;  // 0 and the unset marker; nothing is written back
    // The extent across the lines, by the body margin rules of the page in force.
    const AreaSize paper = GetPaperSize();
    const int32_t split = GetPageSplitMode();
    // The base margins are named explicitly because the override here holds nothing but the
    // footnote's top margin.
    PageFrame across{paper.Width, paper.Height, CTextAreaContext::GetMargins()};
    across.Split = split == 1 ? SplitMode::LeftRight : split == 2 ? SplitMode::TopBottom : SplitMode::Whole;
    across.Vertical = CTextAreaContext::IsVertical() == 0;  // measured across the lines
    const int32_t extent = LineLengthOf(across);
    return SpacingPair{1, GapFromLineCount(extent, count, PageCharHeight())};
}

}  // namespace vlk
