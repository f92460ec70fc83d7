#pragma once
// The frame unit: the object of caret modes 3 (frame creation) and 5 (frame selection) through
// which the controller creates, selects, moves, resizes, zooms and duplicates frames. It keeps a
// sub-mode, an operation stage, the frames it marks (the current one among them), the active
// handle of the marks, the start and current points of an operation and the pending frame id of
// a Control press. The rectangle unit derives from it.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "control/automation/edit/frame_selection_marks.h"
#include "control/automation/edit/mode_object.h"
#include "control/layout/pages/layout_point.h"

namespace vlk {

class CEditCaret;
class CEditPublic;
class CFrameController;
class CFrameOperation;
class CFrameTracker;
struct CFrameTrackingEnd;
class CVireonControl;

class CFrameUnit : public CModeObject {
public:
    enum SubMode : int32_t { kNoSubMode = 0, kCreation = 1, kSelection = 2, kPointSelection = 3, kOperation = 4 };
    enum Stage : int32_t {
        kNoStage = 0,
        kIdle = 1,            // no operation running
        kMove = 2,
        kResize = 3,
        kZoom = 4,
        kDuplicateOne = 5,
        kDuplicateSeveral = 6,
    };
    // Handles as bit values: the edge middles left 1, top 2, right 4, bottom 8; the corners top
    // left 16, top right 32, bottom left 64, bottom right 128.
    static constexpr int32_t kInitialHandle = 64;
    static constexpr int32_t kLockFlag = 131;
    static constexpr int32_t kOperationFlag = 26;
    static constexpr int32_t kPointSelectionFlag = 23;

    // Sub-mode 0, stage 0, not running, active handle 64, no marks, no pending frame.
    explicit CFrameUnit(CEditPublic& root);
    ~CFrameUnit() override;
    CFrameUnit(const CFrameUnit&) = delete;
    CFrameUnit& operator=(const CFrameUnit&) = delete;

    // The caret's mode switch: Enter with the sub-mode it gives (1 creation, 2 selection).
    [[nodiscard]] bool Start(int32_t subMode) override { return Enter(subMode) == 1; }
    // Leaving the caret mode: the operation is cancelled and the marks go (Leave).
    void Finish() override;
    int32_t State() const override { return stage_; }
    // After the caret was placed (the pointer's moves): a running operation follows the caret's
    // point.
    void DrawFeedback(int32_t keyFlags) override;
    // 32905 and 33127 (Esc, Shift+Esc of the frame tables) end the frame editing
    // (EndFrameEditMode).
    [[nodiscard]] int32_t RunCommand(uint32_t command) override;

    // Sets the sub-mode: 1 begins a creation (xvlGuidance (2)), 4 clears the running flag and
    // locks the host. 1.
    [[nodiscard]] int32_t Enter(int32_t subMode);
    // Removes every mark and ends the operation. 1.
    int32_t Leave();
    // Ends the current operation: stage 1, not running, the host unlocked. 1.
    int32_t FinishOperation();
    // Cancels: in sub-mode 1 the marks go, xvlGuidance (2) fires, the host is unlocked and,
    // while recording, function 0x80000001 with a zero argument is recorded; in sub-mode 4 the
    // operation ends and the host is unlocked. 1 when something was cancelled.
    int32_t CancelOperation();

    // Whether a frame is being edited: an operation stage (2 and up) or the point-selection or
    // operation-object sub-mode.
    bool IsEditing() const;
    // Ends the frame editing: in an operation stage the operation ends and the caret goes to the
    // unit's current point; then xvlSelectFramePoint (0) in point selection, or
    // xvlFrameRectStatusChanged (0) for the operation object. 1.
    int32_t EndFrameEditMode();

    // Sub-mode and stage: the sub-mode keeps status flag 23 set while it is 3; the stage keeps
    // status flag 26 set while it is 2 or more. 1.
    int32_t GetSubMode() const { return subMode_; }
    int32_t SetSubMode(int32_t subMode);
    int32_t GetStage() const { return stage_; }
    int32_t SetStage(int32_t stage);
    bool IsRunning() const { return running_ != 0; }
    // Set while the running move goes on as a drag of the frames' data past the sheet
    // (DragSelectedFramesOut): dropped back on this control, the move completes here.
    bool IsDraggingOut() const { return draggingOut_; }
    void SetDraggingOut(bool on) { draggingOut_ = on; }

    // The marks are the document's frame selection too (its status flags follow them): every
    // change of the marks brings the frame controller's selection in step.
    // Marks the frame: already marked, with the flag it is unmarked; otherwise, without the flag
    // every other mark goes first, the frame becomes the current mark, handle 128 becomes active,
    // stage 1, not running. 1 when any frame is marked afterwards.
    int32_t SelectFrame(int32_t frameId, bool toggle);
    // Removes the frame's mark; the current mark passes to the last remaining one. 1 when a mark
    // was removed.
    int32_t DeselectFrame(int32_t frameId);
    bool IsMarked(int32_t frameId) const;
    const std::vector<int32_t>& Marks() const { return marks_; }
    // The frame that the operation follows; -1 when none is marked.
    int32_t CurrentFrame() const { return current_; }

