// The text chains of frame boxes: the boxes of one chain share one area layout, and each box
// shows the lines after those of the box before it. Adding and removing frames.

#include <unordered_set>

#include "control/frames/doc_frame_table.h"
#include "control/layout/pages/layout_cursor.h"
#include "control/layout/pages/layout_manager.h"
#include "control/layout/pages/line_flow_run.h"

namespace vlk {

namespace {

// The frames of a chain walk, so that a chain whose links come back to a frame ends there.
class ChainWalk {
public:
    // False when the frame was met before.
    bool Enter(int32_t frame) { return seen_.insert(frame).second; }
    // False when the frame was not met (or has left already).
    bool Leave(int32_t frame) { return seen_.erase(frame) != 0; }

private:
    std::unordered_set<int32_t> seen_;
};

}  // namespace

int32_t CALayoutManager::ChainHead(int32_t frame) const {
    ChainWalk walk;
    (void)walk.Enter(frame);
    for (int32_t previous = frame; StepToPrevFrame(previous) && walk.Enter(previous);) frame = previous;
    return frame;
}

int32_t CALayoutManager::LayoutBoxText(CALayoutObject& box, int32_t /*relayout*/) {
    CAAreaLayout* area = box.GetAreaLayout();
    const int32_t first = box.GetFirstLine();
    if (area == nullptr || first == -1 || box.GetLastLine() < first) return -1;
    CALayoutCursor* cursor = GetLayoutCursor(*area);
    if (cursor == nullptr) return -1;
    CALineFlowRun run(*area, *cursor);
    int32_t out = first;
    (void)run.Run(first, CALineFlowRun::kToTextEnd, out);  // stops where the box is full
    flowCounters_.LinesBuilt += run.LinesBuilt();
    return box.GetLastLine() + 1;
}

int CALayoutManager::RelinkFrameChain(CALayoutObject& box, int32_t relayout) {
    CAAreaLayout* area = box.GetAreaLayout();
    int32_t line = box.GetFirstLine();
    ChainWalk walk;
    for (int32_t frame = box.GetKey().Number; walk.Enter(frame);) {
        const CALayoutKey key = MakeFrameKey(frame);
        CALayoutObject* current = frame == box.GetKey().Number ? &box : FindFrameObjectAnywhere(key);
        CALayoutObjectList* pageZero = PageZeroList();
        if (current == nullptr) {
            if (pageZero == nullptr) return 1;
            current = NewParkedFrameObject(key, CAAreaKey{CAAreaKey::kLayoutBox, frame, 0, 0}, area, line, *pageZero);
            if (current == nullptr) return 1;
        } else if ((IsParked(*current) || GetPageOfObject(current) > pageCount_) && pageZero != nullptr &&
                   current->GetOwnerList() != nullptr) {
            // The line flow finds boxes on the pages only.
            (void)MoveObjectToList(*pageZero, *current->GetOwnerList(), *current);
            current->SetFrameRoot(1);
        }
        current->SetFirstLine(line);
        current->SetLastLine(line);
        current->SetAreaLayout(area);
        int32_t next = frame;
        const bool goesOn = StepToNextFrame(next);
        current->SetFlowBox(goesOn ? 1 : 0);
        const int32_t after = LayoutBoxText(*current, relayout);
        if (after >= 0) line = after;
        if (current->IsFrameRoot() != 0) {
            (void)ParkFrameObject(*current);
        } else {
            InvalidateObjectOnItsPage(*current);
        }
        if (!goesOn) break;
        frame = next;
    }
    return 1;
}

CALayoutObject* CALayoutManager::CreateChainUpTo(int32_t frame, int32_t page) {
    // Back to the last frame of the chain before `frame` that has a box, or to the head.
    int32_t start = frame;
    CALayoutObject* box = FindFrameObjectAnywhere(MakeFrameKey(start));
    ChainWalk back;  // the frames between the start and `frame`, none of them with a box
    (void)back.Enter(start);
    for (int32_t previous = start; box == nullptr && StepToPrevFrame(previous) && back.Enter(previous);) {
        start = previous;
        box = FindFrameObjectAnywhere(MakeFrameKey(start));
    }
    CALayoutPage* record = GetPage(page);
    if (box == nullptr) {
        if (record == nullptr) return nullptr;
        CAAreaLayout* area = CreateFrameArea();
        if (area == nullptr) return nullptr;
        const CALayoutKey key = MakeFrameKey(start);
        const int32_t areaKind = ShowsFrameText(key.Kind) ? CAAreaKey::kLayoutBox : CAAreaKey::kNone;
        box = NewParkedFrameObject(key, CAAreaKey{areaKind, start, 0, 0}, area, 0, record->MainList);
        if (box == nullptr) return nullptr;
    }
    // Forward to `frame`, each new box continuing the text where the one before it ends and
    // parked once its text is laid out. Links that lead forward off the frames met walking
    // back (or to one of them again) are damaged: no box is made for them.
    (void)back.Leave(start);
    for (int32_t current = start; current != frame;) {
        const int32_t next = LayoutBoxText(*box, 0);
        if (box->IsFrameRoot() != 0) (void)ParkFrameObject(*box);
        if (!StepToNextFrame(current) || !back.Leave(current) || record == nullptr) return nullptr;
        const CALayoutKey key = MakeFrameKey(current);
        const int32_t line = next >= 0 ? next : 0;
        box = NewParkedFrameObject(key, CAAreaKey{CAAreaKey::kLayoutBox, current, 0, 0}, box->GetAreaLayout(), line,
                                   record->MainList);
        if (box == nullptr) return nullptr;
    }
    return box;
}

void CALayoutManager::ContinueChainInNextBox(int32_t frame) {
    CALayoutObject* box = FindFrameObjectAnywhere(MakeFrameKey(frame));
    int32_t next = frame;
    if (box == nullptr || !StepToNextFrame(next)) return;
    CALayoutObject* nextBox = FindFrameObjectAnywhere(MakeFrameKey(next));
    if (nextBox == nullptr) return;
    nextBox->SetAreaLayout(box->GetAreaLayout());
    nextBox->SetFirstLine(nextLine_);
    if (nextBox->GetLastLine() < nextLine_) nextBox->SetLastLine(nextLine_);
}

int CALayoutManager::AddFrame(int32_t frame) {
    const int32_t head = ChainHead(frame);
    const CALayoutKey key = MakeFrameKey(head);
    if (key.Kind == 0) return 0;
    CALayoutObject* box = FindFrameObjectAnywhere(key);
    if (FrameType(head) == 0) {
        if (box != nullptr) (void)RelinkFrameChain(*box, 1);
        return 1;
    }
    const bool existed = box != nullptr;
    const bool text = ShowsFrameText(key.Kind);
    if (box == nullptr) {
        CALayoutObjectList* pageZero = PageZeroList();
        if (pageZero == nullptr) return 0;
        box = NewParkedFrameObject(key, CAAreaKey{text ? CAAreaKey::kLayoutBox : CAAreaKey::kNone, head, 0, 0},
                                   nullptr, 0, *pageZero);
        if (box == nullptr) return 0;
    }
    if (!text) {
        // A frame without a text waits, parked, for the flow to place it.
        if (box->IsFrameRoot() != 0) (void)ParkFrameObject(*box);
        return 1;
    }
    int32_t next = head;
    CALayoutObject* nextBox = StepToNextFrame(next) ? FindFrameObjectAnywhere(MakeFrameKey(next)) : nullptr;
    CAAreaLayout* area = nullptr;
    // The area the box gives up, deleted once the chain shows the new one (unless another box keeps it).
    CAAreaLayout* givenUp = box->GetAreaLayout();
    if (box->IsFrameRoot() != 0 && nextBox != nullptr && nextBox->GetAreaLayout() != nullptr) {
        area = nextBox->GetAreaLayout();
        nextBox->SetAreaLayout(nullptr);
    } else {
        CAAreaLayout* nextOld = nextBox != nullptr ? nextBox->GetAreaLayout() : nullptr;
        area = CreateFrameArea();
        if (area == nullptr) {
            if (!existed) DeleteFrameBox(*box);
            return 0;
        }
        if (box->IsFrameRoot() == 0 && box->GetFirstLine() == 0) {
            (void)DeleteFrameArea(givenUp);
            if (nextOld != givenUp) (void)DeleteFrameArea(nextOld);
            givenUp = nullptr;
        }
    }
    if (givenUp == area) givenUp = nullptr;
    if (area->Reset(0) == 0) return 0;
    box->SetAreaLayout(area);
    box->SetFirstLine(0);
    box->SetLastLine(0);
    ParkContents(*box);
    const int relinked = RelinkFrameChain(*box, existed ? 1 : 0);
    DeleteFrameAreaIfUnused(givenUp);
    // An undo lays the frame's text out again.
    NoteFlowRange(box->GetKey(), *area, box->GetFirstLine(), -1);
    return relinked;
}

int CALayoutManager::RemoveFrame(int32_t frame) {
    const CALayoutKey key = MakeFrameKey(frame);
    CALayoutObject* box = FindFrameObjectAnywhere(key);
    if (box == nullptr) return 0;
    const CALayoutObject* root = FrameRootOf(box);
    if (root != box && root != nullptr && root->Kind() == layout_kind::kHeaderFooter) {
        // A frame of a header or footer stands on every page that shows it.
        CAAreaLayout* area = box->GetAreaLayout();
        for (int32_t page = 0; GetPage(page) != nullptr; ++page) {
            for (CALayoutObjectList* list : {&GetPage(page)->MainList, &GetPage(page)->FirstList}) {
                for (const std::unique_ptr<CALayoutObject>& top : *list) {
                    while (CALayoutObject* hit = top->FindByKey(key)) {
                        if (hit == top.get()) break;
                        ParkContents(*hit);
                        DeleteFrameBox(*hit);
                    }
                }
            }
        }
        DeleteFrameAreaIfUnused(area);
    } else {
        if (box->IsFrameRoot() == 0 && !IsParked(*box)) InvalidateObjectOnItsPage(*box);
        ReleaseFrameArea(*box);
        ParkContents(*box);
        DeleteFrameBox(*box);
    }
    if (frameTable_ != nullptr) frameTable_->ClearPlacement(frame);
    return 1;
}

}  // namespace vlk
