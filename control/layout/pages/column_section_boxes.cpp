// The boxes of a column section: building a section's columns and separators after the
// cursor's box, completing, trimming and growing a section, and removing the boxes after one.

#include <algorithm>
#include <memory>

#include "control/areas/text_area_context.h"
#include "control/layout/line_table.h"
#include "control/layout/pages/area_layout.h"
#include "control/layout/pages/column_balance.h"
#include "control/layout/pages/layout_cursor.h"
#include "control/layout/pages/layout_manager.h"
#include "control/layout/pages/page_box_geometry.h"
#include "platform/util/saturate.h"

namespace vlk {

namespace {

// Room a frame anchored in a section keeps below it.
constexpr int32_t kFrameClearance = 200;

// The rectangle from `from` to `to` along the inline axis and from block position `block` to
// the parent's block end, in the parent's coordinates.
CALayoutRect SectionStretch(const CALayoutRect& parentSize, bool vertical, int64_t from, int64_t to, int32_t block) {
    const int32_t start = plat::SaturateInt32(from);
    const int32_t end = plat::SaturateInt32(to);
    if (vertical) return {0, start, parentSize.Width() - block, end};
    return {start, block, end, parentSize.Bottom};
}

// One column or separator of a section, chained after `previous`.
CALayoutObject* AddSectionObject(CALayoutManager& manager, CALayoutObject& parent, int32_t kind, CALayoutObject* previous,
                                 int32_t count, int32_t index, const CALayoutRect& rect) {
    std::unique_ptr<CALayoutObject> made = manager.CreateObject(kind);
    if (made == nullptr) return nullptr;
    CALayoutObject& object = parent.AddChild(std::move(made));
    object.SetKey(CALayoutKey{kind, 0, 0, 0, 0}, 0, 0, 0);
    object.SetRect(rect);
    object.SetColumnCount(count);
    object.SetColumnIndex(index);
    object.SetPrev(previous);
    object.SetNext(previous != nullptr ? previous->GetNext() : nullptr);
    if (previous != nullptr) {
        if (previous->GetNext() != nullptr) previous->GetNext()->SetPrev(&object);
        previous->SetNext(&object);
    }
    return &object;
}

}  // namespace

void CALayoutCursor::DropBox(CALayoutObject& box) {
    manager_.ForgetCursorsIn(box);
    if (box_ == &box) ForgetBox();
    // What was attached to it waits among the parked objects for its next placement.
    manager_.ParkContents(box);
    box.Unlink();
    std::unique_ptr<CALayoutObject> gone = box.Detach();
}

void CALayoutCursor::DeleteChainAfter(CALayoutObject& box) {
    while (CALayoutObject* next = box.GetNext()) DropBox(*next);
}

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

int32_t LineBottom(const CALineTable& table, int32_t n) {
    if (n < 0 || n >= table.LineCount()) return 0;
    const CALayoutLine& line = *table.Lines[static_cast<size_t>(n)];
    const int64_t own = int64_t{line.Y} + line.Height + line.SpaceBefore;
    return plat::SaturateInt32(std::max(own, int64_t{line.Y} + line.GetAdvance()));
}

}  // namespace

int32_t CALayoutCursor::SectionBottom(CALayoutObject& box) const {
    int32_t bottom = 0;
    for (CALayoutObject* c = box.GetFirstColumnBox(); c != nullptr; c = c->GetNextColumnBox()) {
        if (c->GetLastLine() >= 0) bottom = std::max(bottom, LineBottom(area_.Table(), c->GetLastLine()));
    }
    return bottom;
}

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
    for (CALayoutObject* o = box.GetFirstColumnBox(); o != nullptr; o = o->GetNext()) {
        o->SetBlockEnd(v);
        if (o == last) break;
    }
}

void CALayoutCursor::TrimSectionEnd(CALayoutObject& box) {
    SetSectionEnd(box, box.GetFirstColumnBox()->GetBlockEnd() - 1);
}

void CALayoutCursor::GrowSection(CALayoutObject& box, int32_t v) {
    SetSectionEnd(box, plat::SaturateInt32(int64_t{v} + box.GetFirstColumnBox()->GetBlockStart()));
}

void CALayoutCursor::FitSection(CALayoutObject& first) {
    const CALayoutObject* parent = first.GetParent();
    if (parent == nullptr) return;
    // Room for the line after the section's last line, as far as the parent reaches.
    const int32_t last = first.GetLastColumnBox()->GetLastLine();
    const int64_t wanted = int64_t{SectionBottom(first)} + std::max(LineBottom(area_.Table(), last + 1), 0);
    const int64_t room = int64_t{parent->GetBlockExtent()} - first.GetBlockStart();
    GrowSection(first, plat::SaturateInt32(std::min(wanted, room)));
}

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

