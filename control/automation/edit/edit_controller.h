#pragma once
// The editing controller of one edit root object: what the current function mode makes of a
// mouse button in a pane, and the deferred click of a document button. The edit root object
// owns it (CEditPublic::AdoptController); InstallEditController puts one on a control's edit
// root object.

#include <cstdint>
#include <string>
#include <utility>

#include "control/automation/edit/keisen_cursor_engine.h"
#include "control/editing/edit_controller_site.h"
#include "control/editing/edit_mouse.h"

namespace vlk {

class CEditPublic;
class CFrameUnit;

class CEditController final : public IEditControllerSite {
public:
    explicit CEditController(CEditPublic& root) : root_(root) {}
    CEditController(const CEditController&) = delete;
    CEditController& operator=(const CEditController&) = delete;

    // The mode objects (controller_mode_objects.cpp): the object of a caret mode
    // (MakeEditModeObject), the mode commands handed to the caret's object, and the frame unit's
    // and the ruled-line cursor's answers (none without the object).
    std::unique_ptr<IEditModeObject> MakeModeObject(int32_t caretMode) override;
    int32_t RunModeObjectCommand(uint32_t command) override;
    int32_t FrameStage() const override;
    int32_t FrameSubMode() const override;
    bool IsFrameOperationRunning() const override;
    bool IsFrameBeingEdited() const override;
    bool IsRuledTrackRunning() const override;
    // The caret's move-cursor mode (IDocument xvlMoveCursorMode) is on.
    bool IsMoveCursorOn() const override;
    // The maker of the ruled-line engines that the ruled-line cursor starts (the document's by
    // default).
    void SetKeisenEngineMaker(KeisenEngineMaker maker) { keisenEngineMaker_ = std::move(maker); }
    // IKeisenMake and IKeisenModify on the operation of the caret's ruled-line cursor
    // (keisen_make_object.h, keisen_modify_object.h).
    plat::ComPtr<kelto::CDispatchPart> MakeKeisenMakeObject() override;
    plat::ComPtr<kelto::CDispatchPart> MakeKeisenModifyObject(int32_t execMode) override;
    // The rectangle unit of function mode 13 started at the caret (CRectUnit::StartAtCaret) and
    // handed out as IRectangleUnit (rect_unit_object.h).
    plat::ComPtr<kelto::CDispatchPart> MakeRectUnitManager(int32_t kind) override;
    // The caret's moves in control function mode 6: the arrows (codes 0-3) are the frame unit's
    // frame-selection arrows (FrameArrow); other moves are not taken (0).
    int32_t MoveInFrameMode(int32_t code) override;
    // The frame marked on its page through the frame unit (FrameOpAtPage).
    bool MarkFrameOnPage(int32_t frame, bool toggle) override;
    // The frames dragged past the sheet go on as a drag of their data (DragSelectedFramesOut).
    void DragFramesOut() override;
    // The selected frames deleted by the frame-selection editor (CFrameSelectionEdit::DeleteSelection).
    int32_t DeleteSelectedFrames() override;
    // The caret without a caret of its own placed at a page point: a running frame operation
    // follows the point. 1.
    int32_t PlaceAtPoint(int32_t x, int32_t y) override;
    // Text typed into the result of the document-information field at position (the caret's
    // text) becomes the value of its item: a field-edit object made for the call gives the
    // field its shown text again.
    void RefreshDocInfoField(CParaCursor& cursor, int32_t position) override;

    // The document button's click that a press on it left: the in-text item at the caret
    // (ReadItemTextAtCaret) is queued as the control's button click {sub-kind, text}, which the
    // control's window fires as xvlDocumentButtonClicked. 1 when it was queued; 0 when there is
    // no readable item or nothing could be posted.
    int32_t RunCaretClickCommand(CVireonControl& control, CEditCaret& caret) override;

    // The item-text key command: on a document button at the caret (ReadItemTextAtCaret) fires
    // xvlDocumentButtonClicked (text, sub-kind, shiftState) at once; false, nothing fired,
    // where the caret stands at no readable button.
    bool FireButtonAtCaret(int32_t shiftState);

