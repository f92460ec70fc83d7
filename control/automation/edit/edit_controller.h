#pragma once
// The editing controller of one edit root object: what the current function mode makes of a
// mouse button in a pane, and the deferred click of a document button. The edit root object
// owns it (CEditPublic::AdoptController); InstallEditController puts one on a control's edit
// root object.

#include <cstdint>

#include "control/editing/edit_controller_site.h"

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

    // Button down: button 1 tracked and the mouse captured to the pane; in the print screen
    // type nothing more (0). Any input-method composition is finished. Control mode 11 and 14
    // return to mode 1 (leaving mode 14 lets the field-edit object finish), mode 15 takes the
    // press and does nothing more (1). The presses of the other modes are not taken here (0).
    int32_t LeftButtonDown(plat::win::WindowHandle pane, plat::gfx::Point point, uint32_t keys) override;
    // Button up: a deferred click that the pointer did not drag away from runs (its result);
    // otherwise control mode 15 answers 1 and does nothing. Button 1 stops being tracked, the
    // capture is released and any deferred click is dropped.
    int32_t LeftButtonUp(plat::win::WindowHandle pane, plat::gfx::Point point, uint32_t keys) override;
    // Double click: button 1 tracked with state 2 and the mouse captured; the double-click step
    // of the text is not taken here (0).
    int32_t LeftButtonDoubleClick(plat::win::WindowHandle pane, plat::gfx::Point point, uint32_t keys) override;

private:
    CEditPublic& root_;
};

// Makes a controller for the edit root object and hands it over; false when memory runs out
// (the object then keeps the site that has nothing there).
[[nodiscard]] bool InstallEditController(CEditPublic& root);

}  // namespace vlk
