/*
 * Searches, resizes and links the boxes of a page. Lookups by area or line start at the page root
 * and descend through the lists of each box, where a text box compares its own area layout and
 * line range. Columns and separators also form a linked chain beside the owning lists, so removing
 * a box takes two steps: joining its neighbours, then erasing it from its list. Resizing the root
 * relies on both structures, clipping children through the list and then stretching the last run
 * of columns through the chain.
 */
#include "control/layout/pages/layout_object_kinds.h"

#include <algorithm>

#include "control/areas/text_area_context.h"
#include "control/layout/pages/area_layout.h"
#include "control/layout/pages/layout_manager.h"
#include "control/textstore/text_document.h"
#include "control/textstore/text_store.h"
#include "platform/base/exceptions.h"

namespace vlk {

namespace {

// Accepts null, so the loops that skip separators stop by themselves at the end of the chain.
bool IsColumnSeparator(const CALayoutObject* o) { return o != nullptr && o->Kind() == layout_kind::kColumnSeparator; }

// Touching edges don't count: a box ending at 100 and one starting at 100 don't overlap.
bool RectsOverlap(const CALayoutRect& a, const CALayoutRect& b) {
    return a.Left < b.Right && b.Left < a.Right && a.Top < b.Bottom && b.Top < a.Bottom;
}

// Removes an object that left its chain from the list that holds it, deleting it.
void DeleteFromOwnerList(CALayoutObject* o) { static_cast<void>(o->Detach()); }

// A box showing footnote text tells its area's layout cursor to forget it as it goes.
void ForgetFootnoteBoxOfArea(CAAreaLayout* area) noexcept {
    if (area == nullptr) return;
    // This runs from a destructor and is noexcept, so an exception leaving it would end the
    // program.
    try {
        area->ForgetCursorBox();
    } catch (const plat::CException&) {
        // the box goes anyway
    }
}

}  // namespace

// ---- page root: its own lists only ----

CALayoutObject* CAPageRootBox::FindByAreaId(int32_t id) {
    return FindInLists([&](CALayoutObject& o) { return o.FindByAreaId(id); });
}

CALayoutObject* CAPageRootBox::FindByLine(const CAAreaLayout* area, int32_t n) {
    return FindInLists([&](CALayoutObject& o) { return o.FindByLine(area, n); });
}

// The lambda returns the child merely as a yes mark; only null or not null matters here.
int CAPageRootBox::HoldsLine(const CAAreaLayout* area, int32_t n) {
    return FindInLists([&](CALayoutObject& o) { return o.HoldsLine(area, n) != 0 ? &o : nullptr; }) != nullptr ? 1 : 0;
}

// Children keep their places as far as the new rectangle holds them; those outside it go.
void CAPageRootBox::SetRootRect(const CALayoutRect& rect) {
    const CALayoutRect old = GetRect();
    const CTextAreaContext* context = Manager().GetStyleContext(GetStyle());
    const bool vertical = context != nullptr && context->IsVertical() != 0;
    if (vertical && HasChildren()) {
        // Child positions count from the root's corner. If Left goes from 100 to 80, a child at 10
        // moves to 30 and stays at 110 on the page.
        for (std::unique_ptr<CALayoutObject>& child : GetChildren()) {
            child->Offset(old.Left - rect.Left, old.Top - rect.Top);
        }
    }
    SetRect(rect);
    if (!HasChildren()) return;
    const CALayoutRect room{0, 0, rect.Width(), rect.Height()};
    CALayoutObjectList& children = GetChildren();
    for (auto it = children.end(); it != children.begin();) {
        --it;
        CALayoutObject* child = it->get();
        const CALayoutRect r = child->GetRect();
        if (!RectsOverlap(r, room)) {
            // Neighbours must be joined while the child still exists; erasing first would leave
            // them pointing at a deleted box.
            child->Unlink();
            // The erase returns the element after the gap, and the decrement at the loop's head
            // then reaches the one before it.
            it = children.erase(it);
            continue;
        }
        const CALayoutRect clipped{std::max(r.Left, room.Left), std::max(r.Top, room.Top),
                                   std::min(r.Right, room.Right), std::min(r.Bottom, room.Bottom)};
        const int32_t d = clipped.Left - r.Left;
        child->SetRect(clipped);
        if (d > 0) child->OffsetContents(-(d + 1), 0);
    }
    if (children.empty()) return;
    // Only the run of columns at the chain's end is stretched to the new edge, its separators
    // included.
    CALayoutObject* tail = children.back()->GetChainTail();
    CALayoutObject* first = tail != nullptr ? tail->GetFirstColumnBox() : nullptr;
    for (CALayoutObject* o = first; o != nullptr; o = o->GetNext()) {
        CALayoutRect r = o->GetRect();
        if (vertical) {
            const int32_t delta = room.Left - r.Left;
            r.Left = room.Left;
            o->SetRect(r);
            // Contents are placed from the box's left edge. When that edge moves from 30 to 0,
            // they shift by +30 to stay where they were.
            o->OffsetContents(-delta, 0);
        } else {
            r.Bottom = room.Bottom;
            o->SetRect(r);
        }
    }
}

// ---- text boxes ----

CATextBox::~CATextBox() {
    if (Kind() == layout_kind::kFootnote || Kind() == layout_kind::kFootnoteArea) ForgetFootnoteBoxOfArea(areaLayout_);
}

CALayoutObject* CATextBox::FindByAreaId(int32_t id) {
    if (areaId_ == id) return this;
    return FindInLists([&](CALayoutObject& o) { return o.FindByAreaId(id); });
}

CALayoutObject* CATextBox::FindByLine(const CAAreaLayout* area, int32_t n) {
    // Here -1 matches whichever text box is asked first, and -2 matches on the area alone; other
    // numbers must lie in the inclusive range.
    if (n == -1) return this;
    if (area == areaLayout_ && (n == -2 || (firstLine_ <= n && n <= lastLine_))) return this;
    return FindInLists([&](CALayoutObject& o) { return o.FindByLine(area, n); });
}

int CATextBox::HoldsLine(const CAAreaLayout* area, int32_t n) {
    // The test for -1 keeps a box without lines from claiming line -1, since its range is -1 to
    // -1.
    if (area == areaLayout_ && firstLine_ != -1 && firstLine_ <= n && n <= lastLine_) return 1;
    return FindInLists([&](CALayoutObject& o) { return o.HoldsLine(area, n) != 0 ? &o : nullptr; }) != nullptr ? 1 : 0;
}

// The area key must be set before this call, as the text store is looked up by it. A null area
// leaves the identifier unchanged; a store that isn't found makes it -1.
void CATextBox::SetAreaLayout(CAAreaLayout* area) {
    areaLayout_ = area;
    if (area == nullptr) return;
    ITextDocument* document = Manager().GetTextDocument();
    const CTextStore* store = document != nullptr ? document->FindTextStore(GetAreaKey().ToDescriptor()) : nullptr;
    areaId_ = store != nullptr ? store->GetId() : -1;
}

void CABodyBox::SetFirstLine(int32_t n) {
    CAChainLink<CATextBox>::SetFirstLine(n);
    const CALayoutKey& key = GetKey();
    SetKey(key, n, key.Extra2, key.Extra3);
}

// ---- the chain of columns and separators ----

template <class Base>
CALayoutObject* CAChainLink<Base>::GetChainHead() {
    CALayoutObject* o = this;
    while (o->GetPrev() != nullptr) o = o->GetPrev();
    return o;
}

template <class Base>
CALayoutObject* CAChainLink<Base>::GetChainTail() {
    CALayoutObject* o = this;
    while (o->GetNext() != nullptr) o = o->GetNext();
    return o;
}

template <class Base>
CALayoutObject* CAChainLink<Base>::GetLastColumnBox() {
    // The count is columns minus one, so the last column is the one whose index equals it.
    if (this->Kind() == layout_kind::kBody && columnIndex_ == columnCount_) return this;
    bool passedLast = false;
    CALayoutObject* o = this;
    for (;;) {
        if (o->GetColumnIndex() == o->GetColumnCount()) passedLast = true;
        CALayoutObject* next = o->GetNext();
        // The run ends where index 0 follows once the last index was seen. With count 1, the walk
        // passes column 0 and separator 1 and stops at column 1 before the next column 0.
        if (next == nullptr || (passedLast && next->GetColumnIndex() == 0)) return o;
        o = next;
    }
}

template <class Base>
CALayoutObject* CAChainLink<Base>::GetFirstColumnBox() {
    if (columnCount_ >= 0 && columnIndex_ == 0) return this;
    for (CALayoutObject* o = prev_; o != nullptr; o = o->GetPrev()) {
        if (o->Kind() == layout_kind::kBody && o->GetColumnIndex() == 0) return o;
    }
    // With no column 0 before it, the box stands in for the first column.
    return this;
}

// Returns null at the last column, even when the chain goes on with another run.
template <class Base>
CALayoutObject* CAChainLink<Base>::GetNextColumnBox() {
    if (IsColumnSeparator(next_)) return next_->GetNext();
    if (columnCount_ != 0 && columnIndex_ < columnCount_) return next_;
    return nullptr;
}

template <class Base>
CALayoutObject* CAChainLink<Base>::GetPrevColumnBox() {
    CALayoutObject* o = prev_;
    while (IsColumnSeparator(o)) o = o->GetPrev();
    // A different column count means the box before belongs to another run, so there is no
    // previous column.
    if (o == nullptr || o->GetColumnCount() != columnCount_) return nullptr;
    return o;
}

template <class Base>
CALayoutObject* CAChainLink<Base>::GetPrevBox() {
    CALayoutObject* o = prev_;
    while (IsColumnSeparator(o)) o = o->GetPrev();
    return o;
}

template <class Base>
CALayoutObject* CAChainLink<Base>::GetNextBox() {
    CALayoutObject* o = next_;
    while (IsColumnSeparator(o)) o = o->GetNext();
    return o;
}

// Joins the neighbours only. The box keeps its own links and stays in its owner's list until the
// caller erases it.
template <class Base>
CALayoutObject* CAChainLink<Base>::Unlink() {
    if (prev_ != nullptr) prev_->SetNext(next_);
    if (next_ != nullptr) next_->SetPrev(prev_);
    return this;
}

template <class Base>
CALayoutObject* CAChainLink<Base>::DeleteNext() {
    CALayoutObject* gone = next_;
    if (gone == nullptr) return nullptr;
    // The link beyond is read before the deletion, while the neighbour still exists.
    next_ = gone->GetNext();
    if (next_ != nullptr) next_->SetPrev(this);
    DeleteFromOwnerList(gone);
    return gone;
}

template <class Base>
CALayoutObject* CAChainLink<Base>::DeletePrev() {
    CALayoutObject* gone = prev_;
    if (gone == nullptr) return nullptr;
    prev_ = gone->GetPrev();
    if (prev_ != nullptr) prev_->SetNext(this);
    DeleteFromOwnerList(gone);
    return gone;
}

// The members are defined in this source file, so a chain over a further base class needs its own
// line here to link.
template class CAChainLink<CATextBox>;
template class CAChainLink<CALayoutObject>;

}  // namespace vlk
