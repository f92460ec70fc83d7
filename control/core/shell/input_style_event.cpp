#include "control/core/shell/control_events.h"
#include "control/core/shell/vireon_control.h"

namespace vlk {

void CVireonControl::FireInputStyleChanged(uint32_t bits) {
    // The event's flags in order, one bit each from bit 0.
    FireEventValues(event_id::kInputStyleChanged,
                    {(bits & 0x01) != 0, (bits & 0x02) != 0, (bits & 0x04) != 0, (bits & 0x08) != 0, (bits & 0x10) != 0});
}

}  // namespace vlk