    // ---- Mouse entry (mouse_entry.cpp) ----
    // Button down: button 1 tracked and the mouse captured to the pane; in the print screen
    // type nothing more (0). Any input-method composition is finished. A press in a pane of
    // another tile activates it (xvlBeforeDeactivatePane, xvlActivatePane; the zoom mode ends
    // first, the rectangle mode refuses: 0). The point is taken to the page under it (none: 0),
    // then by function mode: 1 and 9 a Control press lists the selection, a press other than
    // Shift alone or a triple click drops it, then the text press; 4 the range press; 5 the
    // caret placed at the point (xvlPointStatusChanged (2 with Control, else 1); a refusal
    // beeps); 3 and 6 place the caret; 11 and 14 return to mode 1 (the field-edit object
    // finishing) and place the caret; 2, 12 and 13 go to the mode's object (below); 15 takes
    // the press and does nothing (1); the others the text press.
    int32_t LeftButtonDown(plat::win::WindowHandle pane, plat::gfx::Point point, uint32_t keys) override;
    // Button up: a deferred click that the pointer did not drag away from runs (its result);
    // otherwise by function mode: 1 and 9 the drag selection ends, 4 the range's extension
    // ends, 2, 12 and 13 the mode object's press ends, 15 answers 1. Button 1 stops being tracked, the capture is released and any
    // deferred click is dropped.
    int32_t LeftButtonUp(plat::win::WindowHandle pane, plat::gfx::Point point, uint32_t keys) override;
    // Double click: button 1 tracked with state 2 and the mouse captured; in function modes 1,
    // 4 and 9 the word under the pointer is selected (CEditMouse::OnDoubleClick). 0.
    int32_t LeftButtonDoubleClick(plat::win::WindowHandle pane, plat::gfx::Point point, uint32_t keys) override;
    // The shortcut menu (shortcut_menu_kind.cpp). Its kind at the caret, with the pane caret's
    // screen point: in function modes 1 and 9 2 while there are ranges, else by the caret's box
    // (6: 18, 7: 10, 8: 17, 13: 19, text 1); in mode 6 0 while a frame operation runs, 43 with
    // several frames selected, else by the frame's kind (embedded object 18, layout box 16, merge
    // field 17, others 0); mode 10 29; mode 16 1; other modes 0.
    int32_t ShortcutMenuKindAtCaret(plat::gfx::Point& screenPoint) override;
    // Right button down: button 2 tracked; in function modes 1 and 9 the caret goes to the text
    // under the pointer unless there is a selection; a kind other than 0 fires
    // xvlShortcutMenuRequired (kind, the press point on the screen). 1 when it fired. Up: button
    // 2 released.
    int32_t RightButtonDown(plat::win::WindowHandle pane, plat::gfx::Point point, uint32_t keys) override;
    int32_t RightButtonUp(plat::win::WindowHandle pane, plat::gfx::Point point, uint32_t keys) override;
    // A client point of the active sheet hits the layout (a page lies under it).
    bool HitTestSheetPoint(plat::win::WindowHandle sheet, plat::gfx::Point point) override;
    // The cursor of the controller's modes (controller_cursor.cpp): in function mode 2 the
    // ruled-line tool's pencil, its eraser while an erasing track runs; in mode 6 the point
    // cursor while the frame unit chooses a point, else by the box under the pointer: a frame
    // (hit kinds 4, 6, 8) may be picked up outside the operation sub-mode, a text box (2, 3, 9)
    // shows the I-beam but in that sub-mode, anything else the arrow; mode 10 leaves the
    // cursor as it is.
    int32_t ModeCursorShape(int32_t mode, plat::gfx::Point point) override;
    // A drag step of button 1 at a client point of the active sheet: in function modes 1, 4
    // and 9 the drag selection (CEditMouse::DragStep); in 5, 11, 14, 15 and 16 the caret
    // follows the pointer. 1 when a selection began.
    int32_t MoveMouseSelection(plat::win::WindowHandle sheet, plat::gfx::Point point, uint32_t messageKeys) override;

private:
    // A client point of the active sheet as the page under it (page -1: none).
    CEditMouse::CPagePoint PagePointAt(plat::gfx::Point point) const;
    // Makes the tile that holds the pane the active one when it is not; false when the
    // function mode refuses to leave its pane.
    bool ActivatePaneOf(plat::win::WindowHandle pane);
    // The function modes whose button 1 goes to the caret's mode object: 2 (the ruled-line
    // cursor's track), 6 (the frame unit's operation), 12 (the zoom frame) and 13 (the rectangle
    // unit).
    static bool IsModeObjectMode(int32_t mode);
    // Their press at a page point (mode 2 refuses, with the beep, a point in page view outside
    // the body, footnote and layout-box texts, and a track the cursor refuses ends the press;
    // mode 12 confirms a zoom frame that waits for its first press; mode 13 lets the rectangle
    // unit take the press), the caret placed at the point: 1 when taken.
    int32_t PressWithModeObject(int32_t mode, const CEditMouse::CPagePoint& at, uint32_t keyFlags);
    // Their drag step: the caret follows the pointer while the track runs, the zoom frame, the
    // rectangle's dragged edge or the running frame operation (its cursor 124 with Control, else
    // 125) with it.
    void DragWithModeObject(int32_t mode, const CEditMouse::CPagePoint& at, uint32_t keyFlags);
    // Function mode 6: the press begins the frame unit's operation at the point (in point
    // selection only on a frame; in frame selection a press on a marked frame, without Shift
    // and Alt, begins their move); a press that begins none is a press in the text.
    int32_t PressInFrameSelection(const CEditMouse::CPagePoint& at, uint32_t keyFlags);
    // In the frame unit's sub-mode 2: whether the point lies on a marked frame.
    bool IsOnMarkedFrame(const CFrameUnit& unit, const CEditMouse::CPagePoint& at) const;
    // The release in the frame creation: the frame being made ends at the point (or at the last
    // point it followed when the pointer is off the pages) and is made. 1 when it was.
    int32_t ReleaseInFrameCreation(const CEditMouse::CPagePoint& at);
    // Their release: the track ends, the frame operation completes, the zoom frame is
    // confirmed, the rectangle's press ends (xvlRectStatusChanged (1)). 1 when something ended.
    int32_t ReleaseWithModeObject(int32_t mode, uint32_t keyFlags);

public:
    // ---- end of mouse entry ----

