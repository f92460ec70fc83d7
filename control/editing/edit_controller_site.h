#pragma once
// The editing controller's operations that the engine calls: the controller lies above the
// engine and implements this; with none installed there is no controller object and the
// operations do nothing.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "common/dispatch/dispatch_part.h"
#include "control/editing/edit_mode_object.h"
#include "platform/com/unknown.h"
#include "platform/gfx/geometry.h"
#include "platform/win/messages.h"

namespace vlk {

class CEditCaret;
struct CMacroStep;
class CParaCursor;
class CTextPos;
class CVireonControl;
struct CALayoutKey;
struct CALayoutPoint;

class IEditControllerSite {
public:
    virtual ~IEditControllerSite() = default;

    // The object a caret mode works through (ruled-line cursor 2, frame unit 3 and 5, range
    // unit 6, mode-7 object 7, zoom frame 11, rectangle unit 12, field editing 15); null when
    // there is none, and the mode then runs without an object. Memory shortage raises.
    virtual std::unique_ptr<IEditModeObject> MakeModeObject(int32_t /*caretMode*/) { return nullptr; }
    // The key tables: the controller's override word (1: tables 283 and 284 whatever the mode).
    virtual int32_t KeyTableOverride() const { return 0; }

    // ---- Caret placement and surroundings ----
    // Whether the caret may go to a page.
    virtual bool AcceptsPage(int32_t /*page*/) { return true; }
    // In the frame, zoom and rectangle modes: whether the caret may go to a box-local point of
    // a page.
    virtual bool AcceptsTargetPoint(int32_t /*page*/, int32_t /*x*/, int32_t /*y*/) { return true; }
    // With no caret (an object stands for it): places the caret at its page point; 1 placed.
    virtual int32_t PlaceAtPoint(int32_t /*x*/, int32_t /*y*/) { return 1; }
    // ---- end of caret placement and surroundings ----

    // ---- Hit-testing and geometry ----
    // Whether the box of a kind and number (the frame of a frame box) may be edited.
    virtual bool IsBoxEditable(int32_t /*kind*/, int32_t /*number*/) const { return true; }
    // The selection-margin width before column count of a page's body.
    virtual int32_t MarginWidthOfColumns(int32_t /*count*/, int32_t /*page*/) const { return 800; }
    // ---- end of hit-testing and geometry ----

    // ---- Caret movement ----
    // The mover of control function mode 6 (the frame unit takes the key or the caret leaves the
    // frame): 1 when the caret moved. No controller: nothing moves.
    virtual int32_t MoveInFrameMode(int32_t /*code*/) { return 0; }
    // ---- end of caret movement ----

    // ---- Typing at the caret ----
    // Re-evaluates the document-information field (kind 54) at a position of the cursor's text
    // through a field-editing object made for it; nothing without a controller.
    virtual void RefreshDocInfoField(CParaCursor& /*cursor*/, int32_t /*position*/) {}
    // Whether the box of a layout key takes page breaks; with no controller every box does.
    virtual bool AdmitsPageBreak(const CALayoutKey& /*key*/) { return true; }
    // ---- end of typing at the caret ----

    // ---- Relayout and redraw after edits ----
    // The frame controller: whether the frame with the index may be deleted, and its deletion
    // (true when it went).
    virtual bool CanDeleteFrame(int32_t /*frameIndex*/) { return false; }
    virtual bool DeleteFrame(int32_t /*frameIndex*/) { return false; }
    // Whether the document has footnotes, and their refresh after a redraw.
    virtual bool DocumentHasFootnotes() const { return false; }
    virtual void RefreshFootnotes() {}
    // The paragraph-view notices around an edit that joins paragraphs or inserts a line. The
    // notice goes before the change: the view holds its paints until the edit's redraw. The
    // join's update (line: the joined paragraph's first line in the cursor's text) repaints
    // from there down, keeps the caret in view and ends the hold; true when it took the
    // repaint over. The cancel ends a hold that no update ended (a failed edit, or a redraw
    // the update did not take): what was held is painted; without a hold it does nothing.
    virtual void BeginParagraphViewUpdate() {}
    virtual bool UpdateJoinedParagraphView(CParaCursor& /*cursor*/, int32_t /*line*/) { return false; }
    virtual void CancelParagraphViewUpdate() {}
    // ---- end of relayout and redraw after edits ----

