// The frame unit's operation: begun at a point, followed, completed and applied to the frames;
// IFrameUnit's Reflect, Resize, Zoom, Start and the frame point's steps.

#include <algorithm>

#include "control/automation/edit/frame_duplication.h"
#include "control/automation/edit/frame_steps.h"
#include "control/automation/edit/frame_unit.h"
#include "control/core/shell/vireon_control.h"
#include "control/document/document_engine.h"
#include "control/document/document_model.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_public.h"
#include "control/frameobjects/frame_controller.h"
#include "control/frameobjects/frame_operation.h"
#include "platform/util/saturate.h"
#include "platform/win/input_state.h"

namespace vlk {

namespace {

// The host's answers to an operation error: 2 cancels, 3 and 5 let a tolerated error pass.
constexpr int32_t kAnswerCancel = 2;
constexpr int32_t kAnswerGoOn = 3;
constexpr int32_t kAnswerGoOnQuietly = 5;
// Counts as dealt with: a begin answers 1 although nothing runs, a tracking step is accepted, and
// an end applies nothing without being a refusal.
constexpr int32_t kHandledError = 0x01010001;
// Only the end step in Commit looks for this code; with answer 3 or 5 the operation is applied in
// spite of it.
constexpr int32_t kToleratedError = 0x01011400;
constexpr int32_t kModeMismatchError = 0x0101140A;
constexpr int32_t kNothingAppliedMacro = 22;
constexpr int32_t kMoveMacro = 703;
constexpr int32_t kResizeMacro = 706;
constexpr int32_t kProportionalResizeMacro = 712;
// Control function modes where applying an operation ends the step at once.
constexpr int32_t kNormalFunctionMode = 1;
constexpr int32_t kEleventhFunctionMode = 11;
// The two flags are bits of one key word: Shift and Control together give 12.
constexpr uint32_t kShiftKeyFlag = 4;
constexpr uint32_t kControlKeyFlag = 8;
constexpr int32_t kEmbeddedObjectKind = 1;

// The operation number (4-11) of a handle's bit value.
int32_t OperationNumberOf(int32_t handleBit) {
    switch (handleBit) {
        case 1: return 4;
        case 2: return 5;
        case 4: return 6;
        case 8: return 7;
        case 16: return 8;
        case 32: return 9;
        case 64: return 10;
        // Takes 128, the bottom right corner, and also any value that is not one of the handle
        // bits.
        default: return 11;
    }
}

// GetKeyState sets the high bit while the key is down, which makes its signed result negative.
bool KeyHeld(int32_t virtualKey) { return plat::win::GetKeyState(virtualKey) < 0; }

}  // namespace

// Null while the control has no document model, so each caller tests the result before using it.
CFrameController* CFrameUnit::FrameController() const {
    CDocumentModel* model = GetDocumentModel(Control());
    return model != nullptr ? model->GetFrameController() : nullptr;
}

bool CFrameUnit::RemakeOperation(int32_t kind) {
    // The old operation goes before the new one is tried, so after a false answer operation_ is
    // null and not the previous operation.
    ReleaseOperation();
    CFrameController* controller = FrameController();
    if (controller == nullptr) return false;
    operation_ = MakeFrameOperation(*controller, kind);
    return operation_ != nullptr;
}

void CFrameUnit::ReleaseOperation() {
    // The frames may stand elsewhere now, or back where they were: their marks follow.
    if (operation_ != nullptr && operation_->HasBegun()) selectionMarks_.ShowFrames(marks_, current_);
    // Reset comes last, since the test above still has to ask the old operation whether it had
    // begun.
    operation_.reset();
}

// An answer of 1 does not prove that the operation runs: the handled error and the host's answer 2
// give 1 too, without setting running_. Callers that need a running operation test running_ as
// well.
int32_t CFrameUnit::RunBeginStep(uint32_t keyFlags) {
    const int32_t error = operation_->Begin({start_.X, start_.Y, page_}, keyFlags);
    if (error == 0) {
        running_ = 1;
        return 1;
    }
    if (error == kHandledError) return 1;
    return ReportError(error, 1) == kAnswerCancel ? 1 : 0;
}

int32_t CFrameUnit::BeginAt(const CALayoutPoint& point, int32_t page, uint32_t keyFlags) {
    // The points and the page are stored before the sub-mode is looked at, so they change even
    // when nothing begins. The operation's first step reads them from here.
    start_ = point;
    currentPoint_ = point;
    page_ = page;
    int32_t stage = stage_;
    if (subMode_ == kSelection) {
        // A resize by keys from the active handle; no key held begins nothing.
        if (keyFlags == 0) return 0;
        stage = kResize;
    } else if (subMode_ != kOperation) {
        // Point selection has no operation to begin; storing the point was the whole step, so it
        // answers 1 with running_ unchanged.
        return subMode_ == kPointSelection ? 1 : 0;
    }
    return BeginStage(stage, keyFlags);
}

int32_t CFrameUnit::BeginHandleDragAt(const CALayoutPoint& point, int32_t page, int32_t frame, int32_t handle,
                                      uint32_t keyFlags) {
    // One of the eight handle bits, 0x1 to 0x80.
    const bool oneHandle = handle > 0 && handle <= 0x80 && (handle & (handle - 1)) == 0;
    // As the cursor shows, the handles resize only the one frame marked.
    if (subMode_ != kSelection || stage_ > kIdle || running_ != 0 || marks_.size() != 1 || !IsMarked(frame) ||
        !oneHandle) {
        return 0;
    }
    // Frame and handle must be set before BeginStage, which takes the operation's handle from
    // activeHandle_ and asks for the kind of current_.
    current_ = frame;
    activeHandle_ = handle;
    start_ = point;
    currentPoint_ = point;
    page_ = page;
    return BeginStage(kResize, keyFlags);
}

// Makes the operation that fits the stage, sets it up, runs its first step at start_ and, once it
// runs, locks the host for a resize or zoom and records the macro step. The stage is passed in
// because in the selection sub-mode stage_ is still idle while a resize is being begun.
int32_t CFrameUnit::BeginStage(int32_t stage, uint32_t keyFlags) {
    // Steps count as not given by the pointer until RecordPointerPosition says otherwise.
    if (CFrameController* controller = FrameController()) controller->SetPositionRecorded(false);
    switch (stage) {
        case kMove:
            if (!RemakeOperation(CFrameOperation::kMove)) return 0;
            break;
        case kDuplicateOne:
        case kDuplicateSeveral:
            // Frames the rules do not let be duplicated (frames in a line) begin nothing: the
            // host hears why. The copies are made at the end, where its End found room for them.
            if (const int32_t refused = CheckDuplicateRules(root_); refused != 0) {
                static_cast<void>(ReportError(refused, 1));
                return 0;
            }
            // Made only after the rules have agreed, so a refused duplicate leaves the operation
            // held until now in place.
            if (!RemakeOperation(CFrameOperation::kDuplicate)) return 0;
            operation_->SetCopyCount(stage == kDuplicateSeveral ? DuplicateCount() : 1);
            break;
        case kResize:
        case kZoom:
            if (!RemakeOperation(CFrameOperation::kResize)) return 0;
            // The operation numbers its handles differently from the automation face: the bottom
            // left handle, bit 64, is 10 here but corner 3 for a script.
            operation_->SetHandle(OperationNumberOf(activeHandle_));
            operation_->SetDrag(1);
            // An embedded object keeps its proportions by its corners, by its edges in the
            // operation sub-mode, and by any handle with Shift.
            if (const CFrameController* controller = FrameController(); controller != nullptr &&
                (controller->KeepsProportionsForHandle(operation_->GetHandle(), subMode_ == kOperation) ||
                 (subMode_ == kSelection && (keyFlags & kShiftKeyFlag) != 0 &&
                  controller->GetSelectionKind(current_) == kEmbeddedObjectKind))) {
                operation_->SetProportional(1);
            }
            break;
        default:
            RecordMacro();
            // Answers 1 without making an operation, so callers must look at operation_ or
            // running_ before relying on one.
            return 1;
    }
    // A duplicate guides as a move in the operation sub-mode does.
    operation_->OnStart(subMode_ == kOperation || stage == kDuplicateOne || stage == kDuplicateSeveral);
    const int32_t begun = RunBeginStep(keyFlags);
    // An operation that did not start stays in operation_ with running_ at 0. Commit sees that and
    // tries to begin once more.
    if (running_ == 0) return begun;
    // Has to come before RecordMacro, which chooses the macro command by stage_ and would record
    // nothing for the idle stage.
    if (subMode_ == kSelection) static_cast<void>(SetStage(kResize));
    // Only a resize or a zoom locks the host; moves and duplicates run without the lock.
    if (stage != kMove && stage != kDuplicateOne && stage != kDuplicateSeveral) Lock(true);
    RecordMacro();
    return 1;
}

int32_t CFrameUnit::BeginDragAt(const CALayoutPoint& point, int32_t page) {
    CFrameController* controller = FrameController();
    // A drag needs marked frames and an idle unit; a stage of 2 or more or a running operation
    // turns the press away before anything has changed.
    if (controller == nullptr || subMode_ != kSelection || stage_ > kIdle || running_ != 0 || marks_.empty()) return 0;
    // Frames that cannot be moved together (or copied) are not dragged: the host hears why.
    const int32_t refused = controller->GetFrameSelection().IsExecutable(CFrameSelection::kCopyCommand);
    if (refused != 0) {
        static_cast<void>(ReportError(refused, 2));
        return 0;
    }
    // Comes before the begin step, which reads the start point and page from the unit.
    SetPoints(point, point, page);
    controller->SetPositionRecorded(false);
    if (!RemakeOperation(CFrameOperation::kMove)) return 0;
    static_cast<void>(SetStage(kMove));
    operation_->OnStart(false);
    // The answer is ignored because it can be 1 with nothing running; running_ decides below.
    static_cast<void>(RunBeginStep(0));
    if (running_ != 0) {
        RecordMacro();
        return 1;
    }
    // The stage was already set to move, so a begin that failed is undone here; otherwise the unit
    // would go on counting as editing and refuse the next drag.
    static_cast<void>(FinishOperation());
    return 0;
}

// Passes the point to the running operation and lets the marks follow the frames' tracked places.
// The handled error counts as accepted; any other error is shown to the host.
int32_t CFrameUnit::TrackTo(const CALayoutPoint& point, uint32_t keyFlags) {
    if (operation_ == nullptr || running_ == 0) return 0;
    const int32_t error = operation_->Track({point.X, point.Y, page_}, keyFlags);
    if (error != 0 && error != kHandledError) {
        static_cast<void>(ReportError(error, 2));
        return 0;
    }
    // Moves only after the operation took the point, so a refused point does not become the one
    // where Commit ends the operation.
    currentPoint_ = point;
    selectionMarks_.FollowOperation(operation_->Items());
    return 1;
}

int32_t CFrameUnit::TrackPointerTo(const CALayoutPoint& point, uint32_t keyFlags) {
    RecordPointerPosition();
    return TrackTo(point, keyFlags);
}

void CFrameUnit::RecordPointerPosition() {
    if (CFrameController* controller = FrameController()) controller->SetPositionRecorded(true);
}

void CFrameUnit::DrawFeedback(int32_t keyFlags) {
    // A frame being made is followed by tracker_ and has no operation_, so it must be tested
    // before the check below, which would return early.
    if (IsOperationActive()) {
        // The frame being made follows the caret's point.
        const CEditCaret& caret = root_.GetCaret();
        static_cast<void>(TrackCreation(caret.GetPoint(), caret.GetPosition().Page));
        return;
    }
    if (operation_ == nullptr || running_ == 0) return;
    static_cast<void>(TrackTo(root_.GetCaret().GetPoint(), static_cast<uint32_t>(keyFlags)));
}

int32_t CFrameUnit::ReportError(int32_t code, int32_t buttonSet) {
    return Control().FireInquireInstruction(static_cast<uint32_t>(code), buttonSet);
}

void CFrameUnit::RecordMacro() {
    CVireonControl& control = Control();
    if (!control.IsMacroRecording()) return;
    // The corner goes out as its automation number: with the bottom left handle active a plain
    // resize records 706 with 3, a proportional or symmetric one 712 with 3.
    const int32_t corner = ActiveCorner().value_or(0);
    const bool proportional =
        operation_ != nullptr && (operation_->GetProportional() != 0 || operation_->GetSymmetric() != 0);
    switch (stage_) {
        case kMove: static_cast<void>(control.RecordMacroCall(kMoveMacro)); break;
        case kResize:
            static_cast<void>(control.RecordMacroCall1(proportional ? kProportionalResizeMacro : kResizeMacro, corner));
            break;
        case kZoom: static_cast<void>(control.RecordMacroCall1(kProportionalResizeMacro, corner)); break;
        default: break;  // a duplicate records nothing of its own
    }
}

// Ends the operation in three steps: the end step decides whether there is something to apply, the
// change is applied as a move, resize or copy, and the unit is put back for its sub-mode. Finding
// no change is a success and answers 1; only a refusal answers 0.
int32_t CFrameUnit::Commit(bool shift, bool control, bool skipEndStep) {
    // An operation that could not begin, or whose end the host was told was refused, is
    // refused.
    bool refused = false;
    if (operation_ == nullptr || running_ == 0) {
        const CEditCaret& caret = root_.GetCaret();
        // Begun without key flags, so in the selection sub-mode BeginAt answers 0 and the commit
        // counts as refused.
        refused = BeginAt(caret.GetPoint(), caret.GetPosition().Page, 0) == 0;
    }
    bool goOn = false;
    if (operation_ != nullptr) {
        const uint32_t keyFlags = (shift ? kShiftKeyFlag : 0u) | (control ? kControlKeyFlag : 0u);
        // Skipped after ResizeTo, which has already given the frames their size, and for Reflect
        // with mode 0, which takes the operation as it stands.
        const int32_t error = skipEndStep ? 0 : operation_->End({currentPoint_.X, currentPoint_.Y, page_}, keyFlags);
        // An operation never begun has nothing to apply and nothing to tell.
        if (error != 0 && error != kHandledError) {
            const int32_t answer = ReportError(error, subMode_ == kPointSelection || subMode_ == kOperation ? 1 : 2);
            // Any other error code ends the operation as refused, whatever the host answers.
            goOn = error == kToleratedError && (answer == kAnswerGoOn || answer == kAnswerGoOnQuietly);
            refused = !goOn;
        } else if (error == 0) {
            // An end without error may still have changed nothing, for example a move back to its
            // start; goOn is then false, command 22 is recorded and the answer is 1.
            goOn = operation_->HasChange();
        }
    }
    if (!goOn) {
        static_cast<void>(Control().RecordMacroCall(kNothingAppliedMacro));
        static_cast<void>(FinishOperation());
        return refused ? 0 : 1;
    }
    // A duplicate, and a move ended with Control held, copy the frames instead of moving them.
    // A layout box's copy leaves its text behind only when a duplicate was asked to.
    const bool duplicating = stage_ == kDuplicateOne || stage_ == kDuplicateSeveral;
    const bool copying = duplicating || (stage_ == kMove && control);
    const int32_t copyCount = stage_ == kDuplicateSeveral ? DuplicateCount() : 1;
    const bool withBoxText = !duplicating || DuplicatesBoxText();
    // Taken before the frames are changed and before the stage is reset, because it reads both
    // stage_ and the operation's items.
    const CFrameTrackingEnd tracked = TrackingEnd(copying);
    // Everything that depends on the stage must be worked out above this line; from here on stage_
    // no longer tells a duplicate from a move.
    if (subMode_ == kOperation) static_cast<void>(SetStage(kIdle));
    bool applied = true;
    bool changed = false;
    if (copying) {
        applied = CopyFrames(copyCount, withBoxText);
        changed = applied;
    } else {
        // Apply reports whether frames changed. When it changed none, the tracking is not
        // recorded, but applied stays true and the commit still succeeds.
        changed = operation_->Apply() == 1;
    }
    if (CFrameController* controller = FrameController(); changed && controller != nullptr) {
        controller->RecordTracking(tracked);
    }
    const int32_t functionMode = Control().GetFunctionMode();
    // In these two function modes the release, stage and lock steps below are not run.
    if (functionMode == kNormalFunctionMode || functionMode == kEleventhFunctionMode) return applied ? 1 : 0;
    // Released while the marks still exist, so that they are redrawn at the frames' new places; in
    // point selection Leave removes them right after.
    ReleaseOperation();
    switch (subMode_) {
        case kSelection: static_cast<void>(SetStage(kIdle)); break;
        case kPointSelection: static_cast<void>(Leave()); break;
        case kOperation: Lock(false); break;
        default: running_ = 0; return 0;
    }
    running_ = 0;
    return applied ? 1 : 0;
}

CFrameTrackingEnd CFrameUnit::TrackingEnd(bool copying) const {
    CFrameTrackingEnd end;
    end.copy = copying;
    end.page = page_;
    end.point = currentPoint_;
    end.anchor = ActiveCorner().value_or(0);
    end.frame = current_;
    const std::vector<CFrameOperation::Item>& items = operation_->Items();
    if (stage_ == kResize || stage_ == kZoom) {
        end.mode = CFrameController::kTrackResize;
        // A zoom keeps proportions whatever the operation's own setting says; a resize goes by
        // that setting.
        end.keepProportions = stage_ == kZoom || operation_->GetProportional() != 0;
        const auto item = std::find_if(items.begin(), items.end(), [this](const CFrameOperation::Item& it) {
            return it.Frame == current_;
        });
        // If the current frame is not among the operation's items, the rectangle keeps its initial
        // value.
        if (item != items.end()) end.rect = item->To;
        return end;
    }
    end.mode = stage_ == kDuplicateSeveral ? CFrameController::kTrackRepeatCopy : CFrameController::kTrackMove;
    for (size_t i = 0; i < items.size(); ++i) {
        const CALayoutRect& to = items[i].To;
        // The first frame's rectangle starts the union, so the initial value of end.rect does not
        // take part. Left 0 to right 100 joined with left 80 to right 200 gives 0 to 200.
        end.rect = i == 0 ? to
                          : CALayoutRect{std::min(end.rect.Left, to.Left), std::min(end.rect.Top, to.Top),
                                         std::max(end.rect.Right, to.Right), std::max(end.rect.Bottom, to.Bottom)};
    }
    return end;
}

int32_t CFrameUnit::DuplicateCount() const {
    const CFrameController* controller = FrameController();
    // Without a frame controller there is no setup to ask, and a single copy is assumed.
    return controller != nullptr ? controller->GetFrameSetup().GetDuplicateCount() : 1;
}

bool CFrameUnit::DuplicatesBoxText() const {
    const CFrameController* controller = FrameController();
    // Without a frame controller the text is copied along.
    return controller == nullptr || controller->GetFrameSetup().GetLayoutBoxDocumentFlag();
}

bool CFrameUnit::CopyFrames(int32_t count, bool withBoxText) {
    const std::vector<CFrameOperation::Item>& items = operation_->Items();
    // With no frames to copy the answer is false, and the host is shown nothing.
    if (items.empty()) return false;
    const CALayoutPoint step = operation_->CopyStep();
    // A count of 0 or less still makes one copy. With a count of 3 and a step of 300 to the right,
    // the copies stand 300, 600 and 900 away from the frames.
    const CFrameCopySteps steps{std::max(count, 1), step.X, step.Y, withBoxText};
    const int32_t refused = DuplicateSelectedFrames(root_, steps);
    if (refused == 0) return true;
    static_cast<void>(ReportError(refused, 1));
    return false;
}

bool CFrameUnit::Reflect(int32_t mode) {
    if (FrameController() == nullptr) return false;
    const bool shiftOnly = KeyHeld(plat::win::VK_SHIFT) && !KeyHeld(plat::win::VK_CONTROL) && !KeyHeld(plat::win::VK_MENU);
    const bool controlOnly = KeyHeld(plat::win::VK_CONTROL) && !KeyHeld(plat::win::VK_SHIFT) && !KeyHeld(plat::win::VK_MENU);
    // Control makes Commit copy the frames of a move, which is how mode 2 at the move stage leaves
    // the originals in place.
    bool control = mode == 2;
    if (subMode_ == kOperation && (stage_ == kDuplicateOne || (stage_ == kZoom && controlOnly))) control = true;
    if (mode != 0) {
        // In sub-mode 4 mode 3 at the zoom stage is refused, while mode 5 passes at any stage. A
        // negative mode fits nothing and is refused too.
        const bool fits = subMode_ == kOperation &&
                          (mode >= 5 || (mode == 1 && stage_ == kMove) ||
                           (mode == 2 && (stage_ == kMove || stage_ == kDuplicateOne || stage_ == kDuplicateSeveral)) ||
                           (mode == 3 && stage_ == kResize) || (mode == 4 && stage_ == kZoom));
        if (!fits) {
            Control().SetLastError(kModeMismatchError);
            return false;
        }
    }
    // The answer is kept in a local, since after the next call no member may be touched.
    const int32_t committed = Commit(shiftOnly, control, mode == 0);
    CompleteFrameStep(root_);  // may delete this unit
    return committed == 1;
}

bool CFrameUnit::Duplicate() {
    if (FrameController() == nullptr) return false;
    // Control turns a running move into a copy. At the resize and zoom stages it only reaches the
    // end step as a key flag, and the frames are resized, not copied.
    const int32_t committed = Commit(false, true, false);
    CompleteFrameStep(root_);  // may delete this unit
    return committed == 1;
}

bool CFrameUnit::Resize(double width, double height, bool symmetric) {
    // The lengths × 100 are layout units.
    return ResizeToUnits(plat::TruncateToInt32(width * 100.0), plat::TruncateToInt32(height * 100.0), symmetric);
}

bool CFrameUnit::Zoom(int32_t zoomX, int32_t zoomY, bool symmetric) {
    CFrameController* controller = FrameController();
    int32_t width = 0;
    int32_t height = 0;
    // The controller fills in the size in layout units, so it goes on without the factor 100 that
    // Resize applies. Without a current frame the answer is false and LastError is left alone.
    if (controller == nullptr || current_ < 0 || controller->ZoomToSize(current_, zoomX, zoomY, width, height) == 0) {
        return false;
    }
    return ResizeToUnits(width, height, symmetric);
}

bool CFrameUnit::ResizeToUnits(int32_t width, int32_t height, bool symmetric) {
    if (FrameController() == nullptr) return false;
    if (operation_ == nullptr || running_ == 0) {
        const CEditCaret& caret = root_.GetCaret();
        // The answer is not needed, as the next test asks for the operation itself. In the
        // selection sub-mode this call begins nothing, so without an operation the resize is
        // refused there.
        static_cast<void>(BeginAt(caret.GetPoint(), caret.GetPosition().Page, 0));
    }
    if (operation_ == nullptr) return false;
    const int32_t error = operation_->ResizeTo(width, height, symmetric);
    if (error != 0) {
        Control().SetLastError(error);
        return false;
    }
    // The end step is skipped because ResizeTo has already set the size.
    const int32_t committed = Commit(symmetric, false, true);
    CompleteFrameStep(root_);  // may delete this unit
    return committed == 1;
}

bool CFrameUnit::StartAtCaret() {
    CEditCaret& caret = root_.GetCaret();
    CFrameController* controller = FrameController();
    if (controller != nullptr && (stage_ == kMove || stage_ == kDuplicateOne || stage_ == kDuplicateSeveral)) {
        CALayoutRect bounds;
        if (controller->GetSelectionBounds(bounds) != 0) {
            // The caret is moved to the selection's top left so that the operation starts from the
            // frames and not from wherever the caret stood. This happens even when an operation
            // already runs and the answer below is false.
            static_cast<void>(caret.PlaceAtPoint(bounds.Left, bounds.Top, 1, 0));
        }
    }
    if (operation_ != nullptr && running_ != 0) return false;
    // BeginAt alone is not enough: in point selection, for example, it answers 1 without an
    // operation.
    return BeginAt(caret.GetPoint(), caret.GetPosition().Page, 0) == 1 && running_ != 0;
}

void CFrameUnit::StepPoint(int32_t direction, int32_t count) {
    // Counts of 0 or less and of 4 or more leave both the point and the operation alone; 2 and 3
    // take the same step.
    if (count < 1 || count > 3) return;
    if (StepFramePoint(root_, *this, direction, count == 1) == 0) return;
    // Tracked without key flags to the point the unit now holds, so a running move or resize keeps
    // up with steps from a script.
    if (operation_ != nullptr && running_ != 0) static_cast<void>(TrackTo(currentPoint_, 0));
}

}  // namespace vlk