    // ---- Editing keys and the caret's context (controller_keys.cpp) ----
    // Tab and Shift+Tab at an input field: the caret to the next or previous field item it can
    // stand at (CEditCaret::JumpFieldNext / JumpFieldPrev). 1 when it moved.
    int32_t JumpToInputField(CEditCaret& caret, bool forward) override;
    // The editing keys at the caret, each through the edit cursor or a caret move:
    //   Shift+Delete         the caret's line with its break (DeleteCaretLine)
    //   Shift+Insert         every kept deleted run back (UndeleteAtCaret, all)
    //   Ctrl+Shift+Y         the last deleted run back (UndeleteAtCaret)
    //   Ctrl+Shift+Backspace from the start of the caret's line to the caret (DeleteLineLeft)
    //   Ctrl+Shift+H         from the caret to the end of its line (DeleteLineRight)
    //   Ctrl+Shift+B         the page break ending the caret's paragraph released
    //   Shift+Enter          the second return kind (InsertBreak kind 5), its break step filled
    //   Enter                by the caret's context: 1 and 4 a paragraph break (the break's
    //                        step), 2 the jump over the input field at the line end (1399, 3),
    //                        3 the jump to the previous field (1399, 2)
    //   Ctrl+Enter (0) and Ctrl+Shift+Enter (1): NextPlace, argument the extend flag; in
    //                        context 2 Ctrl+Shift+Enter jumps to the next field (1399, 1)
    //   Ctrl+, (0) and Ctrl+Shift+, (1): NextFieldPlace, argument the extend flag
    // Ctrl+Y (context operation 2) is refused. 1 done, 0 refused.
    int32_t RunEditKey(EditKey key, int32_t argument, CMacroStep& step) override;
    // The next place by the caret's context (CEditPublic::GetCaretContext): 1 and 4 move to the
    // cell below in a ruled-line line (code 6, 1384) or to the next line's start (code 18,
    // 1362), extending the selection with `extend`; 2 the jump over the input field at the line
    // end (1399, 3); 3 the jump to the previous field (1399, 2). The step is filled on success.
    int32_t NextPlace(bool extend, CMacroStep& step);
    // The next field place: a line ending with an input field jumps past it (code 33, 1399, 3);
    // else in field mode (document state bit 0) the jump to the previous field (1399, 2), else
    // the next line's start (code 18, 1362, 1).
    int32_t NextFieldPlace(bool extend, CMacroStep& step);

