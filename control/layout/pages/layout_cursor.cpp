// The layout cursor of an area's line table (see layout_cursor.h).

#include "control/layout/pages/layout_cursor.h"

#include <algorithm>

#include "control/areas/text_area_context.h"
#include "control/layout/area_context_seam.h"
#include "control/layout/line_table.h"
#include "control/layout/pages/layout_manager.h"
#include "control/layout/pages/line_building_kit.h"
#include "control/layout/pages/page_box_geometry.h"
#include "control/layout/pages/page_geometry.h"

namespace vlk {

CALayoutCursor::CALayoutCursor(CALayoutManager& manager, CAAreaLayout& area) : manager_(manager), area_(area) {}

CALayoutCursor::~CALayoutCursor() = default;

int CALayoutCursor::MoveToLine(CAAreaLayout& area, int32_t n, int32_t keep) {
    const bool holds = box_ != nullptr && box_->GetAreaLayout() == &area && box_->GetFirstLine() != -1 &&
                       box_->GetFirstLine() <= n && n <= box_->GetLastLine();
    line_ = n;
    // While the cursor stays on its box, the box's room and context stand.
    if (keep == 1 && holds && kit_ != nullptr && kit_->Key() == TextKeyOf(*box_)) return 1;
    if (keep != 1 || !holds) {
        const CALayoutBoxOnPage found = manager_.FindLatestBoxOfLine(&area, n);
        if (found.Box == nullptr) return 0;
        box_ = found.Box;
        page_ = box_->IsFrameRoot() != 0 ? 0 : found.Page;
    }
    if (EnsureKit(TextKeyOf(*box_)) == 0) return 0;
    style_ = manager_.GetPageStyleNumber(page_);
    return MeasureBox();
}

int CALayoutCursor::StandOnBox(CALayoutObject& box, int32_t page) {
    box_ = &box;
    page_ = page;
    if (EnsureKit(TextKeyOf(box)) == 0) {
        box_ = nullptr;
        return 0;
    }
    style_ = manager_.GetPageStyleNumber(page_);
    return MeasureBox();
}

const CAAreaKey& CALayoutCursor::TextKeyOf(const CALayoutObject& box) const {
    return textKey_.has_value() ? *textKey_ : box.GetAreaKey();
}

int CALayoutCursor::EnsureKit(const CAAreaKey& key) {
    if (kit_ != nullptr && kit_->Key() == key) return 1;
    ITextDocument* document = manager_.GetTextDocument();
    if (document == nullptr) return 0;
    std::unique_ptr<CALineBuildingKit> made = CALineBuildingKit::Create(*document, key, area_.Table());
    if (made == nullptr) return 0;
    kit_ = std::move(made);
    kit_->SetStretchSource(this);
    // The body text alone is narrowed by the select list.
    kit_->SetOutlineViewFilter(key.AreaKind == CAAreaKey::kMain ? &manager_.GetNarrowedDisplayFilter() : nullptr);
    area_.Table().BindRowRules(manager_.GetRowRules());
    area_.Table().BindFieldResults(manager_.GetFieldResults());
    return 1;
}

int CALayoutCursor::MeasureBox() {
    CTextAreaContext& context = kit_->Context();
    (void)context.SetPageStyle(style_);  // always 1
    boxRect_ = box_->GetInnerRect();
    CALayoutRect flow = boxRect_;
    // A body column takes lines down to the end of its page root, but for the columns of a
    // section laid out again to balance them.
    if (box_->Kind() == layout_kind::kBody && box_->GetParent() != nullptr && manager_.restartCode_ == 0) {
        const CALayoutRect root = box_->GetParent()->GetInnerRect();
        if (IsVerticalWriting() != 0) {
            flow.Left = root.Left;
        } else {
            flow.Bottom = root.Bottom;
        }
    }
    flowRect_ = ToLineCoordinates(flow, IsVerticalWriting() != 0, ReadPageStyleValues(context).PaperWidth);
    // Lines take the width of the box they go into.
    kit_->SetLineLength(LineLength());
    return 1;
}

CALayoutRect CALayoutCursor::GetFlowSize() const { return {0, 0, flowRect_.Width(), flowRect_.Height()}; }

int CALayoutCursor::IsBodyOrFootnoteBox() const {
    return box_ != nullptr && (box_->Kind() == layout_kind::kBody || box_->Kind() == layout_kind::kFootnote) ? 1 : 0;
}

int CALayoutCursor::IsHeaderFooterBox() const {
    return box_ != nullptr && box_->Kind() == layout_kind::kHeaderFooter ? 1 : 0;
}

int32_t CALayoutCursor::GetDisplayPage() const {
    return IsHeaderFooterBox() != 0 ? manager_.CountPagesBeforeBreaks(page_) : page_;
}

int32_t CALayoutCursor::Paper() const { return manager_.PageToPaper(page_); }

int32_t CALayoutCursor::GetBoxFirstLine() const { return box_ != nullptr ? box_->GetFirstLine() : -1; }

int32_t CALayoutCursor::GetBoxLastLine() const { return box_ != nullptr ? box_->GetLastLine() : -1; }

int CALayoutCursor::IsKeepingPageFlags() const {
    return manager_.keepPageFlags_ != 0 && (box_ == nullptr || box_->Kind() == layout_kind::kBody) ? 1 : 0;
}

bool CALayoutCursor::InLastColumn() const { return box_ != nullptr && box_->GetNextBox() == nullptr; }

int CALayoutCursor::IsVerticalWriting() const { return box_ != nullptr ? box_->IsVerticalWriting() : 0; }

int CALayoutCursor::CheckLineFits(const CALayoutRect& rect) {
    boxState_ = box_ != nullptr && box_->IsFlowBox() != 0 ? 2 : 0;
    if (rect.Top >= flowRect_.Bottom) {
        BoxFull(0);
        return -2;
    }
    if (rect.Bottom > flowRect_.Bottom) {
        BoxFull(0);
        return -1;
    }
    return 1;
}

void CALayoutCursor::ExtendBoxTo(int32_t n) {
    if (box_ == nullptr || box_->GetAreaLayout() != &area_) return;
    const int32_t first = box_->GetFirstLine();
    if (first != -1 && first <= n && box_->GetLastLine() < n) box_->SetLastLine(n);
}

void CALayoutCursor::BoxFull(int32_t /*mode*/) {
    pageEnded_ = false;
    if (box_ == nullptr || box_->GetFirstLine() == line_) return;
    if (box_->Kind() != layout_kind::kFootnote) box_->SetLastLine(line_ - 1);
    boxState_ = box_->IsFlowBox() != 0 ? 2 : 0;
    if (box_->IsFlowBox() != 0 && box_->Kind() == layout_kind::kBody) {
        manager_.nextLine_ = line_;
        if (CALayoutObject* next = box_->GetNextBox()) {
            // The next column of the page takes the lines from here.
            next->SetFirstLine(line_);
            next->SetLastLine(line_);
            manager_.columnIndex_ = box_->GetColumnCount();
        } else {
            EndPage();
        }
    }
    // The ended box takes no more lines: the next line finds the box that holds it.
    box_ = nullptr;
}

bool CALayoutCursor::BreakPage(int32_t n) {
    if (box_ == nullptr || box_->Kind() != layout_kind::kBody || box_->IsFlowBox() == 0) return false;
    // The columns after this one take no lines of the page.
    for (CALayoutObject* next = box_->GetNextBox(); next != nullptr; next = next->GetNextBox()) {
        next->SetFirstLine(-1);
        next->SetLastLine(-1);
    }
    line_ = n + 1;
    box_->SetLastLine(n);
    boxState_ = 2;
    manager_.nextLine_ = line_;
    EndPage();
    box_ = nullptr;
    return true;
}

void CALayoutCursor::EndPage() {
    pageEnded_ = true;
    // Read before the footnote block is stacked again: that may delete the box the cursor is in.
    manager_.columnIndex_ = box_->GetColumnCount();
    // The footnotes whose references stayed on the page make its block.
    if (manager_.HasFootnoteBlock(page_) != 0) (void)manager_.RestackFootnotesAtEnd(page_, line_);
    manager_.RefreshRuledLineBoxes(page_);
    manager_.PlaceFigureFramesOfPage(page_);
    manager_.flowEndLine_ = line_;
    manager_.passCounter_ = 1;
    CALayoutPage* page = manager_.GetPage(page_);
    if (page != nullptr) page->LastLine = line_ - 1;
    manager_.restartRequest_ = 0;
    manager_.currentStyle_ = style_;
    // A page laid out again in place leaves the pages after it to the caller.
    if (manager_.keepPageFlags_ != 0) return;
    manager_.ContinueOnNextPage(page_);
}

void CALayoutCursor::EndOfText(int32_t n) {
    line_ = n + 1;
    if (box_ == nullptr) return;
    if (box_->GetAreaLayout() == &area_) box_->SetLastLine(n);
    if (box_->Kind() != layout_kind::kBody) return;
    if (CALayoutPage* page = manager_.GetPage(page_)) page->LastLine = n;
    if (manager_.HasFootnoteBlock(page_) != 0) (void)manager_.RestackFootnotesAtEnd(page_, n + 1);
    manager_.RefreshRuledLineBoxes(page_);
    manager_.PlaceFigureFramesOfPage(page_);
    // Pages after the one the text ends on are no longer reached, but for the pages that
    // continue its footnotes.
    if (manager_.keepPageFlags_ == 0) {
        int32_t kept = page_;
        while (manager_.IsPageUnset(kept + 1) != 0) ++kept;
        manager_.DropPagesAfter(kept);
        // The pagination ends on the text's page; its papers reach the footnotes' pages.
        if (kept > page_) {
            manager_.pageCount_ = page_;
            manager_.paperCount_ = manager_.GetPage(kept)->Paper;
        }
    }
    manager_.flowEndLine_ = n + 1;
    manager_.passCounter_ = 1;
}

int CALayoutCursor::PlaceAnchoredFrame(int32_t frame, int32_t anchorOffset, int32_t position) {
    if (manager_.PlaceTextFrame(frame, box_, page_, placingLine_, 0, anchorOffset, position) == 1) return 1;
    // Only a frame parked for not fitting below its line ends the box; one that has no box or
    // cannot be placed for another reason leaves the box as it is.
    const CALayoutObject* parked = manager_.FindFrameObjectAnywhere(manager_.MakeFrameKey(frame));
    if (parked == nullptr || !manager_.IsParked(*parked)) return 0;
    // The frame does not fit below its line: the line goes on in the next box.
    line_ = placingLine_;
    BoxFull(0);
    return 0;
}

void CALayoutCursor::ForgetBox() {
    box_ = nullptr;
    boxState_ = 0;
}

void CALayoutCursor::PrepareLine(int32_t start) {
    if (kit_ != nullptr) kit_->PrepareLine(start);
}

void CALayoutCursor::TextChanged() {
    if (kit_ != nullptr) kit_->TextChanged();
}

void CALayoutCursor::TableReset() {
    Unbind();
    kit_.reset();
    ForgetBox();
}

void CALayoutCursor::Unbind() {
    if (kit_ != nullptr) kit_->Unbind();
}

ILineAreaContext* CALayoutCursor::MoveToLine(int32_t line, int32_t keep) {
    return MoveToLine(area_, line, keep) != 0 ? CurrentAreaContext() : nullptr;
}

ILineAreaContext* CALayoutCursor::CurrentAreaContext() {
    return box_ != nullptr && kit_ != nullptr ? &kit_->LineAreaContext() : nullptr;
}

int CALayoutCursor::CurrentBoxEdges(int32_t& left, int32_t& right) {
    if (box_ == nullptr) return 0;
    left = 0;
    right = flowRect_.Width();
    return 1;
}

int CALayoutCursor::GetLineMetrics(int32_t /*line*/, CALineRect& /*rect*/) { return 0; }

int CALayoutCursor::CurrentLine(int32_t& line, int32_t& top) {
    if (box_ == nullptr) return 0;
    line = line_;
    top = 0;
    return 1;
}

int32_t CALayoutCursor::BandStretches(int32_t top, int32_t bottom, int32_t& left, int32_t& right) {
    if (box_ == nullptr || top >= flowRect_.Height()) return -1;
    if (bottom > flowRect_.Height()) return 0;
    left = 0;
    right = flowRect_.Width();
    return 1;
}

void CALayoutCursor::StopAt(int32_t line) {
    line_ = line;
    BoxFull(0);
}

int CALayoutCursor::CurrentBoxLines(int32_t& firstLine, int32_t& lastLine, int32_t& flowTop) {
    if (box_ == nullptr) return 0;
    firstLine = box_->GetFirstLine();
    lastLine = box_->GetLastLine();
    flowTop = 0;
    return 1;
}

bool CALayoutCursor::BoxBeginsAt(int32_t line) {
    const CALayoutBoxOnPage found = manager_.FindLatestBoxOfLine(&area_, line);
    return found.Box != nullptr && found.Box->GetFirstLine() == line;
}

void CALayoutCursor::RestartAt(int32_t line) { line_ = line; }

}  // namespace vlk
