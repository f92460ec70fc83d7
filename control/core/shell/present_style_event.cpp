#include "control/core/shell/control_events.h"
#include "control/core/shell/vireon_control.h"

namespace vlk {

namespace {

constexpr uint32_t kPresentFontBit = 0x01;
constexpr uint32_t kPresentPointBit = 0x02;
constexpr uint32_t kPresentParagraphStyleBit = 0x10;

}  // namespace

void CVireonControl::FirePresentStyleChanged(uint32_t changeBits) {
    FireEventValues(event_id::kPresentStyleChanged,
                    {(changeBits & kPresentFontBit) != 0, (changeBits & kPresentPointBit) != 0,
                     (changeBits & kPresentParagraphStyleBit) != 0});
}

}  // namespace vlk
