// The frame boxes of the layout manager: their keys, the searches for them, creating them,
// attaching them in order to a page or an anchor box, parking them and their text areas.

#include <algorithm>
#include <iterator>
#include <new>

#include "control/frames/doc_frame_table.h"
#include "control/layout/pages/layout_cursor.h"
#include "control/layout/pages/layout_manager.h"
#include "platform/base/exceptions.h"

namespace vlk {

namespace {

// Box kinds by frame kind 0 (plain frame) to 4 (figure).
constexpr int32_t kBoxKindOfFrameKind[] = {layout_kind::kPlainFrame, layout_kind::kEmbedFrame,
                                           layout_kind::kLayoutBoxFrame, layout_kind::kMergeFieldFrame,
                                           layout_kind::kFigureFrame};
// How far to the left a box without a place is shifted, so that it stands out of sight; see
// ParkingRect.
constexpr int32_t kParkingShift = 100000;

}  // namespace

// ---- what the layout reads of the frame table ----

int32_t CALayoutManager::FrameType(int32_t frame) const {
    // An unknown frame gets type 1, which is neither in line (0) nor held by the page (2):
    // FrameListFor then puts it with its anchor, and InsertFrameByOrder sorts it after the in-line
    // frames.
    return frameTable_ != nullptr && frameTable_->IsValidIndex(frame) ? frameTable_->GetFrameType(frame) : 1;
}

int32_t CALayoutManager::FrameOrder(int32_t frame) const {
    // Without a table all frames share order 0, and InsertFrameByOrder then keeps them in the
    // order they were inserted.
    return frameTable_ != nullptr ? frameTable_->GetFrameZOrder(frame) : 0;
}

bool CALayoutManager::IsFrameInFront(int32_t frame) const {
    return frameTable_ != nullptr && frameTable_->IsFrontLayer(frame) != 0;
}

bool CALayoutManager::StepToNextFrame(int32_t& frame) const {
    // The number passed in is itself moved along the chain, so a caller that still needs the frame
    // steps with a copy, as CreateFrameObject does.
    return frameTable_ != nullptr && frameTable_->StepToNextLink(frame) != 0;
}

bool CALayoutManager::StepToPrevFrame(int32_t& frame) const {
    return frameTable_ != nullptr && frameTable_->StepToPrevLink(frame) != 0;
}

CFramePlacementSettings CALayoutManager::FrameSettings(int32_t frame) const {
    CFramePlacementSettings settings;
    // A missing table or an invalid frame yields the default settings rather than an error.
    if (frameTable_ == nullptr || !frameTable_->IsValidIndex(frame)) return settings;
    settings.Type = frameTable_->GetFrameType(frame);
    settings.PageFrameBase = frameTable_->GetPageFrameBase(frame);
    settings.HAlign = frameTable_->GetHAlign(frame);
    settings.VAlign = frameTable_->GetVAlign(frame);
    settings.HOffset = frameTable_->GetHOffset(frame);
    settings.VOffset = frameTable_->GetVOffset(frame);
    const FrameBoxSize size = FrameSize(frame);
    settings.Width = size.Width;
    settings.Height = size.Height;
    return settings;
}

FrameBoxSize CALayoutManager::FrameSize(int32_t frame) const {
    const FrameBoxSize size = frameTable_ != nullptr ? frameTable_->GetFrameSize(frame) : FrameBoxSize{};
    // Negative sizes become 0 and large ones stop at kMaxExtent, so a rectangle built from the
    // answer is never inverted.
    return {std::clamp(size.Width, 0, CFrameGeometry::kMaxExtent), std::clamp(size.Height, 0, CFrameGeometry::kMaxExtent)};
}

// ---- keys and searches ----

int32_t CALayoutManager::FrameBoxKind(int32_t frame) const {
    if (frameTable_ == nullptr || !frameTable_->IsValidIndex(frame)) return 0;
    const uint32_t kind = frameTable_->GetFrameKind(frame);
    // The kind is unsigned, so one comparison bounds the table: kind 4 gives kFigureFrame, kind 5
    // gives 0. Kind 0 in a key means that the frame has no box, and the searches below return null
    // for it at once.
    return kind < std::size(kBoxKindOfFrameKind) ? kBoxKindOfFrameKind[kind] : 0;
}

CALayoutKey CALayoutManager::MakeFrameKey(const CALayoutKey& key) const {
    // The number and the extra values are kept; a kind the caller filled in is replaced by the one
    // the frame table gives.
    CALayoutKey made = key;
    made.Kind = FrameBoxKind(key.Number);
    return made;
}

CALayoutKey CALayoutManager::MakeFrameKey(int32_t frame) const { return MakeFrameKey(CALayoutKey{0, frame, 0, 0, 0}); }

CALayoutObject* CALayoutManager::FindFrameObject(int32_t frame) const {
    const CALayoutKey key = MakeFrameKey(frame);
    return key.Kind != 0 ? FindObject(key) : nullptr;
}

// Searches the pages in order, in each the first list before the main list, and the parked objects
// last. The first match wins, so a box standing on a page is found before a parked one with the
// same key. The page loop has no count and ends at the first page without a record.
CALayoutObject* CALayoutManager::FindFrameObjectAnywhere(const CALayoutKey& key) const {
    if (key.Kind == 0) return nullptr;
    const auto search = [&key](const CALayoutObjectList& list) -> CALayoutObject* {
        for (const std::unique_ptr<CALayoutObject>& object : list) {
            if (CALayoutObject* hit = object->FindByKey(key)) return hit;
        }
        return nullptr;
    };
    for (int32_t page = 0;; ++page) {
        const CALayoutPage* record = GetPage(page);
        if (record == nullptr) break;
        if (CALayoutObject* hit = search(record->FirstList)) return hit;
        if (CALayoutObject* hit = search(record->MainList)) return hit;
    }
    return search(parkedObjects_);
}

CALayoutObject* CALayoutManager::FindFrameObjectAndStep(int32_t& frame) const {
    CALayoutObject* box = FindFrameObject(frame);
    // The box returned belongs to the frame passed in, while the argument already names the next
    // one, or -1 at the end of the chain.
    if (!StepToNextFrame(frame)) frame = -1;
    return box;
}

// True just for objects held directly by the parking list; a child of a parked box has its
// parent's list as owner and does not count as parked.
bool CALayoutManager::IsParked(const CALayoutObject& box) const { return box.GetOwnerList() == &parkedObjects_; }

CALayoutObject* CALayoutManager::FrameRootOf(CALayoutObject* box) {
    while (box != nullptr && box->IsFrameRoot() == 0 && box->GetParent() != nullptr) box = box->GetParent();
    // Either the nearest frame root, the box itself included, or the topmost ancestor when there
    // is none; null for null.
    return box;
}

CALayoutRect CALayoutManager::ParkingRect(int32_t frame) const {
    const FrameBoxSize size = FrameSize(frame);
    // A frame 3000 wide and 500 high is parked from -100000 to -97000 across and from 0 to 500
    // down, so it keeps its size while out of sight.
    return {-kParkingShift, 0, size.Width - kParkingShift, size.Height};
}

// ---- attaching ----

CALayoutObjectList* CALayoutManager::FrameListFor(int32_t frame, CALayoutObject* anchor, int32_t page,
                                                  CALayoutObject*& parent) {
    const bool front = IsFrameInFront(frame);
    // Type 2 frames stand in a list of the page and have no parent; the others hang on the anchor
    // box and have no list without one. The layer then chooses between the two lists of the page
    // or of the anchor.
    if (FrameType(frame) == 2) {
        parent = nullptr;
        CALayoutPage* record = GetPage(page);
        if (record == nullptr) return nullptr;
        return front ? &record->FirstList : &record->MainList;
    }
    parent = anchor;
    if (anchor == nullptr) return nullptr;
    return front ? &anchor->GetAttached() : &anchor->GetChildren();
}

CALayoutObject* CALayoutManager::AttachFrameObject(std::unique_ptr<CALayoutObject> box, int32_t frame,
                                                   CALayoutObject* anchor, int32_t page) {
    CALayoutObject* parent = nullptr;
    CALayoutObjectList* list = box != nullptr ? FrameListFor(frame, anchor, page, parent) : nullptr;
    // The box is owned by this call: if no list was found, it is destroyed on return and the
    // caller gets null.
    return list != nullptr ? InsertFrameByOrder(std::move(box), *list, parent) : nullptr;
}

CALayoutObject* CALayoutManager::InsertFrameByOrder(std::unique_ptr<CALayoutObject> box, CALayoutObjectList& list,
                                                    CALayoutObject* parent) {
    // The frame is read from the box's key, so the key must be set before the box is attached.
    const int32_t frame = box->GetKey().Number;
    const bool inLine = FrameType(frame) == 0;
    const int32_t order = FrameOrder(frame);
    auto at = list.begin();
    // Keeps in-line frames first and each group in rising order, with equal orders in order of
    // arrival. Given in-line frames of order 1 and 4 and then another frame of order 2, a new
    // in-line frame of order 3 goes before the 4, and a new frame of order 2 that is not in line
    // passes them all and goes last. Objects that are not frame boxes are passed over and decide
    // nothing.
    for (; at != list.end(); ++at) {
        const CALayoutObject& other = **at;
        if (other.IsFrameBox() == 0) continue;
        const bool otherInLine = FrameTypeOf(other) == 0;
        if (inLine != otherInLine) {
            if (inLine) break;  // in-line frames come before every other frame box
            continue;
        }
        if (FrameOrder(other.GetKey().Number) > order) break;
    }
    const auto node = list.insert(at, std::move(box));
    (*node)->SetOwner(&list, node, parent);
    return node->get();
}

// The box goes to the end of the list the caller names, which need not be the parking list; what
// parks it is its rectangle and the mark that it still needs placement. It starts with the given
// line as both first and last line.
CALayoutObject* CALayoutManager::NewParkedFrameObject(const CALayoutKey& key, const CAAreaKey& areaKey,
                                                      CAAreaLayout* area, int32_t line, CALayoutObjectList& list) {
    std::unique_ptr<CALayoutObject> made = CreateForKey(key, areaKey, -1);
    if (made == nullptr) return nullptr;
    made->SetRect(ParkingRect(key.Number));
    made->SetAreaLayout(area);
    made->SetFirstLine(line);
    made->SetLastLine(line);
    made->SetNeedsPlacement(1);
    made->SetFlowBox(1);
    made->SetFrameRoot(1);
    try {
        const auto node = list.insert(list.end(), std::move(made));
        (*node)->SetOwner(&list, node, nullptr);
        return node->get();
    } catch (const std::bad_alloc&) {
        // The list could not get a node; the box is destroyed with its pointer and the list is
        // unchanged.
        return nullptr;
    }
}

CAAreaLayout* CALayoutManager::CreateFrameArea() {
    CAAreaLayout* area = CreateAreaLayout(0);
    if (area == nullptr) return nullptr;
    try {
        // areaLayouts_ owns the area and frameAreas_ just lists it. If the listing fails, the area
        // is deleted again, so none is left that frameAreas_ does not know.
        frameAreas_.push_back(area);
    } catch (const std::bad_alloc&) {
        (void)DeleteFrameArea(area);
        return nullptr;
    }
    return area;
}

CALayoutObject* CALayoutManager::CreateFrameObject(const CALayoutKey& key, CALayoutObject* anchor, int32_t page) {
    std::unique_ptr<CALayoutObject> made;
    try {
        made = CreateObject(key.Kind);
    } catch (const plat::CMemoryException&) {
        return nullptr;
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    if (made == nullptr) return nullptr;
    const int32_t frame = key.Number;
    const bool text = ShowsFrameText(key.Kind);
    made->SetKey(key, key.Extra1, key.Extra2, key.Extra3);
    made->SetAreaKey(CAAreaKey{text ? CAAreaKey::kLayoutBox : CAAreaKey::kNone, frame, 0, 0});
    made->SetRect(ParkingRect(frame));
    // A chained box takes the area of its chain: the boxes before it are found or made first.
    int32_t previous = frame;
    CALayoutObject* before = nullptr;
    if (text && StepToPrevFrame(previous)) {
        before = FindFrameObjectAnywhere(MakeFrameKey(previous));
        if (before == nullptr) before = CreateChainUpTo(previous, page);
        // Without the box before, neither the shared area nor the first line can be known, so the
        // creation fails instead of repeating the chain's text from its start.
        if (before == nullptr) return nullptr;
    }
    CAAreaLayout* area = nullptr;
    if (text) {
        const CALayoutObject* root = FrameRootOf(anchor);
        CALayoutObject* shared = nullptr;
        if (before != nullptr) {
            // Three sources, in this order: the area of the box before in the chain, the area of a
            // box with the same key when the anchor stands in a header or footer, and a new area.
            // The search by key has to run before the new box is attached, or it could find that
            // box, which has no area yet.
            area = before->GetAreaLayout();
        } else if (root != nullptr && root->Kind() == layout_kind::kHeaderFooter &&
                   (shared = FindFrameObjectAnywhere(key)) != nullptr) {
            area = shared->GetAreaLayout();
        }
        if (area == nullptr) area = CreateFrameArea();
        if (area == nullptr) return nullptr;
    }
    CALayoutObject* box = AttachFrameObject(std::move(made), frame, anchor, page);
    if (box == nullptr) return nullptr;
    box->SetAreaLayout(area);
    int32_t first = 0;
    if (before != nullptr) {
        if (IsParked(*before)) {
            // The box before must stand where the line flow finds it while its text is laid out.
            CALayoutObjectList* list = anchor != nullptr ? &anchor->GetChildren() : PageZeroList();
            // The move clears the parent and the box is marked as a frame root, so it counts as a
            // top object even in the anchor's child list. The mark also makes the step after the
            // layout park it again.
            if (list != nullptr) {
                (void)MoveObjectToList(*list, parkedObjects_, *before);
                before->SetFrameRoot(1);
            }
        }
        const int32_t next = LayoutBoxText(*before, 0);
        if (before->IsFrameRoot() != 0) (void)ParkFrameObject(*before);
        first = next >= 0 ? next : 0;
    }
    box->SetFirstLine(first);
    box->SetLastLine(first);
    int32_t next = frame;
    // Only a box with a successor in its chain is a flow box; the last one, or a frame without a
    // chain, is not. The step uses a copy of the frame number.
    box->SetFlowBox(StepToNextFrame(next) ? 1 : 0);
    return box;
}

// ---- parking and deleting ----

int CALayoutManager::MoveObjectToList(CALayoutObjectList& target, CALayoutObjectList& source, CALayoutObject& box) {
    // A node may only be spliced out of the list that holds it, so a box whose owner is another
    // list is refused with 0.
    if (box.GetOwnerList() != &source) return 0;
    const auto node = box.GetOwnerNode();
    // Splicing moves the node without copying or freeing the box, so the node stays valid and is
    // recorded again with the new list. The box becomes the first of the target and loses its
    // parent.
    target.splice(target.begin(), source, node);
    box.SetOwner(&target, node, nullptr);
    return 1;
}

int CALayoutManager::ParkFrameObject(CALayoutObject& box) {
    CALayoutObjectList* source = box.GetOwnerList();
    if (source == nullptr) return 0;
    // Done before the move, while the box still stands in the list of its page or anchor.
    if (!IsParked(box)) InvalidateObjectOnItsPage(box);
    if (source != &parkedObjects_ && MoveObjectToList(parkedObjects_, *source, box) == 0) return 0;
    // Also reached for a box that was parked already: its recorded placement is cleared and the
    // call still answers 1.
    if (frameTable_ != nullptr) frameTable_->ClearPlacement(box.GetKey().Number);
    return 1;
}

void CALayoutManager::ParkFrame(int32_t frame) {
    // Parks one box, the first that the search finds; further boxes with the same key stay where
    // they are.
    if (CALayoutObject* box = FindFrameObjectAnywhere(MakeFrameKey(frame))) (void)ParkFrameObject(*box);
}

void CALayoutManager::ParkContents(CALayoutObject& box) {
    for (CALayoutObjectList* list : {&box.GetAttached(), &box.GetChildren()}) {
        // Each turn takes the front object out, by deleting or by moving it, and that ends the
        // loop. The move requires the object's recorded owner to be this very list. Unlike
        // ParkFrameObject, it neither invalidates the page nor clears the placement in the frame
        // table.
        while (!list->empty()) {
            CALayoutObject& object = *list->front();
            if (object.Kind() == layout_kind::kRuledLine) {
                DeleteFrameBox(object);
            } else {
                (void)MoveObjectToList(parkedObjects_, *list, object);
            }
        }
    }
}

void CALayoutManager::DeleteFrameBox(CALayoutObject& box) {
    // Cursors must let go of the box first, since it is destroyed at the end of this function.
    ForgetCursorsIn(box);
    std::unique_ptr<CALayoutObject> gone = box.Detach();
}

int CALayoutManager::DeleteFrameArea(CAAreaLayout* area) {
    if (area == nullptr) return 0;
    std::erase(frameAreas_, area);
    const auto held = std::find_if(areaLayouts_.begin(), areaLayouts_.end(),
                                   [area](const std::unique_ptr<CAAreaLayout>& a) { return a.get() == area; });
    if (held == areaLayouts_.end()) return 0;
    // No box keeps the area and no cursor places its lines once it is gone.
    while (CALayoutObject* box = FindObjectForLineAnywhere(area, -2)) box->SetAreaLayout(nullptr);
    // Must come before the area is erased, because each cursor is asked for its area to compare
    // the addresses.
    std::erase_if(cursors_, [area](const auto& cursor) { return &cursor->Area() == area; });
    // This destroys the area, so pointers to it, the argument included, are invalid from here on.
    areaLayouts_.erase(held);
    ++areaRemovals_;
    return 1;
}

void CALayoutManager::ReleaseFrameArea(CALayoutObject& box) {
    CAAreaLayout* area = box.GetAreaLayout();
    // Cleared before the search for other users: otherwise the search would find this box and the
    // area would never be deleted.
    box.SetAreaLayout(nullptr);
    DeleteFrameAreaIfUnused(area);
}

void CALayoutManager::DeleteFrameAreaIfUnused(CAAreaLayout* area) {
    // Chained boxes and boxes repeated in headers or footers share one area, so it is deleted only
    // when no box shows it any more.
    if (area != nullptr && FindObjectForLineAnywhere(area, -2) == nullptr) (void)DeleteFrameArea(area);
}

CALayoutObjectList* CALayoutManager::PageZeroList() {
    // May lay out the first page as a side effect; null means that no page could be made. The list
    // belongs to the page record.
    if (GetPage(0) == nullptr && LayoutPagesTo(0) == 0) return nullptr;
    CALayoutPage* record = GetPage(0);
    return record != nullptr ? &record->MainList : nullptr;
}

}  // namespace vlk
