// The page-level and document-level values of an area context (the page-layout style in force,
// else the document page layout; the document page layout alone), the page set-up reads and
// the page-layout style of a page.

#include <algorithm>

#include "control/areas/attribute_cascade.h"
#include "control/areas/text_area_context.h"
#include "control/areas/unset_markers.h"
#include "control/styles/area_format.h"
#include "control/styles/doc_page_layout.h"
#include "control/styles/page_layout_style.h"
#include "control/textstore/text_document.h"
#include "platform/util/saturate.h"

namespace vlk {
namespace {

using unset_marker::kByte;
using unset_marker::kCount;
using unset_marker::kLong;
using unset_marker::kWord;

constexpr int32_t kPageFontSlots = 4;
constexpr int16_t kPageNoFont = -1;
constexpr int16_t kPageFontAsSlot0 = -2;
constexpr int16_t kPageFontAsSlot2 = -3;

// Font slot n of a format, with "same as slot 0" and "same as slot 2" followed.
int32_t FormatFontOfSlot(const auto& format, int32_t slot) {
    // A reference is followed for a single step. When it leads to an empty slot the result is -1,
    // which lets GetPageFont go on to the next level.
    const int16_t id = format.FontIds[slot];
    if (id == kPageFontAsSlot2) {
        return format.FontIds[2];
    }
    if (id == kPageFontAsSlot0) {
        return format.FontIds[0];
    }
    return id;
}

// Both zero and the unset marker mean that no count was given, so SetUpLineGap has to work one
// out.
bool LineCountIsMissing(int32_t count) { return count == 0 || count == kCount; }

// The text's extent across its lines: its width in vertical writing, else its height.
int32_t ExtentAcrossLines(const AreaSize& text, bool vertical) { return vertical ? text.Width : text.Height; }

// Only the document layout is filled in, so the shared resolvers can be reused for values that
// must ignore the area record and the page style in force.
AreaLevels DocOnlyLevels(const CDocPageLayout* layout) {
    AreaLevels levels;
    levels.DocLayout = layout;
    return levels;
}

}  // namespace

// Puts the area's own record on top of the page levels. Character size and ratios are resolved
// through this set, while pitch mode and characters per line ask the area through separate getters
// and then use PageLevels alone.
AreaLevels CTextAreaContext::AreaPageLevels() const {
    AreaLevels levels = PageLevels();
    levels.AreaRecord = areaRecord_;
    return levels;
}

PageFrame CTextAreaContext::DocPageFrame() const {
    const CDocPageLayout& doc = *docLayout_;
    PageFrame frame{doc.PaperWidth, doc.PaperHeight,
                    {doc.TopMargin, doc.BottomMargin, doc.LeftMargin, doc.RightMargin, doc.CenterMargin}};
    // Values of DoublePrint other than 1 and 2 leave the sheet whole.
    frame.Split = doc.DoublePrint == 1   ? SplitMode::LeftRight
                  : doc.DoublePrint == 2 ? SplitMode::TopBottom
                                         : SplitMode::Whole;
    frame.Vertical = doc.TextFlow == 1;
    return frame;
}

template <typename Body>
SpacingPair CTextAreaContext::SetUpLineGap(const Body& body, int32_t lineCount, const void* record,
                                           const PageFrame& frame, int32_t charHeight,
                                           DerivedLineCount& derived) const {
    // With ColumnType 1 the stored line space is the answer and neither the frame nor the line
    // count matters. The mode is reduced to 0 or 1 because callers test it as a plain switch.
    if (body.ColumnType == 1) {
        return {body.LineSpaceMode != 0 ? 1 : 0, body.LineSpace};
    }
    const int32_t extent = ExtentAcrossLines(TextAreaSizeOf(frame), frame.Vertical);
    // In the other column types the line count rules, and the gap is whatever spreads that many
    // lines over the extent across the lines.
    int32_t count = lineCount;
    if (LineCountIsMissing(count)) {
        count = LineCountFromSpace(extent, charHeight, {body.LineSpaceMode != 0 ? 1 : 0, body.LineSpace});
        // The count worked out from the stored spacing is kept together with the record it belongs
        // to, so that LineCountOf can later answer for a record that holds no count.
        derived = {record, count};
    }
    // The leading 1 marks the gap as an absolute length, since it was computed from real extents
    // and not stored as a proportion.
    return {1, GapFromLineCount(extent, count, charHeight)};
}

int32_t CTextAreaContext::LineCountOf(int32_t stored, const void* record) const {
    // A count that was really given is returned unchanged. A missing one is looked up among the
    // counts that SetUpLineGap left behind, matched by record address; until a line gap has been
    // computed for that record, the missing value itself comes back.
    if (LineCountIsMissing(stored)) {
        // Both slots can name the document layout, because GetPageLineGap falls back to it when no
        // page style sets the columns. The page slot is looked at first and wins.
        for (const DerivedLineCount* derived : {&derivedPageLines_, &derivedDocLines_}) {
            if (derived->Record == record) {
                return derived->Count;
            }
        }
    }
    return stored;
}

int32_t CTextAreaContext::GetAutoExpand() const {
    // The order is area, page style, document; the document's value is returned as it is stored.
    if (const std::optional<int32_t> area = GetAreaAutoExpand()) {
        return *area;
    }
    if (pageStyle_ != nullptr && pageStyle_->AutoExpand != kByte) {
        return pageStyle_->AutoExpand;
    }
    return docLayout_->AutoExpand;
}

int32_t CTextAreaContext::GetIndentStops(IndentStops& stops) const {
    // An unset mode is reported as 0 with no stops, and the positions are left untouched.
    if (docLayout_->Stop2PosMode == kByte) {
        stops.Count = 0;
        return 0;
    }
    // The stored count is capped at kMax so that the copy stays within the positions array of the
    // result.
    stops.Count = std::min<int32_t>(docLayout_->Stop2Count, IndentStops::kMax);
    std::copy_n(docLayout_->Stop2Positions, stops.Count, stops.Positions);
    return docLayout_->Stop2PosMode;
}

// Hands over the raw table: all kMax positions are copied whatever the count, and an unset mode is
// returned as the marker, where GetIndentStops would turn it into 0.
int32_t CTextAreaContext::GetIndentStopTable(IndentStops& stops) const {
    stops.Count = docLayout_->Stop2Count;
    std::copy_n(docLayout_->Stop2Positions, IndentStops::kMax, stops.Positions);
    return docLayout_->Stop2PosMode;
}

int32_t CTextAreaContext::GetIndentStopWidth(int32_t& width) const {
    // With the unit unset, width keeps what the caller put there, so callers should initialise it
    // first.
    if (docLayout_->Stop2Unit != kByte) {
        width = docLayout_->Stop2Width;
    }
    return docLayout_->Stop2Unit;
}

int32_t CTextAreaContext::GetDocTabStops(TabStops& stops) const {
    // With no document tabs the result is cleared too, so a caller does not keep stops from an
    // earlier call.
    if (docLayout_->Body.TabCount == 0) {
        stops = TabStops{};
        return 0;
    }
    stops = ResolveTabStops(DocOnlyLevels(docLayout_)).Value;
    return docLayout_->Body.TabPosMode;
}

// Page level.

int32_t CTextAreaContext::GetPageCharSize() const { return ResolveCharSize(AreaPageLevels()).Value; }

int32_t CTextAreaContext::GetPageCharHRatio() const { return ResolveCharHRatio(AreaPageLevels()).Value; }

int32_t CTextAreaContext::GetPageCharVRatio() const { return ResolveCharVRatio(AreaPageLevels()).Value; }

int32_t CTextAreaContext::GetPageCharHeight() const { return ScaleByRatio(GetPageCharSize(), GetPageCharVRatio()); }

int32_t CTextAreaContext::GetPagePitchMode() const {
    // An area mode that is present but unset does not decide. A set mode other than 1 counts as 0,
    // the mode in which the number of characters rules.
    if (const std::optional<int32_t> area = GetAreaPitchMode(); area && *area != kByte) {
        return *area == 1 ? 1 : 0;
    }
    return ResolvePitchMode(PageLevels()).Value;
}

int32_t CTextAreaContext::GetPageCharsPerLine() const {
    if (const std::optional<int32_t> area = GetAreaCharsPerLine()) {
        return *area;
    }
    return ResolveCharsPerLine(PageLevels()).Value;
}

int32_t CTextAreaContext::GetPageLineCount() const {
    // Only the unset marker passes the question on to the document. A page style count of 0 stays
    // with the style and is looked up among the derived counts under the style's address.
    if (pageStyle_ != nullptr && pageStyle_->LineCount != kCount) {
        return LineCountOf(pageStyle_->LineCount, pageStyle_);
    }
    return LineCountOf(docLayout_->LineCount, docLayout_);
}

int32_t CTextAreaContext::GetPageFont(int32_t slot) const {
    if (slot < 0 || slot >= kPageFontSlots) {
        return kPageNoFont;
    }
    // The test is made on the resolved font, so a slot that refers to an empty slot counts as
    // empty and the next level is asked. The document level is last and may itself return -1.
    if (areaRecord_ != nullptr && FormatFontOfSlot(*areaRecord_, slot) != kPageNoFont) {
        return FormatFontOfSlot(*areaRecord_, slot);
    }
    if (pageStyle_ != nullptr && FormatFontOfSlot(pageStyle_->Body, slot) != kPageNoFont) {
        return FormatFontOfSlot(pageStyle_->Body, slot);
    }
    return FormatFontOfSlot(docLayout_->Body, slot);
}

int32_t CTextAreaContext::GetPageAlignment() const {
    if (areaRecord_ != nullptr && areaRecord_->AreaFlag44 != kByte) {
        return areaRecord_->AreaFlag44;
    }
    if (pageStyle_ != nullptr && pageStyle_->Body.AreaFlag44 != kByte) {
        return pageStyle_->Body.AreaFlag44;
    }
    return docLayout_->Body.AreaFlag44;
}

int32_t CTextAreaContext::GetPageUnderLine() const {
    // Underline and pattern are taken from the page style or the document; the area record is not
    // asked, unlike for the alignment above.
    if (pageStyle_ != nullptr && pageStyle_->Body.UnderLine != kByte) {
        return pageStyle_->Body.UnderLine;
    }
    return docLayout_->Body.UnderLine;
}

int32_t CTextAreaContext::GetPagePattern() const {
    if (pageStyle_ != nullptr && pageStyle_->Body.Pattern != kWord) {
        return pageStyle_->Body.Pattern;
    }
    return docLayout_->Body.Pattern;
}

int32_t CTextAreaContext::GetPageParaTopSpace() const {
    const SpacingPair space = ResolveParaSpace(PageLevels(), ParaSpaceSide::Top).Value;
    // An absolute space is already a length. A relative one is turned into a length against the
    // page's character size, not its height.
    return space.Absolute != 0 ? space.Value : Per1024Length(space.Value, GetPageCharSize());
}

int32_t CTextAreaContext::GetPageParaBottomSpace() const {
    const SpacingPair space = ResolveParaSpace(PageLevels(), ParaSpaceSide::Bottom).Value;
    return space.Absolute != 0 ? space.Value : Per1024Length(space.Value, GetPageCharSize());
}

void CTextAreaContext::GetPageParaSpaces(int32_t& top, int32_t& bottom) const {
    top = GetPageParaTopSpace();
    bottom = GetPageParaBottomSpace();
}

SpacingPair CTextAreaContext::GetPageLineGap() const {
    // A page style takes part only if it sets ColumnType; otherwise its line count and spacing are
    // passed over together and the document's set-up is used whole.
    if (pageStyle_ != nullptr && pageStyle_->Body.ColumnType != kByte) {
        // The page style's own set-up with the body's margin rules; what it leaves unset is the
        // document's.
        PageFrame frame = GetPageFrame();
        // The qualified calls run this class's own versions even if a derived class overrides
        // them, so the page's gap does not depend on the kind of area that asks.
        frame.Margins = CTextAreaContext::GetMargins();
        frame.Vertical = CTextAreaContext::IsVertical() != 0;
        return SetUpLineGap(pageStyle_->Body, pageStyle_->LineCount, pageStyle_, frame, GetPageCharHeight(),
                            derivedPageLines_);
    }
    // The body and frame are the document's here, but the character height is still the page's, so
    // the derived count may differ from the one GetDocLineGap finds. That is why it goes into the
    // page slot.
    return SetUpLineGap(docLayout_->Body, docLayout_->LineCount, docLayout_, DocPageFrame(), GetPageCharHeight(),
                        derivedPageLines_);
}

int32_t CTextAreaContext::GetPageLineGapLength() const { return GapLength(RefreshPageLineGap(), GetPageCharHeight()); }

int32_t CTextAreaContext::GetPageLinePitch() const {
    // In pitch mode the line pitch is built from the character height and the gap. Otherwise the
    // extent is shared out: 24000 over 40 lines gives 600. A line count of zero gives a pitch of
    // zero.
    if (GetPagePitchMode() == 1) {
        return LinePitchOf(GetPageCharHeight(), RefreshPageLineGap());
    }
    // The lines per page share the extent across the lines, as in the count-mode line gap.
    return plat::DivideOrZero(ExtentAcrossLines(CalcPageTextSize(), CTextAreaContext::IsVertical() != 0), GetPageLineCount());
}

std::array<int32_t, 2> CTextAreaContext::GetPagePitchPair() const {
    // The first value is the step along the line, the second the step from line to line. The sum
    // is formed in 64 bits and clamped.
    return {GetPageHalfPitch(), plat::SaturateInt32(int64_t{GetPageCharHeight()} + GetPageLineGapLength())};
}

std::array<int32_t, 2> CTextAreaContext::RefreshLineLengthAndPitchPair() {
    const AreaSize text = GetTextAreaSize();
    // Stores the line length that the line-fit getters of this class read later, so it has to be
    // called again after the text area or the writing direction changes. In vertical writing the
    // lines run along the height.
    lineLength_ = IsVertical() != 0 ? text.Height : text.Width;
    return GetPagePitchPair();
}

// Document level.

int32_t CTextAreaContext::GetDocCharSize() const { return docLayout_->Body.CharSize; }

int32_t CTextAreaContext::GetDocCharHRatio() const { return ResolveCharHRatio(DocOnlyLevels(docLayout_)).Value; }

int32_t CTextAreaContext::GetDocCharVRatio() const { return ResolveCharVRatio(DocOnlyLevels(docLayout_)).Value; }

// Anything but ColumnType 1, the unset marker included, counts as the character-count mode.
int32_t CTextAreaContext::GetDocPitchMode() const { return docLayout_->Body.ColumnType == 1 ? 1 : 0; }

int32_t CTextAreaContext::GetDocCharsPerLine() const { return docLayout_->Body.CharCount; }

int32_t CTextAreaContext::GetDocLineCount() const { return LineCountOf(docLayout_->LineCount, docLayout_); }

SpacingPair CTextAreaContext::GetDocCharSpace() const {
    const CDocBodyFormat& body = docLayout_->Body;
    if (body.ColumnType == 1) {
        // In pitch mode the stored space is used; otherwise the space is derived from the line
        // length shared by CharCount characters of the scaled width.
        return {body.CharSpaceMode != 0 ? 1 : 0, body.CharSpace};
    }
    return SpacingFromCount(LineLengthOf(DocPageFrame()), body.CharCount,
                            ScaleByRatio(GetDocCharSize(), GetDocCharHRatio()));
}

// Although const, this also records a derived count in derivedDocLines_, from which
// GetDocLineCount can then answer when the layout stores no count.
SpacingPair CTextAreaContext::GetDocLineGap() const {
    return SetUpLineGap(docLayout_->Body, docLayout_->LineCount, docLayout_, DocPageFrame(),
                        ScaleByRatio(GetDocCharSize(), GetDocCharVRatio()), derivedDocLines_);
}

int32_t CTextAreaContext::GetDocParaTopSpace() const {
    const SpacingPair space = ResolveParaSpace(DocOnlyLevels(docLayout_), ParaSpaceSide::Top).Value;
    // Here a relative space is measured against the character height, that is, the size scaled by
    // the vertical ratio, whereas the page-level getters use the plain size.
    return space.Absolute != 0 ? space.Value
                               : Per1024Length(space.Value, ScaleByRatio(GetDocCharSize(), GetDocCharVRatio()));
}

int32_t CTextAreaContext::GetDocParaBottomSpace() const {
    const SpacingPair space = ResolveParaSpace(DocOnlyLevels(docLayout_), ParaSpaceSide::Bottom).Value;
    return space.Absolute != 0 ? space.Value
                               : Per1024Length(space.Value, ScaleByRatio(GetDocCharSize(), GetDocCharVRatio()));
}

void CTextAreaContext::GetDocParaSpaces(int32_t& top, int32_t& bottom) const {
    top = GetDocParaTopSpace();
    bottom = GetDocParaBottomSpace();
}

int32_t CTextAreaContext::GetDocHalfPitch() const {
    // In pitch mode the half pitch comes from character width and space; otherwise it is the
    // document's line length divided by the characters per line, or zero when that count is zero.
    if (GetDocPitchMode() == 1) {
        return PitchModeHalfPitch(ScaleByRatio(GetDocCharSize(), GetDocCharHRatio()), GetDocCharSpace());
    }
    return plat::DivideOrZero(LineLengthOf(DocPageFrame()), GetDocCharsPerLine());
}

int32_t CTextAreaContext::GetDocLinePitch() const {
    if (GetDocPitchMode() == 1) {
        return LinePitchOf(ScaleByRatio(GetDocCharSize(), GetDocCharVRatio()), GetDocLineGap());
    }
    return plat::DivideOrZero(ExtentAcrossLines(CalcDocTextSize(), DocPageFrame().Vertical), GetDocLineCount());
}

AreaSize CTextAreaContext::CalcDocTextSize() const { return TextAreaSizeOf(DocPageFrame()); }

LineFit CTextAreaContext::GetLineFit() const {
    // Columns come first: with at least one column gap the fit is the column's width, whatever
    // mode the document uses.
    if (columnGapCount_ > 0) {
        return {columns_.Width, 1};
    }
    if (GetDocPitchMode() == 1) {
        return {lineLength_, 1};
    }
    // In count mode the line is fitted to the document's half pitch and character count, while
    // lineLength_ is that of the current area and may be shorter than the document's line.
    return CountModeLineFit(lineLength_, GetDocHalfPitch(), GetDocCharsPerLine());
}

int32_t CTextAreaContext::GetCharsFitting() const {
    if (columnGapCount_ > 0) {
        return columns_.CharsPerLine;
    }
    if (GetDocPitchMode() == 1) {
        // In pitch mode there is no character grid, so the length itself is returned, in line with
        // the unit of 1 that GetLineFit reports.
        return lineLength_;
    }
    return CharsFitting(lineLength_, GetDocHalfPitch(), GetDocCharsPerLine());
}

// Page set-up reads.

int32_t CTextAreaContext::GetPaperKind() const {
    return pageStyle_ != nullptr && pageStyle_->PaperKind != kWord ? pageStyle_->PaperKind : docLayout_->PaperKind;
}

int32_t CTextAreaContext::GetSpreadPrint() const {
    // No unset marker is tested here, so a page style in force decides even if its value is 0.
    // GetBlockColumnLine follows the same rule.
    return pageStyle_ != nullptr ? pageStyle_->SpreadPrint : docLayout_->SpreadPrint;
}

int32_t CTextAreaContext::GetStartPage() const {
    return pageStyle_ != nullptr && pageStyle_->StartPage != kByte ? pageStyle_->StartPage : docLayout_->StartPage;
}

int32_t CTextAreaContext::GetPageFlag48() const {
    // The document page layout keeps SpreadPrint where a page style keeps PageFlag48.
    return pageStyle_ != nullptr && pageStyle_->PageFlag48 != kByte ? pageStyle_->PageFlag48
                                                                     : docLayout_->SpreadPrint;
}

int32_t CTextAreaContext::GetBlockValue3852() const {
    return pageStyle_ != nullptr && pageStyle_->BlockValue3852 != kLong ? pageStyle_->BlockValue3852
                                                                         : docLayout_->BlockValue3852;
}

int32_t CTextAreaContext::GetBlockValue3848() const {
    return pageStyle_ != nullptr && pageStyle_->BlockValue3848 != kLong ? pageStyle_->BlockValue3848
                                                                         : docLayout_->BlockValue3848;
}

int32_t CTextAreaContext::GetBlockColumnLine() const {
    return pageStyle_ != nullptr ? pageStyle_->BlockColumnLine : docLayout_->BlockColumnLine;
}

int32_t CTextAreaContext::UsePageStyleOfPage(int32_t page) {
    // The model need not offer page styles by page. If it does not, the number stays 0 and the
    // page style is switched off.
    const auto* pages = dynamic_cast<const IPageStyleOfPage*>(&model_);
    const int32_t number = pages != nullptr ? pages->GetPageStyleNumberOfPage(page) : 0;
    const int32_t id = number == 0 ? kNone : number;
    // Setting the style only when the id differs keeps repeated questions about one page cheap.
    // The style stays in force after the call, so later page-level getters answer for this page.
    if (id != pageStyleId_) {
        (void)SetPageStyle(id);  // always 1
    }
    return 1;
}

}  // namespace vlk