    // ---- Mouse tracking and caret surroundings, continued ----
public:
    // Completes a press that waited inside a selection for its release.
    virtual void CompletePendingPress() {}
    // Whether a client point of a sheet hits its layout (a page point the caret can go to).
    virtual bool HitTestSheetPoint(plat::win::WindowHandle /*sheet*/, plat::gfx::Point /*point*/) { return false; }
    // The cursor shape (cursor_shapes.h) of control function modes 2, 6 and 10 for a client
    // point of the active sheet; 0 leaves the cursor as it is.
    virtual int32_t ModeCursorShape(int32_t /*mode*/, plat::gfx::Point /*point*/) { return 0; }
    // The mouse selection follows the pointer to a client point of a sheet; 1 when it moved.
    virtual int32_t MoveMouseSelection(plat::win::WindowHandle /*sheet*/, plat::gfx::Point /*point*/,
                                       uint32_t /*messageKeys*/) {
        return 0;
    }
    // The frame object of caret modes 3 and 5: its operation stage (2 move, 5 duplicate one) and
    // sub-mode; 0 when there is none.
    virtual int32_t FrameStage() const { return 0; }
    virtual int32_t FrameSubMode() const { return 0; }
    // The pointer left the sheet while frames were dragged (their move or duplicate, not the
    // operation object's): the frames go on as a drag of their data to another control or
    // program, and the frame step ends with it.
    virtual void DragFramesOut() {}
    // The Delete of control function mode 6: the selected frames deleted by the frame-selection
    // editor as one undo step. Its result: 1 when they were deleted, 0 when they were not (also
    // without a controller).
    virtual int32_t DeleteSelectedFrames() { return 0; }
    // Marks the frame on its page in control function mode 6, the mode entered when needed: with
    // toggle a selected frame leaves the selection and another joins it, without it the frame
    // is selected alone. false when the frame is not laid out or there is no controller.
    virtual bool MarkFrameOnPage(int32_t /*frame*/, bool /*toggle*/) { return false; }
    // The actions of the commands a completed click runs (kinds 0x22 and 0x48: a box's link or a
    // field's); 0 when nothing was done.
    virtual int32_t RunCaretClickCommand(CVireonControl& /*control*/, CEditCaret& /*caret*/) { return 0; }
    virtual int32_t RunBoxClickCommand(CVireonControl& /*control*/, int32_t /*word1*/, int32_t /*word2*/) { return 0; }
    virtual int32_t RunLinkClickCommand(const std::u16string& /*target*/, const std::u16string& /*anchor*/) { return 0; }
    // The frame whose clickable-map area or hyperlink lies under a page point, as the frame
    // controller finds it (a selected frame has none); -1 when none.
    virtual int32_t LinkFrameAt(int32_t /*page*/, const CALayoutPoint& /*point*/) { return -1; }
    // Whether the ruled-line table accepts the ruled-line cursor's position (a position it
    // refuses sets status flag 50, one it accepts clears it); no verdict without a table test,
    // and flag 50 stays as the make operation set it.
    virtual std::optional<bool> RuledTableAcceptsPosition(const CTextPos& /*position*/) { return std::nullopt; }
    // ---- end of mouse tracking and caret surroundings, continued ----

    // ---- Ruled lines in edits and redraw ----
    // After an edit at a line whose layout box now holds another range of lines: the first line
    // that changed, from which the repaint runs. No controller: the edited line.
    virtual int32_t FindFirstChangedLine(CParaCursor& /*cursor*/, int32_t line) { return line; }
    // ---- end of ruled lines in edits and redraw ----

