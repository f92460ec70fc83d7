// The deletion of one frame whose anchor leaves the text (see frame_controller.h).

#include "control/frameobjects/frame_controller.h"
#include "control/frames/doc_frame_table.h"
#include "control/layout/pages/layout_manager.h"

namespace vlk {

bool CFrameController::CanDeleteFrame(int32_t frame) const { return frames_.GetFrame(frame) != nullptr; }

int CFrameController::DeleteFrame(int32_t frame) {
    const CDocFrame* found = frames_.GetFrame(frame);
    if (found == nullptr) return 0;
    const int32_t index = found->GetIndex();
    // A member of the chain that stays, from which the chain is laid out again.
    const int32_t chainMember = found->GetPrevLink() != -1 ? found->GetPrevLink() : found->GetNextLink();
    RedrawFrame(index);
    static_cast<void>(TakeFrameOffLayout(index));  // 0 for a frame that had no box
    // 1 also when the journal could not keep the record: the frame is gone either way.
    static_cast<void>(frames_.DeleteFrame(index));
    if (chainMember != -1 && frames_.GetFrame(chainMember) != nullptr) {
        int32_t head = chainMember;
        frames_.GoToChainHead(head);
        static_cast<void>(layout_.AddFrame(head));  // 0 when a box cannot be made: the text stays unplaced
    }
    return 1;
}

}  // namespace vlk