int CALayoutCursor::BuildColumns(int32_t n, int32_t a, int32_t b) {
    if (box_ == nullptr || box_->GetParent() == nullptr) return 0;
    CALayoutObject& old = *box_;
    CALayoutObject& parent = *old.GetParent();
    CTextAreaContext* context = manager_.GetStyleContext(style_);
    if (context == nullptr) return 0;
    n = HeldColumnCount(n);
    if (context->SetColumnGapCount(n) == 0) return 0;
    const bool vertical = context->IsVertical() != 0;
    const CALayoutRect size = parent.GetSize();
    const int32_t extent = vertical ? size.Height() : size.Width();
    const CAColumnSizes columns = ColumnSizes(extent, context->GetColumnGap(), n);

    const bool replaced = old.GetColumnIndex() == 0 && old.GetFirstLine() == a;
    if (!(old.GetPrev() == nullptr && replaced && old.GetColumnCount() == 0)) {
        DeleteChainAfter(*old.GetLastColumnBox());
    }
    CAAreaLayout* area = old.GetAreaLayout();
    // The first column holds the lines the old box held after a for now, so that the flow
    // finds a box for each line it lays out again from a.
    const int32_t provisionalLast = std::max(a, old.GetLastLine() + 5);
    CALayoutObject* previous = old.GetChainTail();
    const int64_t pitch = int64_t{columns.size} + columns.gap;
    for (int32_t i = 0; i <= n; ++i) {
        if (i > 0) {
            const int64_t from = pitch * (i - 1) + columns.size;
            CALayoutObject* separator = AddSectionObject(manager_, parent, layout_kind::kColumnSeparator, previous, n, i,
                                                         SectionStretch(size, vertical, from, from + columns.gap, b));
            if (separator == nullptr) return 0;
            separator->SetAreaKey(CAAreaKey{});
            separator->SetFlowBox(0);
            separator->SetValue2(vertical ? 0 : 1);
            separator->SetValue1(0);  // the page set-up offers no rule between columns
            previous = separator;
        }
        const int64_t from = pitch * i;
        const int64_t to = i == n ? int64_t{extent} : from + columns.size;
        CALayoutObject* column = AddSectionObject(manager_, parent, layout_kind::kBody, previous, n, i,
                                                  SectionStretch(size, vertical, from, to, b));
        if (column == nullptr) return 0;
        column->SetAreaKey(CAAreaKey{CAAreaKey::kMain, 0, style_, 0});
        column->SetFlowBox(1);
        column->SetStyle(style_);
        column->SetAreaLayout(area);
        // The flow gives the later columns their lines as the earlier ones fill.
        column->SetFirstLine(i == 0 ? a : -1);
        column->SetLastLine(i == 0 ? provisionalLast : -1);
        previous = column;
    }
    if (replaced) DropBox(old);
    manager_.columnIndex_ = 0;
    return 1;
}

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
    const int32_t extent = vertical ? size.Height() : size.Width();
    const CAColumnSizes columns = ColumnSizes(extent, context->GetColumnGap(), count);
    const int64_t pitch = int64_t{columns.size} + columns.gap;
    const int32_t block = b.GetBlockStart();
    CALayoutObject* previous = &b;
    for (int32_t i = k + 1; i <= count; ++i) {
        const int64_t gapFrom = pitch * (i - 1) + columns.size;
        CALayoutObject* separator = AddSectionObject(manager_, parent, layout_kind::kColumnSeparator, previous, count, i,
                                                     SectionStretch(size, vertical, gapFrom, gapFrom + columns.gap, block));
        if (separator == nullptr) return 0;
        separator->SetFlowBox(0);
        separator->SetValue2(vertical ? 0 : 1);
        const int64_t from = pitch * i;
        const int64_t to = i == count ? int64_t{extent} : from + columns.size;
        CALayoutObject* column = AddSectionObject(manager_, parent, layout_kind::kBody, separator, count, i,
                                                  SectionStretch(size, vertical, from, to, block));
        if (column == nullptr) return 0;
        column->SetAreaKey(b.GetAreaKey());
        column->SetFlowBox(1);
        column->SetStyle(b.GetStyle());
        column->SetAreaLayout(b.GetAreaLayout());
        column->SetFirstLine(-1);
        column->SetLastLine(-1);
        previous = column;
    }
    return 1;
}

}  // namespace vlk
