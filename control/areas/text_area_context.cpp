/*
 * Holds the state of one text area: the page set-up records in force, the loaded paragraph, the
 * number of column gaps, and the line length and column metrics derived from them. Open fetches
 * the text store, style sheet and font table and must succeed before the rest is used. Changes to
 * the page set-up or the columns go through RefreshGeometry, which measures the line before the
 * columns. The getters then combine those stored measures with the attribute levels gathered by
 * Levels or PageLevels. Page and style records are held by pointer and have to outlive their use
 * here.
 */
#include "control/areas/text_area_context.h"

#include <new>
#include <vector>

#include "control/areas/attribute_cascade.h"
#include "control/areas/paragraph_trial.h"
#include "control/areas/unset_markers.h"
#include "control/styles/doc_page_layout.h"
#include "control/styles/layout_style_sheet.h"
#include "control/styles/page_layout_style.h"
#include "control/styles/text_layout_style.h"
#include "control/textstore/attr_block.h"
#include "control/textstore/para_attr_data.h"
#include "control/textstore/text_document.h"
#include "platform/util/saturate.h"

namespace vlk {
namespace {

using unset_marker::kByte;
using unset_marker::kCount;
using unset_marker::kLong;

// A style id of the descriptor or a caller: 0, -1 and 0xFFFF name none.
int32_t StyleIdOrNone(int32_t id) {
    return id == 0 || id == unset_marker::kWord || id < 0 ? CTextAreaContext::kNone : id;
}

// Layout flag: the area is laid out in more than one column.
constexpr uint32_t kColumnsLayoutFlag = 0x1;

}  // namespace

CTextAreaContext::CTextAreaContext(ITextDocument& model, const AreaDescriptor& area) : model_(model), area_(area) {}

CTextAreaContext::~CTextAreaContext() = default;

int32_t CTextAreaContext::Open() {
    store_ = model_.FindTextStore(area_);
    styleSheet_ = model_.GetStyleSheet();
    fontTable_ = model_.GetFontTable();
    if (store_ == nullptr || styleSheet_ == nullptr || fontTable_ == nullptr) {
        return 0;
    }
    // Must be set before ResetState, whose geometry pass reads margins and paper size through it.
    docLayout_ = &styleSheet_->DocPageLayout();
    ResetState();
    return 1;
}

void CTextAreaContext::ResetState() {
    ResetCharState();
    pageStyle_ = nullptr;
    pageStyleId_ = kNone;
    pageStyleImposed_ = false;
    // Both are cleared before the paragraph is unloaded, because LoadParagraph starts paraStyle_
    // from the imposed style and would bring a stale one back.
    imposedParaStyle_ = nullptr;
    paragraphTrial_ = nullptr;
    (void)LoadParagraph(kNone);  // unloading cannot fail
    columnGapCount_ = 0;
    pageParity_ = 1;
    // Comes last, since it reads the page style and the column count reset above.
    RefreshGeometry();
}

// Puts a style of the style sheet in force by id. An id the sheet does not hold still returns 1
// and leaves the document page layout to answer.
int32_t CTextAreaContext::SetPageStyle(int32_t id) {
    id = StyleIdOrNone(id);
    if (area_.Kind == AreaDescriptor::kDecoration && area_.C == 0) {
        return 1;  // the page number is always the document's
    }
    // With no id, or with an imposed record, the lookup is skipped and the current record stands
    // in for the result.
    const CPageLayoutStyle* record =
        id == kNone || pageStyleImposed_ ? pageStyle_ : styleSheet_->FindPageStyleRecord(static_cast<uint16_t>(id));
    // Comparing the id alone is not enough: the sheet may now hold another record under the same
    // id, and then the geometry has to be computed again.
    if (id == pageStyleId_ && (id == kNone || record == pageStyle_)) {
        return 1;
    }
    // An imposed record stays in force; only the id is noted.
    if (!pageStyleImposed_) {
        pageStyle_ = id == kNone ? nullptr : record;
    }
    pageStyleId_ = id;
    // A change of page style ends the column set-up, so the caller has to set the gap count again
    // afterwards.
    columnGapCount_ = 0;
    RefreshGeometry();
    return 1;
}

// Imposes a record the style sheet need not hold, and later SetPageStyle calls leave it in place
// until ResetState. The column count is kept and its metrics are computed anew.
void CTextAreaContext::SetPageStyleRecord(const CPageLayoutStyle& record) {
    pageStyle_ = &record;
    pageStyleImposed_ = true;
    RefreshGeometry();
}

// Lasts until the next Open, which takes the style sheet's own layout again.
void CTextAreaContext::SetDocPageLayout(const CDocPageLayout& record) {
    docLayout_ = &record;
    RefreshGeometry();
}

void CTextAreaContext::ImposeParagraphStyle(const CTextLayoutStyle& style) {
    // One pointer serves the paragraphs loaded later, the other the paragraph loaded now.
    // Attribute data already read stays in front of the style until the next LoadParagraph clears
    // it.
    imposedParaStyle_ = &style;
    paraStyle_ = &style;
    RefreshGeometry();
}

void CTextAreaContext::TryParagraphChange(const ParagraphTrial& trial) {
    // Only the address is kept, so the trial must stay alive while paragraphs are loaded. The
    // current position is loaded again to let the change show at once.
    paragraphTrial_ = &trial;
    static_cast<void>(LoadParagraph(paraPosition_));
}

// False only when the trial carries a style record and the loaded paragraph names a different
// style.
bool CTextAreaContext::TrialTouchesParagraph() const {
    return paragraphTrial_ == nullptr || paragraphTrial_->StyleRecord == nullptr ||
           paraStyleId_ == paragraphTrial_->StyleId;
}

// Reads the attributes and style of the paragraph at pos, or unloads with kNone. A paragraph
// without attributes of its own is no error: it returns 1 with no data, and the other levels
// answer.
int32_t CTextAreaContext::LoadParagraph(int32_t pos) {
    if (pos < kNone) {
        return 0;
    }
    // Cached character formats from the style level on depend on the paragraph being replaced.
    // RefreshGeometry invalidates from kDoc instead, because it follows changes of the page
    // set-up.
    chain_.Invalidate(CCharFormatChain::BitsFrom(CCharFormatChain::Level::kStyle));
    paraPosition_ = pos;
    // Cleared before anything is read, so that no early return leaves the former paragraph's data
    // in force.
    paraDataPresent_ = false;
    paraStyle_ = imposedParaStyle_;
    paraStyleId_ = kNone;
    if (pos == kNone) {
        return 1;
    }
    CAttrBlock block(store_);
    const bool located = block.Locate(pos) != 0;
    // An imposed style or a trial can supply attributes even where the store has no block, so only
    // their absence ends the load here.
    if (!located && imposedParaStyle_ == nullptr && paragraphTrial_ == nullptr) {
        return 1;
    }
    // Allocated at the first need and reused by later loads.
    if (!paraData_) {
        paraData_ = AllocateParaAttrData();
        if (!paraData_) {
            return 0;
        }
    }
    // Blank data marked as present keeps the paragraph's stored attributes from overriding the
    // imposed style. A trial is not consulted in this case.
    if (imposedParaStyle_ != nullptr) {
        paraData_->Reset();
        paraDataPresent_ = true;
        return 1;
    }
    if (paragraphTrial_ != nullptr) {
        // The paragraph as the change tried on this context would leave it.
        try {
            std::vector<char16_t> units;
            if (located) static_cast<void>(ReadParaAttrBlockUnits(block, *store_, units));
            // When no block was located, units is empty and the merge yields the trial's entries
            // alone.
            const std::vector<char16_t> merged = MergeTrialEntries(units, *paragraphTrial_);
            paraData_->Reset();
            if (ReadParaAttrEntries(merged.data(), static_cast<int32_t>(merged.size()), *paraData_) == 0) return 1;
        } catch (const std::bad_alloc&) {
            return 0;
        }
    } else if (ReadParaAttrBlock(block, *store_, *paraData_) == 0) {
        return 1;
    }
    paraDataPresent_ = true;
    // BaseStyleId counts only when StyleId names nothing.
    const int32_t id = paraData_->StyleId != kNone ? paraData_->StyleId : paraData_->BaseStyleId;
    if (id != kNone) {
        paraStyleId_ = id & unset_marker::kWord;
        paraStyle_ = styleSheet_->FindTextStyleRecord(static_cast<uint16_t>(paraStyleId_));
        if (paragraphTrial_ != nullptr && paragraphTrial_->StyleRecord != nullptr &&
            paraStyleId_ == paragraphTrial_->StyleId) {
            // Applied after the lookup, so the trial's record also serves an id that the style
            // sheet does not hold.
            paraStyle_ = paragraphTrial_->StyleRecord;
        }
    }
    return 1;
}

// Counts the gaps, not the columns: 1 means two columns, 0 a single one.
int32_t CTextAreaContext::SetColumnGapCount(int32_t n) {
    if (n < 0 || n > kMaxColumnGaps) {
        return 0;
    }
    // An unchanged count returns before the layout flags are rebuilt below, which leaves them as
    // they are.
    if (n == columnGapCount_) {
        return 1;
    }
    columnGapCount_ = n;
    RefreshGeometry();
    // The layout flags start over: pitch mode as the new set-up answers it, columns when any.
    layoutFlags_ = (GetPitchMode() == 1 ? kPitchModeFlag : 0) | (n > 0 ? kColumnsLayoutFlag : 0);
    return 1;
}

// Gathers the levels for the resolvers. The result points into this context, so take it afresh
// after loading a paragraph or changing the set-up.
AreaLevels CTextAreaContext::Levels() const {
    AreaLevels levels = PageLevels();
    // The buffer outlives an unload with its old contents; the flag, not the pointer, tells
    // whether they count.
    levels.ParaData = paraDataPresent_ ? paraData_.get() : nullptr;
    levels.ParaStyle = paraStyle_;
    levels.AreaRecord = areaRecord_;
    levels.AreaRecordColours = area_.Kind == AreaDescriptor::kLayoutBox;
    levels.CharRecord = charNotBlank_ ? &currentRecord_ : nullptr;
    levels.CharStyle = charStyle_;
    levels.FieldRecords = charPosition_.Nesting().OutermostFirst();
    return levels;
}

// Paragraph, area and character levels stay empty, so a resolver given these answers for the page
// alone.
AreaLevels CTextAreaContext::PageLevels() const {
    AreaLevels levels;
    levels.PageStyle = pageStyle_;
    levels.DocLayout = docLayout_;
    return levels;
}

PageMargins CTextAreaContext::GetMargins() const {
    // All five from the page style when it sets its top margin, else the document's.
    PageMargins margins{docLayout_->TopMargin, docLayout_->BottomMargin, docLayout_->LeftMargin,
                        docLayout_->RightMargin, docLayout_->CenterMargin};
    if (pageStyle_ != nullptr && pageStyle_->TopMargin != kLong) {
        margins = {pageStyle_->TopMargin, pageStyle_->BottomMargin, pageStyle_->LeftMargin, pageStyle_->RightMargin,
                   pageStyle_->CenterMargin};
    }
    // The halves of a split sheet mirror each other: the split edge repeats its opposite margin.
    const int32_t split = GetPageSplitMode();
    if (split == static_cast<int32_t>(SplitMode::TopBottom)) {
        margins.Bottom = margins.Top;
    } else if (split == static_cast<int32_t>(SplitMode::LeftRight)) {
        // For example, a left margin of 2000 and a right one of 1500 come out as 2000 on both
        // sides.
        margins.Right = margins.Left;
    }
    return margins;
}

int32_t CTextAreaContext::GetPageSplitMode() const {
    return pageStyle_ != nullptr && pageStyle_->DoublePrint != kByte ? pageStyle_->DoublePrint
                                                                          : docLayout_->DoublePrint;
}

// Only a flow of 1 is vertical. A page style that sets 0 overrides a document set to 1, since just
// the unset marker falls through.
int32_t CTextAreaContext::IsVertical() const {
    const uint8_t flow =
        pageStyle_ != nullptr && pageStyle_->TextFlow != kByte ? pageStyle_->TextFlow : docLayout_->TextFlow;
    return flow == 1 ? 1 : 0;
}

AreaSize CTextAreaContext::GetPaperSize() const {
    // The width decides for both measures, so width and height always come from the same record.
    if (pageStyle_ != nullptr && pageStyle_->PaperWidth != kLong) {
        return {pageStyle_->PaperWidth, pageStyle_->PaperHeight};
    }
    return {docLayout_->PaperWidth, docLayout_->PaperHeight};
}

// GetMargins and IsVertical are virtual, so the frame carries the margins and direction of the
// area's own kind.
PageFrame CTextAreaContext::GetPageFrame() const {
    const AreaSize paper = GetPaperSize();
    const PageMargins margins = GetMargins();
    const int32_t split = GetPageSplitMode();
    PageFrame frame{paper.Width, paper.Height, margins};
    // Values other than 1 and 2 count as an undivided sheet.
    frame.Split = split == 1 ? SplitMode::LeftRight : split == 2 ? SplitMode::TopBottom : SplitMode::Whole;
    frame.Vertical = IsVertical() != 0;
    return frame;
}

int32_t CTextAreaContext::CalcLineLength() {
    PageFrame frame = GetPageFrame();
    if (area_.Kind == AreaDescriptor::kFootnote || area_.Kind == AreaDescriptor::kDecoration) {
        // These areas span the body's line: the body's margins, not the area's own.
        frame.Margins = CTextAreaContext::GetMargins();
    } else if (area_.Kind == AreaDescriptor::kLayoutBox) {
        // A box is laid out inside its own size and inner margins, never split.
        const AreaSize box = GetBoxSize();
        frame.PaperWidth = box.Width;
        frame.PaperHeight = box.Height;
        frame.Split = SplitMode::Whole;
    }
    // The getters use this stored length without measuring again, so a change to paper, margins,
    // split or box size has to be followed by a call to this method.
    lineLength_ = LineLengthOf(frame);
    return lineLength_;
}

AreaSize CTextAreaContext::GetTextAreaSize() const { return TextAreaSizeOf(GetPageFrame()); }

int32_t CTextAreaContext::GetPitchMode() const { return ResolvePitchModeHere().Value; }

int32_t CTextAreaContext::GetCharsPerLine() const {
    // The source matters as much as the value: a count from a level behind the paragraph style
    // must not win over the columns or the paragraph's own pitch.
    const Resolved<int32_t> count = ResolveCharsPerLine(Levels());
    if (count.Source == AttrSource::ParaData || count.Source == AttrSource::ParaStyle) {
        return count.Value;
    }
    if (columnGapCount_ > 0) {
        return columns_.CharsPerLine;
    }
    // A paragraph that gives its pitch fits as many characters as the pitch allows.
    if (const std::optional<Resolved<SpacingPair>> own = ResolveParaCharSpace(Levels()); own && GetPitchMode() == 1) {
        return CharsPerLineFromSpacing(lineLength_, GetCharWidth(), own->Value);
    }
    return GetPageCharsPerLine();
}

int32_t CTextAreaContext::GetCharSize() const { return GetParaCharFormat().CharSize; }

int32_t CTextAreaContext::GetCharWidth() const { return ScaleByRatio(GetCharSize(), GetCharHRatio()); }

SpacingPair CTextAreaContext::GetCharSpace() const {
    // Columns come first here, whereas GetCharsPerLine lets a count given by the paragraph win
    // over them.
    if (columnGapCount_ > 0) {
        return GetColumnCharStep();
    }
    const AreaLevels levels = Levels();
    // A paragraph that gives its characters per line as a count spaces them to fill the line.
    const Resolved<int32_t> count = ResolveCharsPerLine(levels);
    if (count.Source == AttrSource::ParaData || count.Source == AttrSource::ParaStyle) {
        return SpacingFromCount(lineLength_, count.Value, GetCharWidth());
    }
    const std::optional<Resolved<SpacingPair>> own = ResolveParaCharSpace(levels);
    return own ? own->Value : GetPageCharSpace();
}

int32_t CTextAreaContext::GetHalfPitch() const {
    if (columnGapCount_ > 0) {
        return columns_.HalfPitch;
    }
    if (GetPitchMode() == 1) {
        return PitchModeHalfPitch(GetCharWidth(), GetCharSpace());
    }
    // In count mode the line is shared out evenly: a length of 16000 with 40 characters gives 400.
    return plat::DivideOrZero(lineLength_, GetCharsPerLine());
}

CharGrid CTextAreaContext::GetCharGrid() const {
    return CharGrid{GetCharWidth(), GetHalfPitch(), GetPitchMode() == 1, GetCharSpace()};
}

int32_t CTextAreaContext::GetCharAdvanceGap(const CharShape& shape) const { return CharAdvanceGap(GetCharGrid(), shape); }

TabStops CTextAreaContext::GetTabStops() const { return ResolveTabStops(Levels()).Value; }

int32_t CTextAreaContext::NextTabStop(int32_t x) const {
    const AreaLevels levels = Levels();
    const int32_t halfPitch = GetHalfPitch();
    const TabStops stops = ResolveTabStops(levels).Value;
    const SpacingPair width = ResolveTabWidth(levels).Value;
    // A relative width counts half pitches: 8 at a half pitch of 400 gives 3200. The product is
    // formed in 64 bits and saturated, so large values cannot overflow.
    const int32_t defaultWidth =
        width.Absolute != 0 ? width.Value : plat::SaturateInt32(int64_t{width.Value} * halfPitch);
    // The qualifier is needed because the member of the same name hides the free function.
    return vlk::NextTabStop(x, halfPitch, std::span<const int32_t>(stops.Positions, static_cast<size_t>(stops.Count)),
                            stops.Absolute, defaultWidth);
}

int32_t CTextAreaContext::GetPageCharWidth() const { return ScaleByRatio(GetPageCharSize(), GetPageCharHRatio()); }

SpacingPair CTextAreaContext::GetPageCharSpace() const {
    if (const std::optional<SpacingPair> area = GetAreaCharSpace()) {
        return *area;
    }
    return PageSetUpCharSpace(GetPageCharWidth());
}

// The width is a parameter because callers measure it differently: GetPageCharSpace passes the
// page character width, the footnote area one from its page levels alone.
SpacingPair CTextAreaContext::PageSetUpCharSpace(int32_t charWidth) const {
    // The page style's body when it sets ColumnType, else the document's.
    const auto spacingOf = [this, charWidth](const auto& body) -> SpacingPair {
        if (body.ColumnType == 1) {
            return {body.CharSpaceMode != 0 ? 1 : 0, body.CharSpace};
        }
        // A body that leaves its count unset does not end the search: the page levels are resolved
        // for one.
        const int32_t count =
            body.CharCount != kCount ? body.CharCount : ResolveCharsPerLine(PageLevels()).Value;
        return SpacingFromCount(lineLength_, count, charWidth);
    };
    if (pageStyle_ != nullptr && pageStyle_->Body.ColumnType != kByte) {
        return spacingOf(pageStyle_->Body);
    }
    return spacingOf(docLayout_->Body);
}

// Counterpart of GetHalfPitch for the page level; a column rule falls back on it when the
// paragraph gives no pitch mode.
int32_t CTextAreaContext::GetPageHalfPitch() const {
    if (GetPagePitchMode() == 1) {
        return PitchModeHalfPitch(GetPageCharWidth(), GetPageCharSpace());
    }
    return plat::DivideOrZero(lineLength_, GetPageCharsPerLine());
}

// k is the gap count less one: 0 reads the two-column value, anything else the three-column one.
int32_t CTextAreaContext::GetBlockCharGap(int32_t k) const {
    const auto gapOf = [k](const auto& layout) { return k == 0 ? layout.Block2CharGap : layout.Block3CharGap; };
    if (pageStyle_ != nullptr && gapOf(*pageStyle_) != kLong) {
        return gapOf(*pageStyle_);
    }
    // This too may be kLong, which ColumnGapOf tests for before using the gap.
    return gapOf(*docLayout_);
}

int32_t CTextAreaContext::GetBlockCharPitch(int32_t k) const {
    const auto pitchOf = [k](const auto& layout) {
        return k == 0 ? layout.Block2CharPitch : layout.Block3CharPitch;
    };
    if (pageStyle_ != nullptr && pitchOf(*pageStyle_) != kLong) {
        return pitchOf(*pageStyle_);
    }
    return pitchOf(*docLayout_);
}

// Chooses how the column pitch is found. A pitch mode set by the paragraph or its style decides
// first, then a block pitch, then the page's half pitch.
ColumnPitchRule CTextAreaContext::ColumnRule(bool blockGapUsed) const {
    const AreaLevels levels = Levels();
    const Resolved<int32_t> mode = ResolvePitchMode(levels);
    ColumnPitchRule rule;
    rule.CharWidth = GetCharWidth();
    const bool paragraphGivesMode = mode.Source == AttrSource::ParaData || mode.Source == AttrSource::ParaStyle;
    if (!paragraphGivesMode) {
        // blockGapUsed is true only for one or two gaps, which keeps the index passed here at 0 or
        // 1. A block pitch is never combined with the general column gap.
        const int32_t blockPitch = blockGapUsed ? GetBlockCharPitch(columnGapCount_ - 1) : kLong;
        if (blockPitch != kLong) {
            rule.Rule = ColumnPitchRule::Kind::BlockPitch;
            rule.BlockPitch = blockPitch;
        } else {
            rule.Rule = ColumnPitchRule::Kind::PageLevel;
            rule.PageHalfPitch = GetPageHalfPitch();
        }
    } else if (mode.Value == 1) {
        rule.Rule = ColumnPitchRule::Kind::PitchMode;
        const std::optional<Resolved<SpacingPair>> own = ResolveParaCharSpace(levels);
        // A paragraph may set the mode without a spacing; the page's spacing then fills in.
        rule.Spacing = own ? own->Value : GetPageCharSpace();
    } else {
        rule.Rule = ColumnPitchRule::Kind::CountMode;
        rule.CharsPerLine = ResolveCharsPerLine(levels).Value;
    }
    return rule;
}

// Run after a change of page set-up or column count. The order matters: the column metrics and the
// page half pitch they may rest on both use the line length stored here.
void CTextAreaContext::RefreshGeometry() {
    chain_.Invalidate(CCharFormatChain::BitsFrom(CCharFormatChain::Level::kDoc));
    (void)CalcLineLength();  // stored for the pitch computations below
    // Emptied first, so that an area without gaps keeps no metrics from an earlier set-up.
    columns_ = ColumnMetrics{};
    if (columnGapCount_ == 0) {
        return;
    }
    const auto [gap, blockGapUsed] = ColumnGapOf(columnGapCount_);
    columns_ = ComputeColumnMetrics(lineLength_, columnGapCount_, gap, ColumnRule(blockGapUsed));
}

// Returns the gap and whether it is a block gap, which ColumnRule needs to know. One or two gaps
// try the block value first; three or more go straight to the general gap.
std::pair<int32_t, bool> CTextAreaContext::ColumnGapOf(int32_t n) const {
    if (n == 1 || n == 2) {
        const int32_t blockGap = GetBlockCharGap(n - 1);
        if (blockGap != kLong) {
            return {blockGap, true};
        }
    }
    // Only the first stored gap is read, so all columns stand equally far apart.
    const int32_t gap = pageStyle_ != nullptr && pageStyle_->ColumnGaps[0] != kLong ? pageStyle_->ColumnGaps[0]
                                                                                   : docLayout_->ColumnGaps[0];
    return {gap, false};
}

}  // namespace vlk
