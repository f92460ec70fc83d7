/*
 * Compares addresses along the live list before reading anything, so a departed control is not
 * touched; the serial then tells a reused address apart.
 */
#include "control/core/shell/live_control.h"

#include "control/core/shell/vireon_control.h"

namespace vlk {

bool CLiveControlRef::IsLive() const {
    for (const CVireonControl* live = CVireonControl::FirstLiveControl(); live != nullptr; live = live->GetNextControl()) {
        if (live != &control_) continue;
        if (serial_ == 0) serial_ = live->GetSerial();
        return live->GetSerial() == serial_;
    }
    return false;
}

}  // namespace vlk