    // ---- Operations over the selection (controller_selection.cpp) ----
    // Runs one operation over the selection (the caret's open range and the listed ranges) in
    // the edit bracket, after finishing any input-method composition: 0 copies the text of every
    // text range to the clipboard (the control's window its owner), 1 copies and then deletes the
    // caret's open range, 2 deletes the caret's open range (the text goes as typing over it
    // would take it; rectangle ranges are not taken). Afterwards a range that was not open is
    // cancelled unless KeyAssign is 1; a copy leaves bits 30 and 31 of the document state word
    // as they were. The transfer status: 1 done; 0 nothing selected, an operation the range
    // objects do not run yet, or a cut or deletion with no open range; -3 the clipboard is held
    // by another; -7 memory ran out; -32 the deletion failed (with a beep) or a range's text is
    // gone. A class-library exception cancels the caret's range and passes on.
    int32_t RunEditOperation(int32_t code, void* out) override;

    // ---- Items at the caret (controller_items.cpp) ----
    // The in-text item at the caret: 0 when the caret stands at no field item (a plain unit, the
    // text's end, another item type); else its field kind in `kind`, and 1 with the anchored
    // frame's index in `frame` for a frame anchor (kind 48), 2 for any other field.
    int32_t QueryItemAtCaret(int32_t& kind, int32_t& frame);
    // On a frame anchored at the caret whose frame carries a hyperlink: fires
    // xvlHyperLinkClicked (address, sub-address) and answers true; false, nothing fired,
    // elsewhere.
    bool ClickHyperlinkAtCaret() override;
    // The link click a press on a frame box left (its key's frame identifier in the first word):
    // fires xvlHyperLinkClicked (address, sub-address) of the frame's hyperlink, 1; 0 when the
    // frame has none.
    int32_t RunBoxClickCommand(CVireonControl& control, int32_t frame, int32_t word2) override;
    // The link click of a field with a link target: fires xvlHyperLinkClicked (target, anchor), 1;
    // 0 when the event's strings cannot be made.
    int32_t RunLinkClickCommand(const std::u16string& target, const std::u16string& anchor) override;
    // CFrameController::HitTestFrameLink's frame; -1 without a frame controller.
    int32_t LinkFrameAt(int32_t page, const CALayoutPoint& point) override;
    // On a document button at the caret: fires xvlDocumentButtonClicked (text, sub-kind, 1) and
    // answers true; false elsewhere (embedded objects have no verbs to run here yet).
    bool RunObjectAtCaret(bool allowVerb) override;

    // ---- Frames whose anchors leave the text (controller_frame_deletion.cpp) ----
    // Whether the document's frame controller lets the frame go with its anchor: the frame
    // table holds it and no frame operation of the frame unit runs (the operation holds its
    // frames). False without a document or frame controller.
    bool CanDeleteFrame(int32_t frameIndex) override;
    // The frame controller deletes the frame (undo kept, taken off the layout and the frame
    // selection, its area drawn again); the caller removes the anchor. True when it went.
    bool DeleteFrame(int32_t frameIndex) override;

