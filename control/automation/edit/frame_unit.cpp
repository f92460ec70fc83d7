// The frame unit: sub-mode and stage with the status flags they keep, the marked frames, the
// active handle and the host lock.

#include "control/automation/edit/frame_unit.h"

#include <algorithm>
#include <array>

#include "control/core/shell/control_events.h"
#include "control/core/shell/vireon_control.h"
#include "control/document/document_engine.h"
#include "control/document/document_model.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_public.h"
#include "control/frameobjects/frame_controller.h"
#include "control/frameobjects/frame_operation.h"

namespace vlk {

namespace {

// The caret's placement mode that places it again at a point.
constexpr int32_t kPlaceAgain = 2;
constexpr uint32_t kEscapeCommand = 32905;
constexpr uint32_t kShiftEscapeCommand = 33127;

// The handles with their number of the automation face and their neighbours (first: the
// neighbour anticlockwise, second: clockwise).
struct HandleInfo {
    // bit is the value kept in activeHandle_ and corner the number shown to automation. first and
    // second hold bits again, not corner numbers.
    int32_t bit;
    int32_t corner;
    int32_t first;
    int32_t second;
};
// The neighbours form one closed ring, and second undoes first. From 128 the first links run 4,
// 32, 2, 16, 1, 64, 8 and back to 128. A changed entry needs its counterpart changed too, or
// turning back and forth no longer returns to the same handle.
constexpr std::array<HandleInfo, 8> kHandles{{
    {1, 4, 64, 16},
    {2, 6, 16, 32},
    {4, 8, 32, 128},
    {8, 2, 128, 64},
    {16, 5, 1, 2},
    {32, 7, 2, 4},
    {64, 3, 8, 1},
    {128, 1, 4, 8},
}};
// The bottom right corner, as HandlePoint places it.
constexpr int32_t kFallbackHandle = 128;

// The pointer leads into the constant table and stays valid; null means that no handle has this
// bit.
const HandleInfo* FindHandle(int32_t bit) {
    const auto found = std::find_if(kHandles.begin(), kHandles.end(), [bit](const HandleInfo& h) { return h.bit == bit; });
    return found != kHandles.end() ? &*found : nullptr;
}

}  // namespace

// marks_ holds the marked frames in the order they were marked, and current_ is one of them or -1.
// A change of the marks has to be followed by MirrorMarks, which carries it to the display and the
// controller's selection. Stage and sub-mode change through their setters, because these keep the
// control's status flags in step.
CFrameUnit::CFrameUnit(CEditPublic& root) : root_(root), selectionMarks_(root.GetControl()) {}

CFrameUnit::~CFrameUnit() = default;

CVireonControl& CFrameUnit::Control() const { return root_.GetControl(); }

// Runs the unit down when its mode ends. endingCreation_ separates a creation that is being
// completed, whose make must survive, from one that is broken off.
void CFrameUnit::Finish() {
    if (subMode_ == kCreation && endingCreation_) {
        // EndCreation leaves the mode to finish the make: nothing is abandoned.
        static_cast<void>(Leave());
        Lock(false);
    } else {
        // Leaving the frame creation otherwise abandons the make under way.
        if (subMode_ == kCreation) {
            // The tracker goes before the controller ends the operation that was being tracked.
            tracker_.reset();
            if (CFrameController* controller = FrameController()) controller->EndOperation();
        }
        // CancelOperation decides by the sub-mode, so it has to run before the sub-mode is reset
        // below.
        static_cast<void>(CancelOperation());
        static_cast<void>(Leave());
    }
    // Both resets use the setters, so the operation and point-selection flags do not stay set on
    // the control after the unit is gone.
    static_cast<void>(SetStage(kNoStage));
    static_cast<void>(SetSubMode(kNoSubMode));
}

// The answer 0 means that the command was not handled here.
int32_t CFrameUnit::RunCommand(uint32_t command) {
    if (command == kEscapeCommand || command == kShiftEscapeCommand) return EndFrameEditMode();
    return 0;
}

// The operation sub-mode counts even while the stage is still below kMove.
bool CFrameUnit::IsEditing() const {
    return stage_ >= kMove || subMode_ == kPointSelection || subMode_ == kOperation;
}

int32_t CFrameUnit::EndFrameEditMode() {
    if (stage_ >= kMove) {
        static_cast<void>(FinishOperation());
        // FinishOperation does not touch the current point, so the caret can still be placed where
        // the operation left it.
        static_cast<void>(root_.GetCaret().PlaceAtPoint(currentPoint_.X, currentPoint_.Y, kPlaceAgain, 0));
    }
    if (subMode_ == kPointSelection) {
        // The event only reports the end; the sub-mode itself is not changed in this method.
        Control().FireEventValues(event_id::kSelectFramePoint, {0});
    } else if (subMode_ == kOperation) {
        Control().FireEventValues(event_id::kFrameRectStatusChanged, {0});
    }
    return 1;
}

int32_t CFrameUnit::Enter(int32_t subMode) {
    static_cast<void>(SetSubMode(subMode));
    if (subMode == kCreation) {
        running_ = 0;
        static_cast<void>(SetStage(kIdle));
        Control().FireGuidance(2);
    } else if (subMode == kOperation) {
        running_ = 0;
        Lock(true);
    } else if (subMode == kSelection && stage_ == kNoStage) {
        // Sets the stage only when there is none, so coming back to selection does not overwrite
        // an existing one.
        static_cast<void>(SetStage(kIdle));
    }
    return 1;
}

int32_t CFrameUnit::Leave() {
    marks_.clear();
    current_ = -1;
    running_ = 0;
    ReleaseOperation();
    // Comes last: with the marks already cleared, mirroring also takes the frames out of the
    // controller's selection.
    MirrorMarks();
    return 1;
}

// Brings the controller's selection into line with the marks. With 3 and 5 selected and 5 and 8
// marked, 3 is removed and then 5 and 8 are handed to Add. The marks are shown first, so they
// appear even without a controller.
void CFrameUnit::MirrorMarks() {
    selectionMarks_.ShowFrames(marks_, current_);
    CDocumentModel* model = GetDocumentModel(Control());
    CFrameController* controller = model != nullptr ? model->GetFrameController() : nullptr;
    if (controller == nullptr) return;
    CFrameSelection& selection = controller->GetFrameSelection();
    // A copy, because Remove changes the selection's own list during the loop.
    const std::vector<int32_t> selected = selection.Ids();
    for (const int32_t frame : selected) {
        if (!IsMarked(frame)) static_cast<void>(selection.Remove(frame));
    }
    // A mark the frame table does not hold (or a figure's) stays out of the selection.
    for (const int32_t frame : marks_) static_cast<void>(selection.Add(frame));
}

// Ends the operation but keeps the marks and the sub-mode; CompleteFrameStep relies on that.
int32_t CFrameUnit::FinishOperation() {
    static_cast<void>(SetStage(kIdle));
    running_ = 0;
    ReleaseOperation();
    Lock(false);
    return 1;
}

// In the operation sub-mode the answer is 1 only when an operation was actually running, though
// the host is unlocked either way. A creation answers 1, and other sub-modes answer 0 and are left
// alone.
int32_t CFrameUnit::CancelOperation() {
    if (subMode_ == kCreation) {
        static_cast<void>(Leave());
        Control().FireGuidance(2);
        Lock(false);
        if (Control().IsMacroRecording()) static_cast<void>(Control().RecordMacroCall1(macro_marker::kAbandoned, 0));
        return 1;
    }
    if (subMode_ == kOperation) {
        // Read before running_ is cleared on the next line.
        const bool cancelled = running_ != 0;
        running_ = 0;
        ReleaseOperation();
        Lock(false);
        return cancelled ? 1 : 0;
    }
    return 0;
}

// The flag is touched only when point selection is entered or left, so the old sub-mode has to be
// compared before it is overwritten.
int32_t CFrameUnit::SetSubMode(int32_t subMode) {
    if (subMode_ == kPointSelection && subMode != kPointSelection) Control().ClearStatusFlag(kPointSelectionFlag);
    if (subMode == kPointSelection && subMode_ != kPointSelection) Control().SetStatusFlag(kPointSelectionFlag);
    subMode_ = subMode;
    return 1;
}

// The comparison relies on the order of the stages: the operations, from kMove upwards, have to
// stay above the idle ones.
int32_t CFrameUnit::SetStage(int32_t stage) {
    if (stage >= kMove) {
        Control().SetStatusFlag(kOperationFlag);
    } else {
        Control().ClearStatusFlag(kOperationFlag);
    }
    stage_ = stage;
    return 1;
}

// The answer tells whether any mark is left. With 3 marked, toggling 5 gives 3 and 5 with 5
// current. Toggling 5 again leaves 3 and answers 1, and toggling 3 then empties the list and
// answers 0.
int32_t CFrameUnit::SelectFrame(int32_t frameId, bool toggle) {
    if (IsMarked(frameId)) {
        if (toggle) static_cast<void>(DeselectFrame(frameId));
        return marks_.empty() ? 0 : 1;
    }
    if (!toggle) marks_.clear();
    marks_.push_back(frameId);
    current_ = frameId;
    activeHandle_ = kFallbackHandle;
    static_cast<void>(SetStage(kIdle));
    running_ = 0;
    MirrorMarks();
    return 1;
}

int32_t CFrameUnit::DeselectFrame(int32_t frameId) {
    const auto found = std::find(marks_.begin(), marks_.end(), frameId);
    if (found == marks_.end()) return 0;
    marks_.erase(found);
    // The most recently marked of the remaining frames takes over as current.
    if (current_ == frameId) current_ = marks_.empty() ? -1 : marks_.back();
    MirrorMarks();
    return 1;
}

bool CFrameUnit::IsMarked(int32_t frameId) const {
    return std::find(marks_.begin(), marks_.end(), frameId) != marks_.end();
}

std::optional<int32_t> CFrameUnit::ActiveCorner() const {
    const HandleInfo* handle = FindHandle(activeHandle_);
    if (handle == nullptr) return std::nullopt;
    return handle->corner;
}

// An unknown number returns false and keeps the active handle. Corner 3, for example, selects bit
// 64.
bool CFrameUnit::SetActiveCorner(int32_t corner) {
    const auto found =
        std::find_if(kHandles.begin(), kHandles.end(), [corner](const HandleInfo& h) { return h.corner == corner; });
    if (found == kHandles.end()) return false;
    activeHandle_ = found->bit;
    return true;
}

// Turning is allowed while frames are only selected, or in a resize or zoom that has not started
// to run, so the handle cannot change under a running operation. When the answer is 0, out is not
// written.
int32_t CFrameUnit::RotateHandle(bool first, CALayoutPoint& out) {
    const bool selecting = subMode_ == kSelection && stage_ == kIdle;
    const bool operating = subMode_ == kOperation && (stage_ == kResize || stage_ == kZoom) && running_ == 0;
    if (!selecting && !operating) return 0;
    const HandleInfo* handle = FindHandle(activeHandle_);
    activeHandle_ = handle == nullptr ? kFallbackHandle : (first ? handle->first : handle->second);
    out = currentPoint_;
    return 1;
}

// The two points may lie either way round, so the edges are sorted first. The middles add half the
// distance to the lower edge: 100 and 401 give 100 + 150 = 250. One switch picks X and the other
// Y, so handle 2 lands in the middle of the top edge.
CALayoutPoint CFrameUnit::HandlePoint() const {
    const int32_t left = std::min(start_.X, currentPoint_.X);
    const int32_t right = std::max(start_.X, currentPoint_.X);
    const int32_t top = std::min(start_.Y, currentPoint_.Y);
    const int32_t bottom = std::max(start_.Y, currentPoint_.Y);
    const int32_t middleX = static_cast<int32_t>(left + (static_cast<int64_t>(right) - left) / 2);
    const int32_t middleY = static_cast<int32_t>(top + (static_cast<int64_t>(bottom) - top) / 2);
    CALayoutPoint point;
    switch (activeHandle_) {
        case 1: case 16: case 64: point.X = left; break;
        case 2: case 8: point.X = middleX; break;
        default: point.X = right; break;
    }
    switch (activeHandle_) {
        case 1: case 4: point.Y = middleY; break;
        case 2: case 16: case 32: point.Y = top; break;
        default: point.Y = bottom; break;
    }
    return point;
}

void CFrameUnit::SetPoints(const CALayoutPoint& start, const CALayoutPoint& current, int32_t page) {
    start_ = start;
    currentPoint_ = current;
    page_ = page;
}

void CFrameUnit::Lock(bool on) {
    CVireonControl& control = Control();
    // A host already locked, or not locked, is told nothing again.
    if (on == control.TestStatusFlag(kLockFlag)) return;
    // The event fires before the flag changes, so code that runs during it still sees the old lock
    // state.
    control.FireEventValues(event_id::kLock, {on ? 1 : 0, 0});
    if (on) {
        control.SetStatusFlag(kLockFlag);
    } else {
        control.ClearStatusFlag(kLockFlag);
    }
}

}  // namespace vlk
