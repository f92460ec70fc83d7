// Frames pasted from a transfer storage placed at the caret (see frame_controller.h): the frames
// came in with their anchors at the caret; their paste hints say where they stood against each
// other, and that arrangement is put down at the caret's point.

#include "control/core/shell/edit_root_link.h"
#include "control/core/shell/vireon_control.h"
#include "control/frameobjects/frame_controller.h"
#include "control/frameobjects/frame_tracker.h"
#include "control/frames/doc_frame_table.h"
#include "control/frames/frame_paste_hints.h"
#include "control/frames/index_map.h"
#include "control/layout/pages/layout_manager.h"

namespace vlk {

namespace {

CALayoutRect LayoutRectOf(const FrameRect& rect) { return {rect.left, rect.top, rect.right, rect.bottom}; }

}  // namespace

int CFrameController::InsertFramesFromStorage(plat::IStorage* storage, std::span<const int32_t> sources,
                                              const CIndexMap& pasted) {
    if (sources.empty()) return 1;
    CFramePasteHints hints;
    if (storage == nullptr || hints.Load(storage) == 0) return 0;
    // Every frame must be the document's and have its hint before any of them moves.
    for (const int32_t source : sources) {
        if (hints.FindByFrameIndex(source) == nullptr || frames_.GetFrame(pasted.Lookup(source)) == nullptr) return 0;
    }
    // Without a laid-out caret (the draft view) the frames stay where their anchors put them.
    // The anchors stand at the caret, so the first frame's anchor box is the caret's.
    const IEditRootLink* root = control_.GetEditRoot();
    IEditRootLink::CaretBox caret;
    CFrameAnchorBox area;
    if (root == nullptr || !root->GetCaretBox(caret) || GetFrameAnchorBox(pasted.Lookup(sources.front()), area) == 0) {
        return 1;
    }
    if (IsFrameTypePasteable(hints.GetFirstType(), caret.boxKind) == 0) return 0;
    // In vertical writing the frames hang from the caret to the left, as the lines run.
    hints.MoveTo({caret.x, caret.y}, area.Vertical);
    for (const int32_t source : sources) {
        const int32_t frame = pasted.Lookup(source);
        // A frame in a line stands where its anchor is.
        if (frames_.GetFrameType(frame) == CFrameTracker::kCharacterAnchor) continue;
        CALayoutRect placed;
        if (layout_.GetFrameRect(frame, placed) == 0) continue;  // not laid out: it waits at its anchor
        const CALayoutRect target = KeepRectInside(LayoutRectOf(hints.FindByFrameIndex(source)->rect), area.Limit);
        if (!(placed == target)) PlaceFrameAtRect(frame, placed, target);
        RedrawFrame(frame);
    }
    static_cast<void>(Refresh(0));  // 1 whatever the views do
    return 1;
}

}  // namespace vlk
