#pragma once
// The mouse-button state of the edit root object: for each of the three buttons what happened
// last (pressed, double-clicked, triple-clicked, released), where and when it was pressed, in
// which window, with which modifier keys, and whether the pointer has left the click rectangle
// since (a drag); the mouse capture bookkeeping, the forwarding of pane mouse messages to the
// control window and a deferred click.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "control/core/shell/undo_journal.h"
#include "control/editing/pending_click_command.h"
#include "control/editing/text_pos.h"
#include "control/layout/pages/layout_keys.h"
#include "control/layout/pages/layout_point.h"
#include "platform/gfx/geometry.h"
#include "platform/win/messages.h"

namespace vlk {

class CEditCaret;
class CEditPublic;
class CParaCursor;
struct TextRange;

// What the button did last.
namespace button_state {
inline constexpr int32_t kUp = 0;
inline constexpr int32_t kPressed = 1;
inline constexpr int32_t kDoubleClicked = 2;
inline constexpr int32_t kTripleClicked = 3;
}  // namespace button_state

// Event kinds of TrackButton: every other kind is a release (callers use kRelease).
namespace mouse_event {
inline constexpr int32_t kPress = 1;
inline constexpr int32_t kDoubleClick = 2;
inline constexpr int32_t kMove = 4;
inline constexpr int32_t kRelease = 5;
}  // namespace mouse_event

// Modifier bits of a mouse message, and the key flags a button record keeps.
namespace mouse_keys {
inline constexpr uint32_t kMessageLeftButton = 1;
inline constexpr uint32_t kMessageShift = 4;
inline constexpr uint32_t kMessageControl = 8;
inline constexpr uint32_t kShift = 1;
inline constexpr uint32_t kControl = 2;
inline constexpr uint32_t kAlt = 4;
}  // namespace mouse_keys

struct CButtonRecord {
    int32_t state = button_state::kUp;
    int32_t stateAtRelease = button_state::kUp;
    uint32_t keyFlags = 0;
    plat::gfx::Point pressPoint;
    uint32_t pressTime = 0;
    // Milliseconds the triple-click test discounts (the controller's slow double-click handling).
    uint32_t timeAllowance = 0;
    bool dragging = false;
    plat::win::WindowHandle window = 0;
};

// A drag tracker of a frame or object drag (the editing controller's).
class IEditDragTracker {
public:
    virtual ~IEditDragTracker() = default;
    // Runs when a sheet has finished drawing.
    virtual void Notify() = 0;
    // The tracker's point for a client point of the sheet (snapped or clamped as it needs).
    virtual plat::gfx::Point MapPoint(plat::gfx::Point point) { return point; }
    // Moves the tracker to a point that MapPoint gave.
    virtual void MoveTo(plat::gfx::Point /*point*/) {}
    // The view is about to change: the tracker takes its feedback down.
    virtual void OnViewChanging() {}
    // The view change is over: the tracker puts its feedback back.
    virtual void OnViewChanged() {}
};

class CEditMouse {
public:
    CEditMouse(CEditPublic& root, CEditCaret& caret);
    ~CEditMouse();
    CEditMouse(const CEditMouse&) = delete;
    CEditMouse& operator=(const CEditMouse&) = delete;

    CEditPublic& GetRoot() const { return root_; }
    CEditCaret& GetCaret() const { return caret_; }

    // Updates the record of button n (1-3) for an event at a point of a window; the key flags are
    // the message's modifier bits (4 Shift, 8 Control).
    void TrackButton(int32_t n, int32_t kind, plat::win::WindowHandle window, plat::gfx::Point point,
                     uint32_t messageKeys);
    // The record of button n: 2 and 3 their own, any other n the record of button 1.
    CButtonRecord& GetButtonRecord(int32_t n);
    bool IsDragging(int32_t n) { return GetButtonRecord(n).dragging; }
    // The click rectangle of button n: the system's double-click size centred on its press point.
    plat::gfx::Rect GetClickRect(int32_t n);
    plat::gfx::Point GetLastPoint() const { return lastPoint_; }

