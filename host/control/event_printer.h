#pragma once
// The host's sink of a control's events: prints every event as it is fired, one line each
// ("event xvlFunctionIn(1)"), then hands it to the forwarder when one is set; its questions get
// the sink's own answers, those of a host without a user (no answer to an inquiry, no password).

#include <functional>
#include <ostream>

#include "control/core/shell/control_event_sink.h"

namespace khost {

class CEventPrinter final : public vlk::IControlEventSink {
public:
    explicit CEventPrinter(std::ostream& out) : out_(out) {}

    void Event(const vlk::ControlEventInfo& event, std::span<kelto::CMacroValue> values) override;

    using Forward = std::function<void(const vlk::ControlEventInfo& event, std::span<kelto::CMacroValue> values)>;
    void SetForward(Forward forward) { forward_ = std::move(forward); }

private:
    std::ostream& out_;
    Forward forward_;
};

}  // namespace khost