    // The pending frame id of a Control press on a marked frame (-1 when none).
    int32_t PendingFrame() const { return pendingFrame_; }
    void SetPendingFrame(int32_t frameId) { pendingFrame_ = frameId; }

    // The active handle (bit value) and its number of the automation face (1-8: 128 → 1, 8 → 2,
    // 64 → 3, 1 → 4, 16 → 5, 2 → 6, 32 → 7, 4 → 8); ActiveCorner's put takes 1-8 (false for
    // another value, nothing changed).
    int32_t ActiveHandle() const { return activeHandle_; }
    std::optional<int32_t> ActiveCorner() const;
    [[nodiscard]] bool SetActiveCorner(int32_t corner);
    // Only in sub-mode 2 at stage 1, or in sub-mode 4 at stage 3 or 4 while not running: the
    // active handle passes to its neighbour (first: anticlockwise from a corner to the edge
    // middle before it; any other handle becomes 128); the current point goes out. 1 or 0.
    int32_t RotateHandle(bool first, CALayoutPoint& out);
    // The point of the active handle on the rectangle spanned by the start and current points.
    CALayoutPoint HandlePoint() const;

    // The operation's points (page coordinates) and their page.
    const CALayoutPoint& StartPoint() const { return start_; }
    const CALayoutPoint& CurrentPoint() const { return currentPoint_; }
    void SetPoints(const CALayoutPoint& start, const CALayoutPoint& current, int32_t page);
    int32_t Page() const { return page_; }

    // The host lock: fires xvlLock (on, False) and keeps status flag 131 with it; a lock while
    // locked and an unlock while not locked fire nothing.
    void Lock(bool on);

    // ---- the operation (frame_unit_operation.cpp) ----
    // The frame operation that moves or resizes the marked frames; null between operations.
    CFrameOperation* Operation() const { return operation_.get(); }
    // Begins an operation at the page point. In sub-mode 4 by stage: 2 moves the marked frames,
    // 3 and 4 resize them by the active handle, 5 and 6 duplicate them (refused, the host told
    // why, where the frame command rules refuse a duplicate), 1 records the step only; in
    // sub-mode 2 a resize by the active handle. 1 when begun or when the host let the error pass (answer 2, or
    // the handled error 0x01010001), 0 otherwise.
    int32_t BeginAt(const CALayoutPoint& point, int32_t page, uint32_t keyFlags);
    // In sub-mode 2 with no operation and one frame marked: a press on one of its handles resizes
    // it by that handle, which becomes the active one. 1 when the resize runs.
    int32_t BeginHandleDragAt(const CALayoutPoint& point, int32_t page, int32_t frame, int32_t handle,
                              uint32_t keyFlags);
    // The handle of a marked frame at a page point (bit value) with its frame; 0 for none.
    int32_t MarkedHandleAt(int32_t page, const CALayoutPoint& point, int32_t& frame) const {
        return selectionMarks_.HandleAt(page, point, frame);
    }
    // In sub-mode 2 with no operation: a move of the marked frames begins at the page point (a
    // press on one of them that may become its drag). 1 when it runs; 0 also when the frame
    // command rules refuse to move the selection (command 17), which the host is shown.
    int32_t BeginDragAt(const CALayoutPoint& point, int32_t page);
    // Continues the running operation at the point. 1, or 0 when the operation refused it.
    int32_t TrackTo(const CALayoutPoint& point, uint32_t keyFlags);
    // TrackTo with a point the pointer gave: the operation's macro records carry its position.
    int32_t TrackPointerTo(const CALayoutPoint& point, uint32_t keyFlags);
    // The pointer gives the next steps their points (a press that begins a make).
    void RecordPointerPosition();
    // Completes the operation: the end step at the current point (unless skipped), then the
    // frames take their new places and sizes; a duplicate (stages 5 and 6) and a move completed
    // with Control copy them instead, the copies as far from them as the operation moved them
    // (stage 6: as many copies as the frame setup's duplicate count, copy k k steps away).
    // Nothing to apply records macro command 22 and ends the operation. 1, or 0 in a sub-mode
    // without operations, when the operation could not begin, when its end was refused (and the
    // host did not let it pass) or when the copies were refused.
    int32_t Commit(bool shift, bool control, bool skipEndStep);
    // Shows an operation error to the host (xvlInquireInstruction with the button set) and
    // redraws; the host's answer.
    int32_t ReportError(int32_t code, int32_t buttonSet);
    // While the control records macros: the step of the stage (2: 703; 3: 706, or 712 for a
    // proportional or symmetric resize, with the active handle's corner number; 4: 712).
    void RecordMacro();

