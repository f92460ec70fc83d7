/*
 * Ends the point mode from the destructor: capture first, then the status flag, then the event, so
 * the flag is already clear when the host hears of it. The control must outlive this object.
 */
#include "control/core/shell/point_mode_object.h"

#include "control/core/shell/control_events.h"
#include "control/core/shell/vireon_control.h"
#include "platform/win/input_state.h"
#include "platform/win/windows.h"

namespace vlk {

CPointModeObject::~CPointModeObject() {
    // A capture held elsewhere is not the mode's to release.
    const plat::win::WindowHandle window = control_.GetWindow();
    const plat::win::WindowHandle capture = plat::win::GetCapture();
    if (capture != 0 && (capture == window || plat::win::IsChild(window, capture))) {
        static_cast<void>(plat::win::ReleaseCapture());
    }
    control_.ClearStatusFlag(kPointModeFlag);
    control_.FireEventValues(event_id::kLock, {0, 0});
}

}  // namespace vlk