    // Gives the system capture to the window and adds the capture bits.
    void BeginMouseCapture(plat::win::WindowHandle window, uint32_t bits);
    // Clears the bits; with none left, releases the system capture when the recorded window
    // still holds it (a capture another window took over stays with it).
    void ReleaseCaptureFor(uint32_t bits);
    uint32_t GetCaptureBits() const { return captureBits_; }
    plat::win::WindowHandle GetCaptureWindow() const { return captureWindow_; }
    // When button n is dragging: every capture bit released and a release at the last point.
    void CancelDrag(int32_t n);
    // Cancels the drags of all three buttons and releases whatever capture remains.
    void CancelAllDrags();
    // The record's key flags from the message's modifier bits, Alt from the key state now.
    static void StoreKeyFlags(uint32_t messageKeys, CButtonRecord& record);

    // Sends the message of kind 1-7 (left down, double click, up; right down, double click, up;
    // move) to the control's window, the point converted from the source window's client
    // coordinates; answers the forwarded flag after the send (1 unless the handler cleared it),
    // then clears it. An unknown kind sends nothing and answers 1; without a control window
    // nothing is sent and the answer is 0.
    int32_t ForwardMouseMessage(int32_t kind, plat::win::WindowHandle source, plat::gfx::Point point,
                                uint32_t messageKeys);
    // The control window's handler clears the flag to let the pane go on with the message; left
    // set, the message is the control window's.
    int32_t GetForwardedFlag() const { return forwarded_; }
    void SetForwardedFlag(int32_t value) { forwarded_ = value; }

    // The controller's press inside a selection that waits for its release; auto-scroll
    // suppression and the multi-page flag.
    int32_t GetPressTracking() const { return pressTracking_; }
    void SetPressTracking(int32_t value) { pressTracking_ = value; }
    void SetAutoScrollSuppressed(int32_t value) { autoScrollSuppressed_ = value; }
    void SetMultiPage(int32_t value) { multiPage_ = value; }

    // Nothing while a drag tracker is present. Any pending command goes first. pending: the
    // deferred click (kind character, layout key, position) is stored. Otherwise, with a key:
    // kind 0x22 makes the command that acts at the caret, kind 0x48 the command over the box
    // named by the key's words 1 and 2 (Number and Extra1), which it takes over: they are
    // cleared in the caller's key.
    void SetPendingClick(bool pending, int32_t kindChar, CALayoutKey* key, const CTextPos& position);
    bool HasPendingClick() const { return pendingClick_; }
    int32_t GetPendingKind() const { return pendingKind_; }
    const CALayoutKey& GetPendingKey() const { return pendingKey_; }
    const CTextPos& GetPendingStart() const { return pendingStart_; }
    // The command the completed click runs; null when none.
    const CPendingClickCommand* GetPendingCommand() const { return pendingCommand_.get(); }
    // Runs the pending command through the editing controller and drops it: its result, 0 when
    // there is none. A command kept for a field first puts the caret on the field when it stands
    // in the caret's text.
    [[nodiscard]] int32_t RunPendingCommand();
    // The field kinds the pointer's answer keeps a command for: a document button, and a field
    // with a link target.
    static constexpr int32_t kButtonField = 34;
    static constexpr int32_t kLinkField = 72;
    // The border and field test's answer for the point under the pointer, kept for the next
    // click: a document button's field leaves the command that acts at the caret, with the
    // field's position; a field with a link target its link's command; any other answer (a
    // border, another field, none) drops the command. Nothing while a drag tracker is present.
    void KeepPointerAnswer(int32_t fieldKind, const CTextPos& field, const std::u16string& target,
                           const std::u16string& anchor);
    // The field of the command a kept answer left; nothing for other commands.
    const std::optional<CTextPos>& GetArmedField() const { return armedField_; }

