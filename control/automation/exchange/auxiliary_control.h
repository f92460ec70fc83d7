#pragma once
// A control made for one job of the exchange: a conversion or a snapshot. It has an engine of
// its own and no window, starts in function mode 1, never opens a host session, and is dropped
// with its engine when the job is done.

#include <cstdint>

#include "control/core/shell/vireon_control.h"

namespace vlk {

class CAuxiliaryControl {
public:
    // Builds the engine without a window for the auxiliary mode (auxiliary_mode) on behalf of
    // owner (CVireonControl::BuildHelperEngine, through the installed engine assembly) and
    // switches to function mode 1; Built tells whether it worked (not when memory ran out).
    CAuxiliaryControl(int32_t mode, CVireonControl& owner);
    ~CAuxiliaryControl();
    CAuxiliaryControl(const CAuxiliaryControl&) = delete;
    CAuxiliaryControl& operator=(const CAuxiliaryControl&) = delete;

    bool Built() const { return built_; }
    CVireonControl& Control() { return control_; }

    // Lays the document out again from its first page: 1, or the pagination's failure (-7 when
    // the control has no layout).
    [[nodiscard]] int32_t Relayout();

private:
    CVireonControl control_;
    bool built_ = false;
};

}  // namespace vlk