    // ---- Word, cell and page-point moves ----
    // Whether the ruled-line cursor may step on to a half cell beyond its line's reach (the
    // controller widens the row); no controller: it may not.
    virtual bool ExtendRuledCursorReach(int32_t /*line*/, int32_t /*halfCell*/) { return false; }
    // ---- end of word, cell and page-point moves ----

    // ---- IEdit's calls ----
public:
    // A new IKeisenMake object on the make operation of the caret's ruled-line cursor, or a new
    // IKeisenModify object on its modify operation, set to an exec mode (2 or 3); null when the
    // cursor carries no such operation.
    virtual plat::ComPtr<kelto::CDispatchPart> MakeKeisenMakeObject() { return {}; }
    virtual plat::ComPtr<kelto::CDispatchPart> MakeKeisenModifyObject(int32_t /*execMode*/) { return {}; }
    // In function mode 13: the IRectangleUnit object of the caret's rectangle unit, set up as a
    // manager of the kind (2 evenly spaced run, 3 variable space, 4 typed field) over the item
    // the caret stands for; null, the control back in function mode 1, when there is no such
    // item (no controller: null).
    virtual plat::ComPtr<kelto::CDispatchPart> MakeRectUnitManager(int32_t /*kind*/) { return {}; }
    // The caret's jump to the next (forward) or previous input field, as the tab keys take it in
    // field mode and at an input field. 1 when the caret moved; no controller: 0.
    virtual int32_t JumpToInputField(CEditCaret& /*caret*/, bool /*forward*/) { return 0; }
    // ---- end of IEdit's calls ----

    // ---- Function modes and mouse entry ----
public:
    // Runs one selection-wide operation of the range list (codes 0-2 transfer, the paragraph
    // and numeric attributes among the others) in the edit bracket; the caret's open range is
    // closed for it and opened again, a closed one cancelled unless KeyAssign is 1; code 0 keeps
    // bits 30 and 31 of the document state word. The operation's result; 0 without a controller.
    virtual int32_t RunEditOperation(int32_t /*code*/, void* /*out*/) { return 0; }
    // The pane's left button: pressed, released and double-clicked at a client point of a pane
    // window, with the message's key bits (4 Shift, 8 Control). 1 when the controller took it.
    virtual int32_t LeftButtonDown(plat::win::WindowHandle /*pane*/, plat::gfx::Point /*point*/, uint32_t /*keys*/) {
        return 0;
    }
    virtual int32_t LeftButtonUp(plat::win::WindowHandle /*pane*/, plat::gfx::Point /*point*/, uint32_t /*keys*/) {
        return 0;
    }
    virtual int32_t LeftButtonDoubleClick(plat::win::WindowHandle /*pane*/, plat::gfx::Point /*point*/,
                                          uint32_t /*keys*/) {
        return 0;
    }
    // The pane's right button, pressed and released: 1 when the press asked for a shortcut menu.
    virtual int32_t RightButtonDown(plat::win::WindowHandle /*pane*/, plat::gfx::Point /*point*/, uint32_t /*keys*/) {
        return 0;
    }
    virtual int32_t RightButtonUp(plat::win::WindowHandle /*pane*/, plat::gfx::Point /*point*/, uint32_t /*keys*/) {
        return 0;
    }
    // ---- end of function modes and mouse entry ----

    // ---- Placement, marks and jumps ----
public:
    // ---- end of placement, marks and jumps ----

    // ---- Movement and steps ----
public:
    // ---- end of movement and steps ----

    // ---- Cursor automation ----
public:
    // ---- end of cursor automation ----

