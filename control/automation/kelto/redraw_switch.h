#pragma once
// The control's drawing switch over its panes (IControlRedraw): AutoRedraw reads and sets it,
// and the control turns drawing on around a question to the host. Drawing off hides the sheet
// caret, sends the control window the redraw-off message and sets the redraw-off bit of the
// default view settings and of every tile's; on undoes all three. The redraw lock, while set, holds drawing off whatever the switch.

#include <cstdint>

#include "control/core/shell/control_redraw.h"

namespace vlk {

class CVireonControl;

class CRedrawSwitch final : public IControlRedraw {
public:
    // The redraw-off bit of a settings block's mark flags.
    static constexpr uint32_t kRedrawOffBit = 0x20000;

    explicit CRedrawSwitch(CVireonControl& control) : control_(control) {}

    int32_t GetDrawingState() const override;
    void SetRedraw(bool on) override;

    bool IsLocked() const { return locked_; }
    void SetLocked(bool locked) { locked_ = locked; }

private:
    CVireonControl& control_;
    bool autoRedraw_ = true;
    bool locked_ = false;
};

}  // namespace vlk
