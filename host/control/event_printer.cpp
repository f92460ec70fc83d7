/*
 * Writes the name and the comma-separated values before the forwarder runs, so the line shows the
 * values as fired even if the forwarder changes them in the span.
 */
#include "host/control/event_printer.h"

#include "common/macro_value.h"
#include "control/core/shell/control_events.h"
#include "host/script/value_text.h"
#include "platform/util/utf16_string.h"

namespace khost {

void CEventPrinter::Event(const vlk::ControlEventInfo& event, std::span<kelto::CMacroValue> values) {
    out_ << "event " << plat::Utf16ToUtf8(event.name) << '(';
    for (size_t i = 0; i < values.size(); ++i) out_ << (i ? ", " : "") << ValueText(values[i]);
    out_ << ")\n";
    if (forward_) forward_(event, values);
}

}  // namespace khost
