/*
 * Unpacks the low five bits of a mask, bit 0 first, into the sink's five flags; higher bits are
 * ignored.
 */
#include "control/shell/core/control_event_sink.h"
#include "control/shell/core/vireon_control.h"

namespace vlk {

void CVireonControl::FireInputStyleChanged(uint32_t bits) {
    if (eventSink_ == nullptr) return;
    eventSink_->InputStyleChanged((bits & 0x01) != 0, (bits & 0x02) != 0, (bits & 0x04) != 0, (bits & 0x08) != 0,
                                  (bits & 0x10) != 0);
}

}  // namespace vlk
