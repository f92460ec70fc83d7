// Merge fields laid out again after what they show changed: their boxes made anew, or the text
// of their chains laid out again in the boxes they have (see frame_controller.h).

#include <set>
#include <vector>

#include "control/frameobjects/frame_controller.h"
#include "control/frames/doc_frame_table.h"
#include "control/layout/pages/layout_manager.h"
#include "control/layout/pages/layout_object.h"

namespace vlk {

int32_t CFrameController::ResetMergeBoxes() {
    std::vector<int32_t> fields;
    std::set<int32_t> pages;
    for (int32_t frame = 0; frame < frames_.GetSlotCount(); ++frame) {
        const int32_t page = layout_.GetFramePage(frame);
        if (frames_.GetFrameKind(frame) != CDocFrame::kMergeField || page < 0) continue;
        fields.push_back(frame);
        pages.insert(page);
    }
    // Every box of the fields goes before any is made again, so that a chain is made whole.
    for (const int32_t frame : fields) {
        RedrawFrame(frame);
        static_cast<void>(layout_.RemoveFrame(frame));  // the field was found on a page: it had a box
    }
    for (const int32_t frame : fields) {
        static_cast<void>(layout_.AddFrame(frame));  // 0: no box could be made, the field waits unplaced
    }
    for (const int32_t page : pages) static_cast<void>(layout_.RelayoutPage(page));
    for (const int32_t frame : fields) RedrawFrame(frame);
    // A field that found no place again leaves the selection.
    RefreshSelection();
    return static_cast<int32_t>(fields.size());
}

int32_t CFrameController::RelayoutMergeBoxes() {
    int32_t laidOut = 0;
    for (int32_t frame = 0; frame < frames_.GetSlotCount(); ++frame) {
        if (frames_.GetFrameKind(frame) != CDocFrame::kMergeField || frames_.GetFrameTextStoreId(frame) >= 0) continue;
        int32_t head = frame;
        frames_.GoToChainHead(head);
        // A chain is laid out once, from its head.
        if (head == frame) laidOut += RelayoutFrameText(frame);
    }
    return laidOut;
}

int CFrameController::RelayoutFrameText(int32_t frame) {
    const uint16_t kind = frames_.GetFrameKind(frame);
    if (kind != CDocFrame::kLayoutBox && kind != CDocFrame::kMergeField) return 0;
    int32_t head = frame;
    frames_.GoToChainHead(head);
    CALayoutObject* box = layout_.FindFrameObjectAnywhere(layout_.MakeFrameKey(head));
    if (box == nullptr) return 0;
    static_cast<void>(layout_.RelinkFrameChain(*box, 1));  // always 1
    InvalidateChain(head);
    return 1;
}

}  // namespace vlk
