/*
 * Passes two reports on to the host as events: a change of the present style as three yes-or-no
 * values, and the text of an unknown tag as one string value.
 */
#include <string>

#include "common/macro_string.h"
#include "common/macro_value.h"
#include "common/runtime/macro_error.h"
#include "control/core/shell/control_events.h"
#include "control/core/shell/vireon_control.h"

namespace vlk {

namespace {

constexpr uint32_t kPresentFontBit = 0x01;
constexpr uint32_t kPresentPointBit = 0x02;
constexpr uint32_t kPresentParagraphStyleBit = 0x10;

}  // namespace

// Other bits are ignored, yet the event still fires: 0x12 gives false, true, true, and 0x04 gives
// three times false.
void CVireonControl::FirePresentStyleChanged(uint32_t changeBits) {
    FireEventValues(event_id::kPresentStyleChanged,
                    {(changeBits & kPresentFontBit) != 0, (changeBits & kPresentPointBit) != 0,
                     (changeBits & kPresentParagraphStyleBit) != 0});
}

void CVireonControl::FireCursorOnUnknownTag(std::u16string_view text) {
    try {
        // A string view need not end in a null character, which c_str() guarantees.
        const std::u16string terminated(text);
        kelto::CMacroValue value;
        value.SetString(kelto::CMacroString::ConstructFromWide(terminated.c_str()));
        FireEvent(event_id::kCursorOnUnknownTag, {&value, 1});
    } catch (const kelto::CMacroException&) {
        kelto::ResetMacroError();  // no memory for the text: the report is dropped
    }
}

}  // namespace vlk