    // A mouse move at a client point of a sheet while the mouse is captured: the buttons'
    // dragging flags follow; with button 1 dragging (in control function mode 10 also a held
    // left button) a point well inside the first tile's sheet completes a pending press, moves
    // the drag tracker or extends the mouse selection, a point near or past the sheet's edge
    // scrolls the sheet automatically, and a point past it during a frame drag cancels the
    // drag. Otherwise the sheet handles the captured move itself. 1 when the move was consumed.
    [[nodiscard]] int32_t TrackMouseMove(plat::win::WindowHandle sheet, plat::gfx::Point point, uint32_t messageKeys);

    // The drag tracker (owned); null when none.
    void SetTracker(std::unique_ptr<IEditDragTracker> tracker);
    bool HasTracker() const { return tracker_ != nullptr; }
    void NotifyTracker();
    // Tells the drag tracker, when there is one, that the view is about to change (a paint or a
    // scroll step) and that the change is over.
    void NotifyScrollStep();
    void NotifyScrollEnd();

    // Every button up with nothing pending: the state after construction and after a reset.
    void ResetButtons();

    // ---- Mouse gestures ----
public:
    // A point under the pointer as the controller converted it: the page and the page point
    // (page -1: no layout under the pointer).
    struct CPagePoint {
        int32_t page = -1;
        CALayoutPoint point;
        bool IsOnLayout() const { return page >= 0; }
    };
    // Key flags of the gestures are the button record's (mouse_keys::kShift, kControl, kAlt).

