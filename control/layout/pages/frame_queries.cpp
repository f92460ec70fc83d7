// What the frame objects, the frame controller and the editing engine ask about frame boxes,
// and the moves between the layers and orders of their lists.

#include <cstdlib>
#include <vector>

#include "control/layout/line_record_queries.h"
#include "control/layout/line_table.h"
#include "control/layout/pages/area_layout.h"
#include "control/layout/pages/layout_manager.h"

namespace vlk {

namespace {

// Centres and half sums of two extents along one axis, truncated toward zero.
bool ExtentsOverlap(int64_t startA, int64_t extentA, int64_t startB, int64_t extentB) {
    // Example: starts 0 and 3 with extents 3 and 3 give centres 1 and 4, so the distance is 3 and
    // the half sum is 3. The 64-bit arithmetic keeps the sums of 32-bit coordinates from
    // overflowing.
    const int64_t centreA = startA + extentA / 2;
    const int64_t centreB = startB + extentB / 2;
    // The bound is inclusive, so boxes that merely touch count as overlapping: 0 to 10 and 10 to
    // 20 have centres 5 and 15, distance 10, half sum 10. With the second box starting at 11 the
    // distance is 11 and the answer is false.
    return std::llabs(centreA - centreB) <= (extentA + extentB) / 2;
}

bool BoxesOverlap(const CALayoutObject& a, const CALayoutObject& b) {
    const CALayoutRect ra = a.GetAbsoluteRect();
    const CALayoutRect rb = b.GetAbsoluteRect();
    // The extents' Right and Bottom serve as width and height here; the absolute rectangles supply
    // only the top left corners.
    const CALayoutRect ea = a.GetExtent();
    const CALayoutRect eb = b.GetExtent();
    return ExtentsOverlap(ra.Left, ea.Right, rb.Left, eb.Right) && ExtentsOverlap(ra.Top, ea.Bottom, rb.Top, eb.Bottom);
}

}  // namespace

int32_t CALayoutManager::GetFramePage(int32_t frame) const {
    const CALayoutObject* box = FindFrameObject(frame);
    return box != nullptr ? GetPageOfObject(box) : -1;
}

// Returns the rectangle as it is stored, without settling an in-line frame first as GetFrameRect
// does. On 0, `out` is left as the caller had it.
int CALayoutManager::GetFrameBoxRect(int32_t frame, CALayoutRect& out) const {
    const CALayoutObject* box = FindFrameObject(frame);
    if (box == nullptr || box->IsFrameBox() == 0) return 0;
    out = box->GetAbsoluteRect();
    return 1;
}

int CALayoutManager::GetFrameRect(int32_t frame, CALayoutRect& out) const {
    CALayoutObject* box = FindFrameObject(frame);
    if (box == nullptr || box->IsFrameBox() == 0) return 0;
    // An in-line frame's place is made current from its anchor line first.
    const_cast<CALayoutManager*>(this)->SettleInLineFrame(*box);
    out = box->GetAbsoluteRect();
    return 1;
}

// Looks on one page only, by key, where GetFrameRect searches by frame number. A key of kind 0
// means there is nothing to look for, and the page is not searched.
int CALayoutManager::GetFrameRectOnPage(int32_t page, int32_t frame, CALayoutRect& out) const {
    const CALayoutKey key = MakeFrameKey(frame);
    CALayoutObject* box = key.Kind != 0 ? FindObjectOnPage(page, key) : nullptr;
    if (box == nullptr || box->IsFrameBox() == 0) return 0;
    const_cast<CALayoutManager*>(this)->SettleInLineFrame(*box);
    out = box->GetAbsoluteRect();
    return 1;
}

// The box that holds the frame's anchor: its parent when it has one, otherwise a column found by
// line number. Null when the page has no root with columns or no column's lines include the anchor
// line.
const CALayoutObject* CALayoutManager::AnchorBoxOf(const CALayoutObject& box) const {
    if (const CALayoutObject* parent = box.GetParent()) return parent;
    // A frame on its page: the column of the page root that holds its anchor line.
    const int32_t anchorLine = box.GetAnchorLine();
    const CALayoutObject* root = GetPageRoot(GetPageOfObject(&box));
    if (root == nullptr || root->HasChildren() == 0) return nullptr;
    for (const std::unique_ptr<CALayoutObject>& column : const_cast<CALayoutObject*>(root)->GetChildren()) {
        // Both ends of the column's line range count, so an anchor on the column's last line still
        // belongs to that column.
        if (column->GetFirstLine() <= anchorLine && anchorLine <= column->GetLastLine()) return column.get();
    }
    return nullptr;
}

int CALayoutManager::GetFrameAnchorBox(int32_t frame, int32_t& line, CALayoutKey& key) const {
    const CALayoutObject* box = FindFrameObjectAnywhere(MakeFrameKey(frame));
    const CALayoutObject* anchor = box != nullptr ? AnchorBoxOf(*box) : nullptr;
    if (anchor == nullptr) return 0;
    line = box->GetAnchorLine();
    key = anchor->GetKey();
    return 1;
}

int CALayoutManager::GetFrameAnchorPlace(int32_t frame, CAFrameAnchorPlace& out) const {
    const CALayoutObject* box = FindFrameObjectAnywhere(MakeFrameKey(frame));
    const CALayoutObject* anchor = box != nullptr ? AnchorBoxOf(*box) : nullptr;
    CAAreaLayout* area = anchor != nullptr ? anchor->GetAreaLayout() : nullptr;
    const int32_t line = box != nullptr ? box->GetAnchorLine() : -1;
    const int32_t position = box != nullptr ? box->GetAnchorValue() : -1;
    // While papers are added the items of the line being built must not be replaced.
    if (paginating_ != 0 || area == nullptr || line < 0 || position < 0 || area->GetLine(line) == nullptr) return 0;
    CALineTable& table = area->Table();
    // LoadLine fills the table's ItemArray for this line, so it has to succeed before the items
    // are searched.
    if (table.LoadLine(line, 1, 0) != 1 || table.ItemArray == nullptr) return 0;
    const int32_t item = FindItemByPosition(*table.ItemArray, 0, position);
    const CALineItem* field = item >= 0 ? table.ItemArray->GetItem(item) : nullptr;
    // A position that no item covers still gives a place, at x 0 of the line.
    const int32_t x = field != nullptr ? field->X : 0;
    out = CAFrameAnchorPlace{anchor->GetKey(), area, line, x};
    return 1;
}

// Goes through LayoutUntilObject instead of a plain lookup, which is why this query is not const.
// A box that exists but is parked counts as not placed.
int CALayoutManager::IsFramePlaced(int32_t frame) {
    const CALayoutKey key = MakeFrameKey(frame);
    const CALayoutObject* box = key.Kind != 0 ? LayoutUntilObject(key) : nullptr;
    return box != nullptr && !IsParked(*box) ? 1 : 0;
}

int CALayoutManager::IsFrameInside(int32_t a, int32_t b) {
    if (a == b) return 0;
    const CALayoutKey keyA = MakeFrameKey(a);
    const CALayoutKey keyB = MakeFrameKey(b);
    if (keyA.Kind == 0 || keyB.Kind == 0) return 0;
    const CALayoutObject* boxA = LayoutUntilObject(keyA);
    const CALayoutObject* boxB = LayoutUntilObject(keyB);
    if (boxA == nullptr || boxB == nullptr) return 0;
    // Climbs the parent chain, so a frame nested several levels deep inside b also counts. The
    // climb starts at boxA itself, but equal frame numbers have already been answered with 0.
    for (const CALayoutObject* up = boxA; up != nullptr; up = up->GetParent()) {
        if (up == boxB) return 1;
    }
    return 0;
}

int CALayoutManager::AreFramesInSameContainer(int32_t a, int32_t b) const {
    const CALayoutObject* boxA = FindFrameObject(a);
    const CALayoutObject* boxB = FindFrameObject(b);
    if (boxA == nullptr || boxB == nullptr) return 0;
    if (boxA->GetParent() == nullptr && boxB->GetParent() == nullptr) {
        return GetPageOfObject(boxA) == GetPageOfObject(boxB) ? 1 : 0;
    }
    // When just one of the two has a parent, this compares null with a box and gives 0.
    return boxA->GetParent() == boxB->GetParent() ? 1 : 0;
}

// Searches the frame's own list from its node outwards, toward the end for direction 1 and toward
// the beginning for 0, and returns the nearest match. Frames in other lists are not considered.
// `out` stays -1 when nothing qualifies.
int CALayoutManager::FindOverlappingFrame(int32_t frame, int32_t direction, int32_t& out, int32_t anyKind) const {
    out = -1;
    const CALayoutObject* box = FindFrameObject(frame);
    if (box == nullptr || box->GetOwnerList() == nullptr || (direction != 0 && direction != 1)) return 0;
    const CALayoutObjectList& list = *box->GetOwnerList();
    const auto qualifies = [&](const CALayoutObject& other) {
        if (&other == box || other.IsFrameBox() == 0 || !BoxesOverlap(*box, other)) return false;
        // With anyKind 1 the other frame may be of any kind but a figure frame; otherwise it must
        // be of the same kind as this one.
        return anyKind == 1 ? other.Kind() != layout_kind::kFigureFrame : other.Kind() == box->Kind();
    };
    auto at = box->GetOwnerNode();
    // Forward steps happen in the condition, backward steps in the body once begin() is ruled out,
    // so the iterator never leaves the list. With A, B, C and the frame at B, direction 1 tests C
    // and direction 0 tests A.
    while (direction == 1 ? ++at != list.end() : at != list.begin()) {
        if (direction == 0) --at;
        if (qualifies(**at)) {
            out = (*at)->GetKey().Number;
            return 1;
        }
    }
    return 0;
}

void CALayoutManager::SwitchFrameLayer(int32_t frame) {
    CALayoutObject* box = FindFrameObject(frame);
    if (box == nullptr) return;
    CALayoutObject* parent = box->GetParent();
    CALayoutObjectList* other = nullptr;
    // Frames of type 2 and frames without a parent change between the page's two lists; the others
    // change between their parent's children and its attached boxes.
    if (FrameType(frame) == 2 || parent == nullptr) {
        CALayoutPage* record = GetPage(GetPageOfObject(box));
        if (record == nullptr) return;
        other = box->GetOwnerList() == &record->MainList ? &record->FirstList : &record->MainList;
    } else {
        other = box->GetOwnerList() == &parent->GetChildren() ? &parent->GetAttached() : &parent->GetChildren();
    }
    // The target list is chosen from the box's current list, so that choice has to precede Detach.
    // From here `taken` owns the box until it is inserted again.
    std::unique_ptr<CALayoutObject> taken = box->Detach();
    if (taken != nullptr) (void)InsertFrameByOrder(std::move(taken), *other, parent);
}

// Takes all the named frames out before putting any back, so each insertion meets a list in which
// none of them still stands at its old place. Zero frames is a valid request and returns 1.
int CALayoutManager::ReorderFrames(const int32_t* frames, int32_t count) {
    if (count < 0 || (frames == nullptr && count > 0)) return 0;
    struct Taken {
        std::unique_ptr<CALayoutObject> box;
        CALayoutObjectList* list;
        CALayoutObject* parent;
    };
    std::vector<Taken> taken;
    taken.reserve(static_cast<size_t>(count));
    bool missing = false;
    for (int32_t i = 0; i < count; ++i) {
        CALayoutObject* box = FindFrameObject(frames[i]);
        if (box == nullptr || box->GetOwnerList() == nullptr) {
            // A missing frame ends the taking, but the frames already taken must still go back
            // below, or their boxes would be destroyed with the vector.
            missing = true;
            break;
        }
        // List and parent are read before Detach takes the box out, because the box goes back to
        // that same list.
        CALayoutObjectList* list = box->GetOwnerList();
        CALayoutObject* parent = box->GetParent();
        taken.push_back({box->Detach(), list, parent});
    }
    for (Taken& t : taken) (void)InsertFrameByOrder(std::move(t.box), *t.list, t.parent);
    return missing ? 0 : 1;
}

}  // namespace vlk
