// A merge field turned into a layout box in place (see frame_controller.h).

#include "control/core/shell/undo_journal.h"
#include "control/core/shell/vireon_control.h"
#include "control/frameobjects/frame_controller.h"
#include "control/frames/doc_frame_table.h"
#include "control/layout/pages/layout_manager.h"

namespace vlk {

int CFrameController::ConvertMergeFieldToBox(int32_t frame) {
    if (frames_.GetFrameOfKind(frame, CDocFrame::kMergeField) == nullptr || frames_.IsFrameChained(frame) != 0) return 0;
    const int32_t page = layout_.GetFramePage(frame);
    if (page < 0) return 0;
    RedrawFrame(frame);
    // The field's box is a merge field's; the box's own is made for it where the page is laid
    // out again.
    static_cast<void>(TakeFrameOffLayout(frame));
    const int32_t converted = frames_.ConvertMergeFieldToLayoutBox(frame);
    static_cast<void>(layout_.AddFrame(frame));  // 0: no box could be made, the text waits unplaced
    static_cast<void>(layout_.RelayoutPage(page));
    RedrawFrame(frame);
    // The conversion records no undo step: the steps recorded for the merge field would replay
    // onto the layout box, so they are dropped with it.
    if (converted != 0) {
        if (CUndoJournal* journal = control_.GetUndoJournal()) journal->Clear();
    }
    return converted != 0 ? 1 : 0;
}

}  // namespace vlk
