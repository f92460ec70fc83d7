#pragma once
// The document window's share of its control's events: the embedded-object events and the
// ruled-line operation's progress go on to the system library's window-event procedure
// (ONWINDOWSDELEGATE) with the active window, as the host's window hands them on, so that a chart
// frame made or activated by the user reaches the chart code and the ruled-line mode's hints and
// function-key captions follow the operation. The other events are printed only.

#include <span>

#include "common/macro_value.h"
#include "control/core/shell/control_events.h"

namespace khost {

// Hands the event on when it is one the window forwards. A failure of the library's handler is
// printed ("event NAME failed (code)") and goes no further: the control fired the event and does
// not hear of it.
void ForwardWindowEvent(const vlk::ControlEventInfo& event, std::span<kelto::CMacroValue> values);

}  // namespace khost