    // Places the caret at a page point in the box under it; a range that follows the pointer
    // (or any range in the caret's range extension mode) is extended to it. 1 when placed, 0
    // when no text box takes the point.
    [[nodiscard]] int32_t PlaceCaretAtPoint(const CPagePoint& at);
    // The same in the box with the key: 1 when the caret went to the box's page and took the
    // point.
    [[nodiscard]] int32_t PlaceCaretInBox(const CPagePoint& at, const CALayoutKey& key);
    // The same in the draft view, whose point is a draft point of the text of the pane its page
    // names (DraftTextOfPane).
    [[nodiscard]] int32_t PlaceCaretInDraft(const CPagePoint& at);
    // The kind of the box under a page point, with its key; the caret's box wins over another
    // box that it overlaps unless either is a frame's text. 0 when no box takes the point.
    int32_t HitKindAt(const CPagePoint& at, CALayoutKey& key);
    // Button 1 while the caret's move-cursor mode is on, whatever the function mode: a press on
    // a body, footnote, page-bound or frame box (hit kinds 2, 3, 4, 6, 8, 9; in the draft view
    // the caret's box) only places the caret there, nothing is selected. 1 when placed. The
    // release finishes a placement the press made.
    [[nodiscard]] int32_t PressMoveCursor(const CPagePoint& at);
    void ReleaseMoveCursor();
    // The press of button 1 in the text (control function modes 1, 9 and the modes without a
    // press of their own): a triple click selects the paragraph under the pointer (range type
    // 3), a Shift press extends the selection from the caret to the point; any other press
    // places the caret at the point and arms a drag selection from there. 1, or 0 when no text
    // box lies under the point.
    [[nodiscard]] int32_t PressInText(const CPagePoint& at, uint32_t keyFlags);
    // A press on a frame's box (mouse_frame_click.cpp), tried by the text press of the page view
    // outside function mode 9 before the text takes the point. A link there (LinkAtPoint) takes
    // the press without selecting the frame: the release without a move follows it. Else a frame
    // that a click may select (SelectableByClick) is selected alone in function mode 6, the
    // caret's ranges cancelled. 1 when the press was taken, 0 when it falls to the text.
    [[nodiscard]] int32_t ClickOnFrame(int32_t frame, const CPagePoint& at, uint32_t keyFlags);
    // The frame whose clickable-map area or hyperlink lies under the point (a selected frame
    // has none); -1 when none, and always with Control held (Control presses select).
    int32_t LinkAtPoint(const CPagePoint& at, uint32_t keyFlags);
    // Whether a click selects the frame at the point: never while the document is in correction
    // mode or disapproves editing; embedded objects and merge fields anywhere in their box;
    // layout boxes only on their border; other frames never.
    bool SelectableByClick(int32_t frame, const CPagePoint& at);
    // The press in range selection (function mode 4): the range follows the pointer from the
    // press point (xvlRangeStatusChanged (2, 1)); once a range is being built the press only
    // places the caret. 1, or 0 when no text box lies under the point.
    [[nodiscard]] int32_t PressInRangeMode(const CPagePoint& at, uint32_t keyFlags);
    // One step of a drag of button 1 in function modes 1, 9 and 4: a range being built follows
    // the pointer (in modes 1 and 9 xvlRangeStatusChanged (1, 1) when it opens, (1, 6) when it
    // closes, and the control window's queued keys and moves are dropped); without one the
    // first step starts it (range type 0, 5 with Alt while the range list is empty). With
    // KeyAssign 2 the host is asked to enter range mode (xvlEnterRangeMode (1)) once the
    // pointer left the anchor's line. 1 when a range began, else 0.
    [[nodiscard]] int32_t DragStep(const CPagePoint& at, uint32_t keyFlags);
    // The caret follows the pointer while a range is built: to the point when it lies on the
    // caret's page or in a box of the caret's box kind; the range's end goes with it. 1 when
    // placed.
    [[nodiscard]] int32_t TrackCaretToPoint(const CPagePoint& at);
    // Release of button 1 in function modes 1 and 9: a range being built ends its extension
    // and the input method is given back; an empty one is dropped and the caret refreshed; in
    // function mode 1 the caret's place is recorded (macro function 1340).
    void ReleaseInText();
    // Release in function mode 4 while a range is built: its extension ends; over the layout
    // xvlRangeStatusChanged (2, 3 with Control alone, else 2) fires; outside it the host is
    // asked (message 0x01010FA1) and an answer of 4 fires (2, 0). 1 when a range was built.
    int32_t ReleaseInRangeMode(const CPagePoint& at, uint32_t keyFlags);
    // Double click in function modes 1, 4 and 9: selects the word under the pointer (range
    // type 1); with Shift extends the selection to it; with KeyAssign 2 asks the host to enter
    // range mode (xvlEnterRangeMode (6)). The time it took is discounted from the triple-click
    // interval. 0.
    int32_t OnDoubleClick(const CPagePoint& at, uint32_t keyFlags);
    // Control press: in function modes 1 and 9 a set-up range goes to the range list
    // (xvlRangeStatusChanged (1, 8)). 1 when it went.
    int32_t FinishRange();
    // A plain press drops the selection: with KeyAssign 1 the caret's ranges are cancelled
    // unless its range extension mode is on; with KeyAssign 2 (and in function mode 5) the
    // current range is dropped, with xvlRangeStatusChanged (1, 2) when there was one.
    void CancelRangeOnClick();
    // The range stops following the pointer.
    void EndRangeExtension() { extending_ = false; }
    // Macro records of a click (mouse_macro_records.cpp). The text switch: nothing (0) when the
    // text stays or in function modes 3 and 6; into the footnote text function 1328 (1), from
    // it back into the body 1328 (2); into a header or footer text 1672 with its slot (1-4),
    // from one back into the body 1672 (5); 1 for these; a frame box's text and any other text
    // answer kRecordSuppressed and record nothing.
    static constexpr int32_t kRecordSuppressed = 2;
    int32_t RecordTextSwitch(const CTextPos& before, const CTextPos& after);
    // The caret's place, function 1340 with the values of caret_jump_values.h; nothing in
    // function modes 3, 6 and 13, nor in mode 2 while the ruled-line cursor tracks a step.
    void RecordCaretJump();
    // After a click moved the caret from `before`: the text switch, then the jump unless the
    // switch suppressed it.
    void RecordClick(const CTextPos& before);
    // The mouse-cursor shape (cursor_shapes.h) for a client point of the active pane
    // (mouse_cursor_shape.cpp): in function modes 1 and 9 the text shape, in mode 16 the text
    // cursor, in any other mode 0 (the cursor stays). The text shape: 2 while an open range or
    // listed ranges exist; boxes of hit kinds 6, 7, 8 and 13 their own shapes; in the draft view
    // and in boxes of kinds 1-4 and 9 the shape of the element under the point; else the text
    // cursor. The text cursor and the element shapes that have a second form take it (31, 32,
    // 33) while the active tile's switch asks for the second shapes.
    int32_t GetCursorShape(plat::gfx::Point point);
    int32_t GetTextCursorShape(plat::gfx::Point point);
    // The text cursor: 31 with the second shapes, else 1.
    int32_t PlainTextShape() const;
    // The shape of the item under a page point (ShapeForElement); the caret's cursor is left
    // on the caret's text and line.
    int32_t ElementShapeAt(int32_t page, const CALayoutPoint& point, int32_t hitKind);
    // The input method is switched off for a selection drag (once), and given back.
    void SuspendInputMethod();
    void ResumeInputMethod();
    bool IsExtending() const { return extending_; }
    bool IsDragArmed() const { return dragArmed_; }