    // ---- The caret's paragraph command (controller_para_command.cpp) ----
    // The comment-line command number, the one paragraph command run here.
    static constexpr int32_t kParaCommandCommentLine = 110;
    // Runs a paragraph command on the caret's paragraph in the edit bracket, after finishing any
    // input-method composition. Only the comment-line switch runs: the first 32 bits of `value`
    // switch the comment-line attribute of the paragraph that holds the caret's line on (non-zero)
    // or off; the paragraph is laid out again, the lines from it to the text's end are redrawn
    // and the caret is placed again. A paragraph in a box of layout kind 9 or 4 refuses with
    // message 0x01011136 or 0x01011135, shown to the host through xvlInquireInstruction (button
    // set 1). 1 when the attribute was set; 0 when refused, for another command, without a
    // value or when the caret's paragraph is not there.
    int32_t RunParaCommand(int32_t command, const void* value);

    // ---- Panes, the frame object and the sheets' mouse (controller_panes.cpp) ----
    // The frame unit of the frame modes: active while it is at an operation stage (move,
    // resize, zoom, duplicate); its state word is its stage (0 without the unit).
    bool IsFrameObjectActive() const override;
    int32_t FrameObjectState() const override;
    // Every drag of the three mouse buttons is cancelled (released at the last point) and any
    // capture the mouse states still hold goes with them.
    void CancelSheetMouseStates() override;
    // Command 2042 switches the panes to the print-image screen type; other commands are not
    // the pane manager's and do nothing. Nothing without a pane manager.
    void RunPaneManagerCommand(int32_t command) override;
    void EndPaneOperation(bool finish) override;
    // Toggles bit 0 (shown) of the OLE-frame display record of the active tile's current block
    // and applies the settings to that tile: 1 with `value1` the new state (1 shown, 0 hidden)
    // and `value2` the block's target code (2, current), the arguments of the setters; 0 and
    // nothing changed without a pane manager, an active tile or its settings, or when memory
    // runs out.
    int32_t ToggleOleFrameDisplay(int32_t& value1, int32_t& value2) override;

    // ---- Paragraph-view notices (controller_paragraph_view.cpp) ----
    // The notice holds the paints of the active sheet (its deferred update) when it holds none
    // yet. The join update, with a held sheet: the lines from the joined paragraph to the end
    // of its text are repainted, the hold ends (what it gathered is painted once) and a caret
    // that fell out of the sheet is placed again (scrolled into view); false, nothing done,
    // without a held sheet. The cancel ends the hold; nothing without one.
    void BeginParagraphViewUpdate() override;
    bool UpdateJoinedParagraphView(CParaCursor& cursor, int32_t line) override;
    void CancelParagraphViewUpdate() override;

private:
    // Fires xvlHyperLinkClicked with the hyperlink of a frame of the frame table; false when the
    // frame carries none (or the event's strings cannot be made).
    bool FireFrameHyperlink(int32_t frame);
    // Fires xvlHyperLinkClicked with the two strings (null ones empty); false when the event's
    // strings cannot be made.
    bool FireHyperlink(const char16_t* address, const char16_t* subAddress);
    // The operation itself, inside RunEditOperation's frame.
    int32_t RunSelectionOperation(int32_t code);
    // The caret's open range removed from the text.
    int32_t DeleteOpenRange();
    // The field steps of contexts 2 and 3, shared by Enter and the next place.
    int32_t FieldStep(int32_t context, CMacroStep& step);

    CEditPublic& root_;
    KeisenEngineMaker keisenEngineMaker_ = MakeDocumentKeisenEngine;
    // The sheet whose paints a paragraph-view notice holds (0: none).
    plat::win::WindowHandle heldSheet_ = 0;
};

// Makes a controller for the edit root object and hands it over, and gives the document's frame
// controller the frame item edit; false when memory runs out (the object then keeps the site
// that has nothing there).
[[nodiscard]] bool InstallEditController(CEditPublic& root);

}  // namespace vlk
