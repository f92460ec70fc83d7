// The layout cursor at object lines that break the page: a page break (with a page-layout
// style for the pages after it, or none), a break with a value and a paper break. Each ends the
// current box after its line and opens the next page; the columns after the box stay empty.

#include "control/areas/text_area_context.h"
#include "control/layout/area_context_seam.h"
#include "control/layout/line_table.h"
#include "control/layout/pages/area_layout.h"
#include "control/layout/pages/layout_cursor.h"
#include "control/layout/pages/layout_manager.h"
#include "control/layout/pages/line_building_kit.h"
#include "control/textstore/code32_item.h"

namespace vlk {

namespace {

// Restart code of a page laid out again from its first line.
constexpr int32_t kRestartPage = 1;
// Break states of a paper: the papers after a break with a value.
constexpr int32_t kBreakWithValue = 1;
// Sub-kinds of object items.
constexpr int32_t kColumnsObject = 0;
constexpr int32_t kOneColumnObject = 1;
constexpr uint16_t kPageBreakObject = 16;
constexpr int32_t kValueBreakObject = 80;
constexpr int32_t kPaperBreakObject = 81;
// The restart code that a restarted line clears.
constexpr int32_t kRestartOnce = 7;

}  // namespace

void CALayoutCursor::LimitPaper() {
    const CTextAreaContext* context = manager_.GetStyleContext(style_);
    if (context == nullptr || context->GetPageSplitMode() == 0 || manager_.IsSecondHalfPage(page_) != 0) return;
    if (CALayoutPaper* paper = manager_.GetPaper(Paper()); paper != nullptr && paper->PageCount > 1) {
        paper->PageCount = 1;
        manager_.NotePapersChanged(Paper());
    }
}

void CALayoutCursor::OpenNextPage(int32_t columns) {
    manager_.SetFlowPage(page_ + 1);
    manager_.columnIndex_ = columns;
    if (CALayoutPage* next = manager_.GetPage(page_ + 1)) next->Flags |= CALayoutPage::kSetUp;
    (void)manager_.StartPaper(manager_.PageToPaper(page_ + 1), page_ + 1);
}

int CALayoutCursor::PageBreak(int32_t s, int32_t b) {
    const bool keeping = IsKeepingPageFlags() != 0;
    const bool firstOfPage = b == manager_.FirstLineOfPage(page_);
    if (keeping) {
        if (s == 0) {
            manager_.currentStyle_ = 0;
            return 1;
        }
        if (firstOfPage) return 1;
    }
    manager_.ClearRelayoutFlags(area_, b);
    if (box_ == nullptr || box_->Kind() != layout_kind::kBody) return 1;
    CALayoutObject& B = *box_;
    const int32_t C = B.GetColumnCount();
    if (s != 0 && firstOfPage && !keeping) {
        if (manager_.restartCode_ == 0) {
            // The page itself takes the new style: it is laid out again from its first line.
            manager_.currentStyle_ = s;
            manager_.SetFlowPage(page_);
            manager_.nextLine_ = b;
            manager_.columnIndex_ = C;
            (void)manager_.StartPaper(Paper(), page_);
            RequestRestart(b, -1, kRestartPage);
            return 0;
        }
        if (manager_.restartCode_ == kRestartPage) {
            manager_.restartCode_ = 0;
            return 1;
        }
    }
    CutChainAfter(B);
    LimitPaper();
    // Without a style the break's line stays on the page; with one it opens the next page.
    line_ = s == 0 ? b + 1 : b;
    boxState_ = 2;
    B.SetLastLine(s == 0 ? b : b - 1);
    manager_.nextLine_ = line_;
    manager_.currentStyle_ = s;
    const int32_t page = page_;
    if (CALayoutPage* record = manager_.GetPage(page)) record->LastLine = B.GetLastLine();
    OpenNextPage(C);
    manager_.restartRequest_ = 0;
    if (s == 0) {
        if (CALayoutPage* record = manager_.GetPage(page)) {
            record->Flags |= CALayoutPage::kClosesRun;
            manager_.NotePagesChanged(page);
        }
    }
    box_ = nullptr;
    return 0;
}

int CALayoutCursor::ValueBreak(int32_t a, int32_t v) {
    if (IsKeepingPageFlags() != 0) return 1;
    manager_.ClearRelayoutFlags(area_, a);
    if (box_ == nullptr || box_->Kind() != layout_kind::kBody) return 1;
    CALayoutObject& B = *box_;
    const int32_t C = B.GetColumnCount();
    // A break at the top of a page gives that page its value; one further down opens the next
    // page. (A page break line just before it stays on a page of its own.)
    if (a == manager_.FirstLineOfPage(page_)) {
        if (manager_.restartCode_ == 0) {
            manager_.SetFlowPage(page_);
            manager_.nextLine_ = a;
            manager_.columnIndex_ = C;
            manager_.breakState_ = kBreakWithValue;
            manager_.breakValue_ = v;
            (void)manager_.StartPaper(Paper(), page_);
            if (CALayoutPage* record = manager_.GetPage(page_)) {
                record->Flags |= CALayoutPage::kOpensRun;
                manager_.NotePagesChanged(page_);
                const CTextAreaContext* context = manager_.GetStyleContext(style_);
                const bool half = context != nullptr && manager_.PageHalfBit(*context, style_, page_) != 0;
                record->Flags = static_cast<uint16_t>(half ? record->Flags | CALayoutPage::kHalf
                                                           : record->Flags & ~CALayoutPage::kHalf);
            }
            RequestRestart(a, -1, kRestartPage);
            return 0;
        }
        if (manager_.restartCode_ == kRestartPage) {
            manager_.restartCode_ = 0;
            return 1;
        }
    }
    CutChainAfter(B);
    LimitPaper();
    line_ = a;
    boxState_ = 2;
    B.SetLastLine(a - 1);
    manager_.nextLine_ = a;
    manager_.currentStyle_ = style_;
    manager_.breakState_ = kBreakWithValue;
    manager_.breakValue_ = v;
    if (CALayoutPage* record = manager_.GetPage(page_)) record->LastLine = a - 1;
    OpenNextPage(C);
    manager_.restartRequest_ = 0;
    box_ = nullptr;
    return 0;
}

int CALayoutCursor::PaperBreak(int32_t a) {
    if (IsKeepingPageFlags() != 0) return 1;
    manager_.ClearRelayoutFlags(area_, a);
    if (box_ == nullptr || box_->Kind() != layout_kind::kBody) return 1;
    CALayoutObject& B = *box_;
    const int32_t C = B.GetColumnCount();
    manager_.breakState_ = 0;
    CutChainAfter(B);
    // Pages waiting to be set up after this one (they continue footnotes) are passed over.
    const int32_t remembered = page_;
    if (CALayoutPage* record = manager_.GetPage(page_)) record->LastLine = a;
    while (manager_.IsPageUnset(page_ + 1) != 0) ++page_;
    LimitPaper();
    boxState_ = 2;
    line_ = a + 1;
    B.SetLastLine(a);
    manager_.nextLine_ = a + 1;
    manager_.currentStyle_ = style_;
    manager_.breakState_ = 0;
    manager_.breakValue_ = 0;
    OpenNextPage(C);
    if (CALayoutPage* record = manager_.GetPage(page_)) {
        record->Flags |= CALayoutPage::kClosesRun2;
        manager_.NotePagesChanged(page_);
    }
    manager_.restartRequest_ = 0;
    page_ = remembered;
    box_ = nullptr;
    return 0;
}

int CALayoutCursor::ActOnObjectLine(CALayoutLine& line, int32_t n, int32_t start, int32_t next, int32_t top) {
    if (kit_ == nullptr) return -1;
    int32_t subKind = 0;
    int32_t value = 0;
    if (kit_->LineAreaContext().ReadObjectItem(start, subKind, value) == 0) return -1;
    // Only a line that holds the item and its paragraph end stands for the object.
    CCode32Item item(kit_->Context().GetTextStore());
    if (item.Open(start) == 0 || next > start + item.ItemLength() + 1) return -1;
    line.Flags |= line_flag::kObjectLine;
    line.ObjectValue = static_cast<uint16_t>(subKind);
    line.Height = line.Ascent = line.NativeHeight = line.DraftAscent = 0;
    switch (subKind) {
        case kColumnsObject: return StartColumns(value, n, top);
        case kOneColumnObject: return ResetColumns(n, top);
        case kPageBreakObject: return PageBreak(value, n);
        case kValueBreakObject: return ValueBreak(n, value);
        case kPaperBreakObject: return PaperBreak(n);
        default: return 1;
    }
}

bool CALayoutCursor::TakeRestart(int32_t& line) {
    if (manager_.restartRequest_ == 0) return false;
    line = manager_.restartLine_;
    manager_.restartRequest_ = 0;
    if (manager_.restartCode_ == kRestartOnce) manager_.restartCode_ = 0;
    // The flow finds the box of the line again, measured for the restart's code.
    ForgetBox();
    return true;
}

}  // namespace vlk