    // ---- Drag and drop of the selection (mouse_drag_selection.cpp) ----
    // A press of button 1 in function mode 1 on the one selected range: with KeyAssign 1, the
    // range extension mode off, a single press, a document that is not read-only and no
    // modifier but Control held, the press may become a drag of the selection (the drag is
    // pending until the pointer leaves the click rectangle or the button goes up). True when
    // it became pending.
    bool IsPressOnSelection(const CPagePoint& at, uint32_t keyFlags);
    bool IsDragPending() const { return dragPending_; }
    // The release of a pending press that never moved: the selection goes as for a plain
    // press and the caret stands at the release point.
    void ReleasePendingDrag(const CPagePoint& at);
    // The drag of the selection: the selection goes to the range list, its first range's data
    // is dragged (copy or move) until the button goes up. A move deletes the source
    // (xvlRangeStatusChanged (1, 2)), a copy cancels the selection ((1, 0)). 1 when something
    // was dropped, -1 when a drop into this control failed, 0 otherwise.
    int32_t DragSelection();
    // While the drag runs: whether this control is its source; the drop side of this control
    // tells that the drop landed here, or that its paste failed.
    bool IsDragSourceHere() const { return dragRunning_; }
    // A drop of this control's own drag is about to paste here: its paste and the deletion of a
    // moved source become one undo step, closed when the drag ends.
    void BeginDropHere();
    void NoteDroppedHere() { dragRunning_ = false; }
    // A drop of this control's own drag pasted here from `before` to the caret: the pasted
    // characters are marked in the document's range table, so that they follow the deletion of
    // a moved source and the drag ends with them selected.
    void NoteDroppedText(const CTextPos& before);
    void NoteDropFailed() { dropFailed_ = true; }
    // The cursor of a selection drag: the I-beam, the control's 109 in vertical writing, 120 and
    // 121 over the page-layout areas of sub-kinds 1, 2 and 5, 6. Shown only when loaded.
    void SetSelectionCursor();

private:
    // A text lies under the point: a box of the page view, any point of the draft view's column.
    bool HasTextAt(const CPagePoint& at);
    // The text position under the point, read with the cursor: in the draft view the body's line
    // at the draft point (as the caret is placed there), else the item of the page box there.
    // 1; 0 when no text lies there.
    int PositionAt(CParaCursor& cursor, const CPagePoint& at, CTextPos& out);
    // The caret's position becomes the anchor of a drag (only on a single press).
    void RememberAnchor();
    // Whether a probe at the point stands on another line than the anchor.
    bool MovedFromAnchor(const CPagePoint& at);
    // The frame box under the point when the text press may take it as a click on the frame
    // (page view, not function mode 9): ClickOnFrame's answer, 0 without a frame box there.
    int32_t PressOnFrameBox(const CPagePoint& at, uint32_t keyFlags);
    // Triple click and Shift press of the text press; 1 when they selected something.
    int32_t RangeByClickCount(const CPagePoint& at, uint32_t keyFlags);
    // Shift press (type 0) or Shift double click (1), triple click (3): from the anchor to the
    // point. 0 when nothing began.
    int32_t ExtendByShiftClick(const CPagePoint& at, int32_t type);
    // The start of a drag selection at the press point; 1 when it began.
    int32_t ExtendByDrag(const CPagePoint& at, int32_t type, uint32_t keyFlags);
    // xvlEnterRangeMode with the unit of a range type (0 → 1, 1 → 6, 2-4 → 2-4); 0 for any
    // other type.
    int32_t RequestRangeMode(int32_t type);
    // A range of the type from the anchor position to the caret; for type 1 the word, for type
    // 3 the paragraph around the caret. 1 when begun.
    int32_t BeginRangeAt(int32_t type, const CTextPos& anchor);
    // Removes the keys and mouse moves queued for the control window.
    void FlushQueuedInput();

