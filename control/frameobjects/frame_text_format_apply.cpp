// A new text format for a layout box or merge field (see frame_controller.h).

#include "control/core/shell/undo_journal.h"
#include "control/core/shell/undo_journal_codes.h"
#include "control/core/shell/vireon_control.h"
#include "control/frameobjects/frame_controller.h"
#include "control/frameobjects/frame_style_metrics.h"
#include "control/frames/doc_frame.h"
#include "control/frames/doc_frame_table.h"
#include "control/layout/pages/layout_manager.h"
#include "control/styles/frame_text_format.h"

namespace vlk {

// Replaces the text format record of one layout box or merge field and lays the frame out again.
// Without an undo journal or a box record it returns false before changing anything; past that
// point an undo step is stored even when the format is then refused. The check measures the new
// format against the frame's present size and applies to layout boxes only, so a merge field
// passes it unmeasured.
bool CFrameController::ApplyTextFormat(int32_t frame, const CFrameTextFormat& format, bool check) {
    CUndoJournal* journal = control_.GetUndoJournal();
    CDocFrame* target = frames_.GetFrame(frame);
    CFrameTextFormat* record = target != nullptr ? target->GetBoxRecord() : nullptr;
    if (journal == nullptr || record == nullptr) return false;
    static_cast<void>(journal->StoreUndoStep());  // always 1
    bool applied = false;
    const FrameBoxSize size{frames_.GetWidth(frame), frames_.GetHeight(frame)};
    const bool refused =
        check && target->GetKind() == CDocFrame::kLayoutBox && (HasTextOverflow(frame) || !GridHoldsText(format, size));
    // The undo record has to be taken while the box still holds its old format; when it fails, the
    // record stays as it was.
    if (!refused && target->RecordUndo(undo_code::kFrameBoxLayoutChanged) != 0) {
        CopyFrameTextFormat(*record, format);
        static_cast<void>(layout_.AddFrame(frame));
        static_cast<void>(InvalidateFrame(frame));
        static_cast<void>(RecomposeSelection(false));
        applied = true;
    }
    // Refused or not, the caret's view of the document is read anew.
    if (caretSite_ != nullptr) caretSite_->SyncViewState();
    return applied;
}

}  // namespace vlk