    // ---- the make of a frame in sub-mode 1 (frame_unit_creation.cpp) ----
    // Begins the frame controller's creation tracker at the page point: 1 while it tracks. A
    // refusal becomes the controller's pending error and, when asked, is shown to the host; 0.
    int32_t BeginCreation(const CALayoutPoint& point, int32_t page, bool report);
    // The tracked rectangle follows the point: 1, or 0 without a running creation or when the
    // tracker refuses the point.
    int32_t TrackCreation(const CALayoutPoint& point, int32_t page);
    // Ends the creation at the point: the control returns to function mode 1 (this unit is
    // deleted), then the frame controller makes the frame and ends its operation. 1 when a frame
    // was made; a refusal becomes the controller's pending error.
    int32_t EndCreation(const CALayoutPoint& point, int32_t page);
    // IEditModeObject: the creation tracks; the switch begins it at the caret's point or ends it
    // there (EndCreation).
    bool IsOperationActive() const override;
    void ToggleOperation(int32_t flags) override;

    // ---- IFrameUnit's steps ----
    // Applies the operation for the mode: 0 completes it as it stands; from 1 the mode must fit
    // the stage of sub-mode 4 (1 at 2; 2 at 2, 5, 6; 3 at 3; 4 at 4; 5 and up at any), else
    // the control's LastError becomes 0x0101140A and the answer is false.
    [[nodiscard]] bool Reflect(int32_t mode);
    // Resizes the frames to width × height, each × 100 and truncated into layout units, about
    // their centres when symmetric. An operation error becomes LastError.
    [[nodiscard]] bool Resize(double width, double height, bool symmetric);
    // As Resize with the size the frame controller gives for the zoom ratios of the current
    // frame; false when it gives none.
    [[nodiscard]] bool Zoom(int32_t zoomX, int32_t zoomY, bool symmetric);
    // Completes the operation as a copy (Commit with Control): a duplicate makes its copies, a
    // move copies the frames. True when the step was completed and nothing refused.
    [[nodiscard]] bool Duplicate();
    // Begins the operation at the caret (first at the selection's top left in stages 2, 5, 6).
    // True only when an operation was begun now.
    [[nodiscard]] bool StartAtCaret();
    // The frame point's step of direction 0 up, 1 down, 2 left, 3 right: count 1 a fine step,
    // 2 and 3 the caret's grid step, other counts nothing; a running operation follows it.
    void StepPoint(int32_t direction, int32_t count);

protected:
    CEditPublic& Root() const { return root_; }
    CVireonControl& Control() const;

private:
    // Makes the frame controller's selection hold the marked frames that it takes.
    void MirrorMarks();
    CFrameController* FrameController() const;
    // A new operation of the kind in place of the current one; false when it cannot be made.
    bool RemakeOperation(int32_t kind);
    // Begins the operation of a stage (move, duplicate, resize or zoom; any other stage records
    // the step only) at the start point.
    int32_t BeginStage(int32_t stage, uint32_t keyFlags);
    void ReleaseOperation();
    // Runs the operation's first step at the unit's start point; the BeginAt answer.
    int32_t RunBeginStep(uint32_t keyFlags);
    // Resize and Zoom with the size in layout units.
    bool ResizeToUnits(int32_t width, int32_t height, bool symmetric);
    // What the frame setup says of a duplicate: the copies of a duplicate of several, and
    // whether a layout box's copy takes its text.
    int32_t DuplicateCount() const;
    bool DuplicatesBoxText() const;
    // Copies the operation's frames `count` times, one step the way the operation moved them;
    // a refusal is shown to the host. True when the copies were made.
    bool CopyFrames(int32_t count, bool withBoxText);
    // The end of the running operation's tracking as the frame controller records it: a resize
    // (stages 3 and 4, the zoom keeping proportions) with the current frame's rectangle, else a
    // move, copy or repeated copy (stage 6) with the union of the frames' new rectangles.
    CFrameTrackingEnd TrackingEnd(bool copying) const;

    CEditPublic& root_;
    int32_t subMode_ = kNoSubMode;
    CALayoutPoint start_;
    CALayoutPoint currentPoint_;
    int32_t page_ = -1;
    int32_t running_ = 0;
    int32_t stage_ = kNoStage;
    int32_t activeHandle_ = kInitialHandle;
    std::vector<int32_t> marks_;
    int32_t current_ = -1;
    int32_t pendingFrame_ = -1;
    std::unique_ptr<CFrameOperation> operation_;
    std::unique_ptr<CFrameTracker> tracker_;
    // Set while EndCreation leaves the mode: the make is finished there, not abandoned.
    bool endingCreation_ = false;
    bool draggingOut_ = false;
    // The outlines, handles and anchor mark of the marked frames on the sheets.
    CFrameSelectionMarks selectionMarks_;
};

}  // namespace vlk
