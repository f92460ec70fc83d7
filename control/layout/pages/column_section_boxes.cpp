// The boxes of a column section: building a section's columns and separators after the
// cursor's box, completing, trimming and growing a section, and removing the boxes after one.

#include <algorithm>
#include <memory>

#include "control/areas/text_area_context.h"
#include "control/layout/line_table.h"
#include "control/layout/pages/area_layout.h"
#include "control/layout/pages/column_balance.h"
#include "control/layout/pages/column_boxes.h"
#include "control/layout/pages/layout_cursor.h"
#include "control/layout/pages/layout_manager.h"
#include "control/layout/pages/page_box_geometry.h"
#include "platform/util/saturate.h"

namespace vlk {

namespace {

// Room a frame anchored in a section keeps below it.
constexpr int32_t kFrameClearance = 200;

}  // namespace

// The cursors let go of the box and its contents are parked while it is still whole; then it
// leaves the chain and its parent. Detach hands over ownership, so the box is destroyed on return
// and the caller's reference must not be used again.
void CALayoutCursor::DropBox(CALayoutObject& box) {
    manager_.ForgetCursorsIn(box);
    if (box_ == &box) ForgetBox();
    // What was attached to it waits among the parked objects for its next placement.
    manager_.ParkContents(box);
    box.Unlink();
    std::unique_ptr<CALayoutObject> gone = box.Detach();
}

// DropBox unlinks what it removes, so asking for the next object again moves the loop forward and
// ends it.
void CALayoutCursor::DeleteChainAfter(CALayoutObject& box) {
    while (CALayoutObject* next = box.GetNext()) DropBox(*next);
}

// Separators stay, and so does whatever follows the section's last column. The successor and the
// comparison with last are taken before the drop, because the object is gone afterwards.
void CALayoutCursor::DeleteColumnsAfter(CALayoutObject& box) {
    CALayoutObject* last = box.GetLastColumnBox();
    if (last == &box) return;
    CALayoutObject* o = box.GetNext();
    while (o != nullptr) {
        CALayoutObject* next = o == last ? nullptr : o->GetNext();
        if (o->Kind() == layout_kind::kBody) DropBox(*o);
        o = next;
    }
}

// Unlike DeleteColumnsAfter, this runs to the end of the chain and removes objects of other kinds
// too, apart from separators.
void CALayoutCursor::CutChainAfter(CALayoutObject& box) {
    CALayoutObject* o = box.GetNext();
    while (o != nullptr) {
        CALayoutObject* next = o->GetNext();
        if (o->Kind() != layout_kind::kColumnSeparator) DropBox(*o);
        o = next;
    }
}

int32_t CALayoutCursor::FirstPlainLine(const CALayoutObject& box) const { return manager_.GetFirstPlainLine(box); }

namespace {

// A line at Y 100 with height 20, space before 5 and advance 22 ends at 125, the larger of the two
// sums. An index outside the table gives 0, which lets FitSection ask for the line after the last
// one.
int32_t LineBottom(const CALineTable& table, int32_t n) {
    if (n < 0 || n >= table.LineCount()) return 0;
    const CALayoutLine& line = *table.Lines[static_cast<size_t>(n)];
    const int64_t own = int64_t{line.Y} + line.Height + line.SpaceBefore;
    return plat::SaturateInt32(std::max(own, int64_t{line.Y} + line.GetAdvance()));
}

}  // namespace

// Columns stand side by side, so the lowest one decides. Columns whose last line is still -1 are
// passed over, and a section without lines gives 0.
int32_t CALayoutCursor::SectionBottom(CALayoutObject& box) const {
    int32_t bottom = 0;
    for (CALayoutObject* c = box.GetFirstColumnBox(); c != nullptr; c = c->GetNextColumnBox()) {
        if (c->GetLastLine() >= 0) bottom = std::max(bottom, LineBottom(area_.Table(), c->GetLastLine()));
    }
    return bottom;
}

// The height that the section needs for frames anchored before the given line, which is itself
// left out. A frame ending at 500 asks for 700, or for the bottom of its anchor line when that is
// lower down. Both children and attached objects are searched; 0 means that no frame sets a limit.
int32_t CALayoutCursor::FrameLimit(int32_t line) const {
    if (box_ == nullptr) return 0;
    int32_t limit = 0;
    for (CALayoutObject* c = box_->GetFirstColumnBox(); c != nullptr; c = c->GetNextColumnBox()) {
        if (c->Kind() != layout_kind::kBody) continue;
        for (int list = 0; list < 2; ++list) {
            if ((list == 0 ? c->HasChildren() : c->HasAttached()) == 0) continue;
            for (const auto& frame : list == 0 ? c->GetChildren() : c->GetAttached()) {
                if (frame->IsFrameBox() == 0 || frame->Kind() == layout_kind::kFigureFrame) continue;
                const int32_t anchor = frame->GetAnchorLine();
                if (anchor < 0 || anchor >= line) continue;
                const int64_t below = int64_t{frame->GetBlockEnd()} + kFrameClearance;
                limit = std::max({limit, plat::SaturateInt32(below), LineBottom(area_.Table(), anchor)});
            }
        }
    }
    return limit;
}

// The advance of the first plain line is the minimum, so that a balanced column can hold at least
// that line. It does not turn a 0 for lines without height into a height, and callers rely on that
// 0.
int32_t CALayoutCursor::BalancedHeight(int32_t first, int32_t end, int32_t columns) const {
    int32_t minimum = 0;
    if (box_ != nullptr) {
        const int32_t plain = FirstPlainLine(*box_->GetFirstColumnBox());
        if (plain >= 0 && plain < area_.Table().LineCount()) {
            minimum = area_.Table().Lines[static_cast<size_t>(plain)]->GetAdvance();
        }
    }
    return BalancedColumnHeight(area_.Table(), first, end, columns, minimum);
}

void CALayoutCursor::SetSectionEnd(CALayoutObject& box, int32_t v) {
    // The separators between the columns end with them.
    const CALayoutObject* last = box.GetLastColumnBox();
    // The walk follows the chain instead of the column links, which is how it meets the
    // separators. It stops at the last column so that boxes after the section keep their ends.
    for (CALayoutObject* o = box.GetFirstColumnBox(); o != nullptr; o = o->GetNext()) {
        o->SetBlockEnd(v);
        if (o == last) break;
    }
}

// Works from the current end of the first column, so each further call takes off one more unit.
void CALayoutCursor::TrimSectionEnd(CALayoutObject& box) {
    SetSectionEnd(box, box.GetFirstColumnBox()->GetBlockEnd() - 1);
}

// v is a height from the section's start and not a position. The end is set outright, so a smaller
// v shortens the section.
void CALayoutCursor::GrowSection(CALayoutObject& box, int32_t v) {
    SetSectionEnd(box, plat::SaturateInt32(int64_t{v} + box.GetFirstColumnBox()->GetBlockStart()));
}

void CALayoutCursor::FitSection(CALayoutObject& first) {
    const CALayoutObject* parent = first.GetParent();
    if (parent == nullptr) return;
    // Room for the line after the section's last line, as far as the parent reaches.
    const int32_t last = first.GetLastColumnBox()->GetLastLine();
    const int64_t wanted = int64_t{SectionBottom(first)} + std::max(LineBottom(area_.Table(), last + 1), 0);
    // With 320 wanted and room for 310, the section becomes 310 high.
    const int64_t room = int64_t{parent->GetBlockExtent()} - first.GetBlockStart();
    GrowSection(first, plat::SaturateInt32(std::min(wanted, room)));
}

// Has to match the end that ExtendToParentEnd sets, one unit past the parent in horizontal
// writing. Without a parent the box counts as reaching the end, so EndColumns does not try to
// enlarge it on that ground.
bool CALayoutCursor::ReachesParentEnd(const CALayoutObject& box) const {
    const CALayoutObject* parent = box.GetParent();
    if (parent == nullptr) return true;
    return box.IsVerticalWriting() != 0 ? box.GetRect().Left == 0 : box.GetRect().Bottom == parent->GetRect().Height() + 1;
}

void CALayoutCursor::ExtendToParentEnd(CALayoutObject& box) {
    const CALayoutObject* parent = box.GetParent();
    if (parent == nullptr) return;
    CALayoutRect rect = box.GetRect();
    if (box.IsVerticalWriting() != 0) {
        rect.Left = 0;
    } else {
        rect.Bottom = parent->GetRect().Height() + 1;
    }
    box.SetRect(rect);
}

// Makes n + 1 columns from block position b down to the parent's end, the first one starting with
// line a. 0 when there is no box, parent or style context, or when an object cannot be made;
// columns added before such a failure stay.
int CALayoutCursor::BuildColumns(int32_t n, int32_t a, int32_t b) {
    if (box_ == nullptr || box_->GetParent() == nullptr) return 0;
    CALayoutObject& old = *box_;
    CALayoutObject& parent = *old.GetParent();
    CTextAreaContext* context = manager_.GetStyleContext(style_);
    if (context == nullptr) return 0;
    n = HeldColumnCount(n);
    // The context is given the column count before its gap is read for the sizes.
    if (context->SetColumnGapCount(n) == 0) return 0;
    const bool vertical = context->IsVertical() != 0;
    const CALayoutRect size = parent.GetSize();
    const CAColumnSizes columns = ColumnSizes(vertical ? size.Height() : size.Width(), context->GetColumnGap(), n);

    // A first column that begins with a would keep no line of its own, so the new columns take its
    // place.
    const bool replaced = old.GetColumnIndex() == 0 && old.GetFirstLine() == a;
    // What follows the old section is removed before the new columns are chained. A lone single
    // column at the head of the chain that is being replaced is the exception: its followers stay
    // and the new columns go after them.
    if (!(old.GetPrev() == nullptr && replaced && old.GetColumnCount() == 0)) {
        DeleteChainAfter(*old.GetLastColumnBox());
    }
    CAAreaLayout* area = old.GetAreaLayout();
    // The first column holds the lines the old box held after a for now, so that the flow
    // finds a box for each line it lays out again from a.
    const int32_t provisionalLast = std::max(a, old.GetLastLine() + 5);
    CALayoutObject* previous = old.GetChainTail();
    const CAColumnSet set{parent, vertical, n, b, true, columns};
    const CAColumnSource source{CAAreaKey{CAAreaKey::kMain, 0, style_, 0}, style_, area};
    for (int32_t i = 0; i <= n; ++i) {
        CALayoutObject* column = AddColumnOfSet(manager_, set, i, previous, source);
        if (column == nullptr) return 0;
        // The flow gives the later columns their lines as the earlier ones fill.
        if (i == 0) {
            column->SetFirstLine(a);
            column->SetLastLine(provisionalLast);
        }
        previous = column;
    }
    // Dropped last, because the chain position and the area were read from it. If the cursor stood
    // in it, the cursor has no box afterwards.
    if (replaced) DropBox(old);
    manager_.columnIndex_ = 0;
    return 1;
}

// Completes the section from the cursor's column onwards: at column 0 of a count of 2, columns 1
// and 2 are added with their separators. Everything after the cursor's box is deleted first, even
// when no column is missing. The new columns reach the parent's end, so callers set the section's
// end afterwards.
int CALayoutCursor::AddMissingColumns() {
    if (box_ == nullptr || box_->GetParent() == nullptr) return 0;
    CALayoutObject& b = *box_;
    const int32_t k = b.GetColumnIndex();
    const int32_t count = b.GetColumnCount();
    DeleteChainAfter(b);
    manager_.columnIndex_ = 0;
    if (k >= count) return 1;
    CTextAreaContext* context = manager_.GetStyleContext(style_);
    if (context == nullptr || context->SetColumnGapCount(count) == 0) return 0;
    const bool vertical = context->IsVertical() != 0;
    CALayoutObject& parent = *b.GetParent();
    const CALayoutRect size = parent.GetSize();
    const CAColumnSizes columns = ColumnSizes(vertical ? size.Height() : size.Width(), context->GetColumnGap(), count);
    const CAColumnSet set{parent, vertical, count, b.GetBlockStart(), true, columns};
    // The new columns copy key, style and area from the cursor's column, so that they continue the
    // same text.
    const CAColumnSource source{b.GetAreaKey(), b.GetStyle(), b.GetAreaLayout()};
    CALayoutObject* previous = &b;
    for (int32_t i = k + 1; i <= count; ++i) {
        previous = AddColumnOfSet(manager_, set, i, previous, source);
        if (previous == nullptr) return 0;
    }
    return 1;
}

}  // namespace vlk
