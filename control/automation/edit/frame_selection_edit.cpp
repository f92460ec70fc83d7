// The copy, cut and deletion of the selected frames (see frame_selection_edit.h).

#include "control/automation/edit/frame_selection_edit.h"

#include <vector>

#include "control/automation/edit/frame_selection_enumerator.h"
#include "control/automation/edit/frame_unit.h"
#include "control/automation/edit/mode_object.h"
#include "control/clipboard/transfer_copy.h"
#include "control/clipboard/transfer_error.h"
#include "control/clipboard/transfer_op.h"
#include "control/core/shell/vireon_control.h"
#include "control/editing/edit_public.h"
#include "control/frameobjects/frame_controller.h"
#include "control/frames/doc_frame.h"
#include "control/frames/doc_frame_table.h"

namespace vlk {

namespace {

// The button set of a message the host only acknowledges.
constexpr int32_t kOkButton = 1;
// Bounds the walk up the anchoring frames, which a damaged layout could close into a loop.
constexpr int32_t kMaxNesting = 64;

// Whether the frame stands inside another selected frame: anchored in its text, or in a frame
// that is.
bool IsInsideSelected(const CFrameController& controller, int32_t frame) {
    const CDocFrameTable& table = controller.GetFrameTable();
    const CFrameSelection& selection = controller.GetFrameSelection();
    const CDocFrame* current = table.GetFrame(frame);
    // Climbs from anchor to anchor. With frame 7 anchored in 5, 5 anchored in 3 and only 3
    // selected besides 7, the first step finds 5 unselected and the second finds 3, so 7 counts as
    // inside.
    for (int32_t depth = 0; current != nullptr && depth < kMaxNesting; ++depth) {
        const int32_t parent = current->GetPlacement().anchor;
        // A negative anchor means no frame above this one. The second test catches only loops that
        // lead back to the starting frame; a loop further up runs until the depth limit.
        if (parent < 0 || parent == frame) return false;
        if (selection.IsSelected(parent)) return true;
        current = table.GetFrame(parent);
    }
    // A missing parent or an exhausted depth limit counts as not inside, so the frame is still
    // taken on its own.
    return false;
}

// The frames are gone: the frame selection ends and the caret goes back into the text.
void EndFrameSelection(CEditPublic& root) {
    // The unit is found as the current mode object, so its operation has to finish before the mode
    // changes.
    if (CFrameUnit* unit = CurrentModeObject<CFrameUnit>(root)) static_cast<void>(unit->FinishOperation());
    ReturnToNormalMode(root);
}

}  // namespace

// Keeps a nested frame from being taken twice, once within its parent and once alone: with 3 and 7
// selected and 7 anchored in 3, the result holds just 3.
std::vector<int32_t> OutermostSelectedFrames(const CFrameController& controller) {
    std::vector<int32_t> frames;
    for (const int32_t frame : controller.GetFrameSelection().Ids()) {
        if (!IsInsideSelected(controller, frame)) frames.push_back(frame);
    }
    return frames;
}

// Cut shares the copy rule, because every request other than a deletion takes that branch. A
// missing controller answers kFailed, the same code as a transfer that went wrong.
int32_t CFrameSelectionEdit::Check(int32_t request) const {
    const CFrameController* controller = FrameControllerOf(root_);
    if (controller == nullptr) return kFailed;
    const CFrameSelection& selection = controller->GetFrameSelection();
    if (request != CTransferOp::kRequestDelete) return selection.CheckCopyRule();
    return selection.IsExecutable(CFrameSelection::kDeleteCommand);
}

int32_t CFrameSelectionEdit::Run(int32_t request) {
    if (const int32_t refused = Check(request); refused != 0) return refused;
    return TransferSelection(request) ? 0 : kFailed;
}

// Does not ask the rules itself: Run does so beforehand, while DeleteSelection comes here
// directly. An empty selection is turned away, so no empty transfer is started.
bool CFrameSelectionEdit::TransferSelection(int32_t request) {
    CFrameController* controller = FrameControllerOf(root_);
    if (controller == nullptr || controller->GetFrameSelection().GetCount() == 0) return false;
    // The frames are gathered into a list of their own first, so the transfer does not walk a
    // selection that shrinks as frames go.
    if (!Transfer(OutermostSelectedFrames(*controller), request)) return false;
    if (request != CTransferOp::kRequestCopy) EndFrameSelection(root_);
    return true;
}

bool CFrameSelectionEdit::DeleteSelection() { return TransferSelection(CTransferOp::kRequestDelete); }

// Copy and cut share the clipboard path. A deletion runs a transfer operation directly, with a
// null pointer as its last argument.
bool CFrameSelectionEdit::Transfer(std::span<const int32_t> frames, int32_t request) {
    if (request != CTransferOp::kRequestDelete) return TransferFramesToClipboard(root_, frames, request) == transfer_code::kOk;
    CTransferOp operation(&root_);
    return operation.TransferFrames(frames, CTransferOp::kRequestDelete, nullptr) == transfer_code::kOk;
}

bool CFrameSelectionEdit::TransferOne(int32_t frame, int32_t request) {
    CFrameController* controller = FrameControllerOf(root_);
    if (controller == nullptr || controller->GetFrameTable().GetFrame(frame) == nullptr) return false;
    // Read before the transfer, because a frame that has been cut or deleted can no longer be
    // asked for in the selection.
    const bool wasSelected = controller->GetFrameSelection().IsSelected(frame);
    const int32_t frames[] = {frame};
    if (!Transfer(frames, request)) return false;
    // With only frame 4 selected, deleting it leaves a count of 0 and ends the frame selection;
    // with 4 and 9 selected, 9 remains and the mode stays. Deleting an unselected frame does not
    // end the mode, even when nothing is selected.
    if (wasSelected && request != CTransferOp::kRequestCopy && controller->GetFrameSelection().GetCount() == 0) {
        EndFrameSelection(root_);
    }
    return true;
}

bool CFrameSelectionEdit::DeleteFrame(int32_t frame) { return TransferOne(frame, CTransferOp::kRequestDelete); }

bool CFrameSelectionEdit::CutFrame(int32_t frame) { return TransferOne(frame, CTransferOp::kRequestCut); }

bool CFrameSelectionEdit::CopyFrame(int32_t frame) { return TransferOne(frame, CTransferOp::kRequestCopy); }

// Only kFailed is looked into further; a refusal by the rules goes back unchanged.
int32_t CFrameSelectionEdit::Copy() {
    const int32_t result = Run(CTransferOp::kRequestCopy);
    if (result != kFailed) return result;
    const CFrameController* controller = FrameControllerOf(root_);
    // Asked only after a failure, and of the whole table, so an object in a frame outside the
    // selection also leads to kObjectBlocksCopy.
    const bool blocked = controller != nullptr && controller->GetFrameTable().AllObjectsCopyable() == 0;
    return blocked ? kObjectBlocksCopy : kFailed;
}

int32_t CFrameSelectionEdit::Cut() { return Run(CTransferOp::kRequestCut); }

int32_t CFrameSelectionEdit::Delete() { return Run(CTransferOp::kRequestDelete); }

// The command is matched before the control is looked at, so a foreign command gives nullopt even
// when the control is gone, and the caller can pass it on.
std::optional<int32_t> CFrameSelectionEdit::RunKeyCommand(uint32_t command) {
    int32_t request = CTransferOp::kRequestCopy;
    switch (command) {
        case kCopyKeyCommand: request = CTransferOp::kRequestCopy; break;
        case kCutKeyCommand: request = CTransferOp::kRequestCut; break;
        case kDeleteKeyCommand: request = CTransferOp::kRequestDelete; break;
        default: return std::nullopt;
    }
    // Without a live control there is nothing to show a message through, so the key ends quietly
    // as not done.
    if (!root_.IsControlLive()) return 0;
    CVireonControl& control = root_.GetControl();
    // The rules are asked here, ahead of Run, which asks them again, so that a refusal shows
    // kKeyRefused and a later failure shows kFailed.
    if (const int32_t refused = Check(request); refused != 0) {
        // Delete refuses only an empty selection, which has nothing to show.
        if (request != CTransferOp::kRequestDelete) static_cast<void>(control.ConfirmInstruction(kKeyRefused, kOkButton));
        return 0;
    }
    if (Run(request) == 0) return 1;
    static_cast<void>(control.ConfirmInstruction(kFailed, kOkButton));
    return 0;
}

}  // namespace vlk
