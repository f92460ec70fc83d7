#include "control/core/shell/control_events.h"
#include "control/core/shell/vireon_control.h"

namespace vlk {

void CVireonControl::FireInputStyleChanged(uint32_t bits) {
    // The event's sixteen flags in order, one bit each from bit 0.
    const auto flag = [bits](int bit) { return static_cast<int32_t>((bits >> bit) & 1u); };
    FireEventValues(event_id::kInputStyleChanged,
                    {flag(0), flag(1), flag(2), flag(3), flag(4), flag(5), flag(6), flag(7), flag(8), flag(9),
                     flag(10), flag(11), flag(12), flag(13), flag(14), flag(15)});
}

}  // namespace vlk