    bool extending_ = false;
    bool dragArmed_ = false;
    bool dragPending_ = false;
    bool dragRunning_ = false;
    bool dropFailed_ = false;
    std::optional<CUndoStepGroup> dropStep_;
    // The range-table entry of the text a drop here pasted; kNoDropMark when none.
    static constexpr uint16_t kNoDropMark = 0xFFFF;
    uint16_t dropMarkId_ = kNoDropMark;
    // Takes the dropped text's entry out of the range table; its span when it was still there.
    bool TakeDropMark(TextRange& span);
    // Selects the text the drop here pasted with the dragged range's type.
    void SelectDroppedText(int32_t type);
    bool imeSuspended_ = false;
    CPagePoint pressAt_;
    // A move-cursor press placed the caret.
    bool pressPlaced_ = false;

public:
    // ---- end of mouse gestures ----

private:
    CEditPublic& root_;
    CEditCaret& caret_;
    uint32_t captureBits_ = 0;
    plat::win::WindowHandle captureWindow_ = 0;
    int32_t forwarded_ = 0;
    int32_t pressTracking_ = 0;
    int32_t autoScrollSuppressed_ = 0;
    int32_t multiPage_ = 0;
    CTextPos anchorPosition_;
    std::array<CButtonRecord, 3> buttons_{};
    plat::gfx::Point lastPoint_;
    bool pendingClick_ = false;
    CTextPos pendingStart_;
    CTextPos pendingCurrent_;
    CALayoutKey pendingKey_;
    int32_t pendingKind_ = 0;
    std::unique_ptr<IEditDragTracker> tracker_;
    std::unique_ptr<CPendingClickCommand> pendingCommand_;
    std::optional<CTextPos> armedField_;

    // TrackMouseMove inside the sheet's inner area and at its edge; -1 when the move falls
    // through to the sheet's own handling.
    int32_t TrackInsideSheet(plat::win::WindowHandle sheet, plat::gfx::Point point, uint32_t messageKeys);
    int32_t TrackAtSheetEdge(plat::win::WindowHandle sheet, plat::gfx::Point point, uint32_t messageKeys,
                             bool inClient);
    // Releases button 1 and every capture bit.
    void ReleaseButton1(plat::win::WindowHandle sheet, plat::gfx::Point point, uint32_t messageKeys);
};

}  // namespace vlk
