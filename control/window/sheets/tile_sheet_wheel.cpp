// The mouse wheel on a sheet: the wheel distance gathers notch by notch and then zooms (Ctrl)
// or scrolls the view as the sheet does.

#include "control/core/shell/vireon_control.h"
#include "control/window/sheets/sheet_numbers.h"
#include "control/window/sheets/tile_sheet.h"
#include "platform/win/input_state.h"
#include "platform/win/messages.h"

namespace vlk {

int32_t CTileSheet::OnWheel(uint32_t keyFlags, int16_t delta) {
    const CVireonControl* control = GetControl();
    if (plat::win::GetCapture() == 0 && control != nullptr && control->HasHostSession() &&
        (keyFlags & plat::win::MK_SHIFT) == 0) {
        TurnWheel(keyFlags, delta);
    }
    return 1;
}

void CTileSheet::TurnWheel(uint32_t keyFlags, int16_t delta) {
    wheelAccumulator_ = static_cast<int16_t>(wheelAccumulator_ - delta);
    if (wheelAccumulator_ >= kWheelNotch || wheelAccumulator_ <= -kWheelNotch) {
        if ((keyFlags & plat::win::MK_CONTROL) != 0) {
            WheelZoom();
        } else {
            WheelScroll();
        }
        wheelAccumulator_ = static_cast<int16_t>(wheelAccumulator_ % kWheelNotch);
    }
}

}  // namespace vlk