    // ---- Command handlers ----
public:
    // The editing keys whose operation the controller runs at the caret.
    enum class EditKey : int32_t {
        kShiftDelete,         // Shift+Delete
        kShiftInsert,         // Shift+Insert
        kCtrlShiftH,          // Ctrl+Shift+H
        kCtrlShiftBackspace,  // Ctrl+Shift+Backspace
        kCtrlShiftY,          // Ctrl+Shift+Y
        kCtrlShiftB,          // Ctrl+Shift+B
        kShiftEnter,          // Shift+Enter (the step is filled)
        kCtrlComma,           // Ctrl+, (argument 0) and Ctrl+Shift+, (1) (the step is filled)
        kEnter,               // Enter: the Enter operation of the caret's context (the step is filled)
        kContext,             // the caret context's operation: Ctrl+Enter (argument 0) and
                              // Ctrl+Shift+Enter (1: the ruled-line step in context 2) (filled)
        kContext2,            // Ctrl+Y: context operation 2 of the caret (the step is filled)
    };
    // Runs an editing key's operation at the caret: 1 done, 0 refused (the caller records nothing).
    // The keys marked "filled" put the macro record of what they did into `step`. No
    // controller: refused.
    virtual int32_t RunEditKey(EditKey /*key*/, int32_t /*argument*/, CMacroStep& /*step*/) { return 0; }
    // The mode object's step for a command of the ruled-line, frame, rectangle and zoom tables
    // (the ruled-line track with its key flags 0, 4, 8 or 16 for 32811, 32912, 32913, 32914; the
    // ruled-line cursor's keys; the frame object's keys; completing or cancelling the rectangle
    // unit and the zoom frame): 1 done, 0 refused or no such object.
    virtual int32_t RunModeObjectCommand(uint32_t /*command*/) { return 0; }
    // The frame object of the frame modes: whether a frame is being edited, whether the object is
    // active, its state word, and whether a frame operation runs. No controller: none.
    virtual bool IsFrameBeingEdited() const { return false; }
    virtual bool IsFrameObjectActive() const { return false; }
    virtual int32_t FrameObjectState() const { return 0; }
    virtual bool IsFrameOperationRunning() const { return false; }
    // Whether a ruled-line track runs; whether the caret's move-cursor state is on.
    virtual bool IsRuledTrackRunning() const { return false; }
    virtual bool IsMoveCursorOn() const { return false; }
    // On a hyperlink at the caret: fires xvlHyperLinkClicked with its address and sub-address and
    // answers true; false (nothing fired) elsewhere.
    virtual bool ClickHyperlinkAtCaret() { return false; }
    // On an embedded object at the caret: runs its verb, true; on a document button at the caret:
    // fires xvlDocumentButtonClicked (tag, tag type, 1), true; false elsewhere.
    virtual bool RunObjectAtCaret(bool /*allowVerb*/) { return false; }
    // The in-place figure editor of function mode 10: whether it refuses the page and screen
    // moves; its own undo (true when it took the undo).
    virtual bool InPlaceEditorRefuses() const { return false; }
    virtual bool UndoInPlaceEditor() { return false; }
    // Cancels the mouse states of the three sheets.
    virtual void CancelSheetMouseStates() {}
    // Hands a command (2042) to the pane manager; finishes or cancels the pane manager's current
    // operation.
    virtual void RunPaneManagerCommand(int32_t /*command*/) {}
    virtual void EndPaneOperation(bool /*finish*/) {}
    // The shortcut-menu kind the range object reports at the caret, with the caret's point in
    // screen coordinates; 0 for none.
    virtual int32_t ShortcutMenuKindAtCaret(plat::gfx::Point& /*screenPoint*/) { return 0; }
    // Toggles bit 0 of the OLE-frame display flags of the active pane's view settings and applies
    // them: 1 with the two values recorded for it, 0 without a pane.
    virtual int32_t ToggleOleFrameDisplay(int32_t& /*value1*/, int32_t& /*value2*/) { return 0; }
    // ---- end of command handlers ----
};

}  // namespace vlk
