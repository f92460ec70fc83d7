#pragma once
// The editing controller of one edit root object: what the current function mode makes of a
// mouse button in a pane, and the deferred click of a document button. The edit root object
// owns it (CEditPublic::AdoptController); InstallEditController puts one on a control's edit
// root object.

#include <cstdint>

#include "control/editing/edit_controller_site.h"
#include "control/editing/edit_mouse.h"

namespace vlk {

class CEditPublic;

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
    // The caret's moves in control function mode 6: the arrows (codes 0-3) are the frame unit's
    // frame-selection arrows (FrameArrow); other moves are not taken (0).
    int32_t MoveInFrameMode(int32_t code) override;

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
    // A client point of the active sheet hits the layout (a page lies under it).
    bool HitTestSheetPoint(plat::win::WindowHandle sheet, plat::gfx::Point point) override;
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
    // cursor's track), 12 (the zoom frame) and 13 (the rectangle unit).
    static bool IsModeObjectMode(int32_t mode);
    // Their press at a page point (mode 2 refuses, with the beep, a point in page view outside
    // the body, footnote and layout-box texts, and a track the cursor refuses ends the press;
    // mode 12 confirms a zoom frame that waits for its first press; mode 13 lets the rectangle
    // unit take the press), the caret placed at the point: 1 when taken.
    int32_t PressWithModeObject(int32_t mode, const CEditMouse::CPagePoint& at, uint32_t keyFlags);
    // Their drag step: the caret follows the pointer while the track runs, the zoom frame or
    // the rectangle's dragged edge with it.
    void DragWithModeObject(int32_t mode, const CEditMouse::CPagePoint& at);
    // Their release: the track ends, the zoom frame is confirmed, the rectangle's press ends
    // (xvlRectStatusChanged (1)). 1 when something ended.
    int32_t ReleaseWithModeObject(int32_t mode, uint32_t keyFlags);

public:
    // ---- end of mouse entry ----

private:
    CEditPublic& root_;
};

// Makes a controller for the edit root object and hands it over; false when memory runs out
// (the object then keeps the site that has nothing there).
[[nodiscard]] bool InstallEditController(CEditPublic& root);

}  // namespace vlk
