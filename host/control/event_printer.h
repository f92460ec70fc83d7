#pragma once
// The host's sink of a control's events: prints every event as it is fired, one line each
// ("event xvlFunctionIn(1)"), and gives the answers a host without a user gives (no stored
// answer to an inquiry, no password).

#include <ostream>

#include "control/shell/core/control_event_sink.h"

namespace khost {

class CEventPrinter final : public vlk::IControlEventSink {
public:
    explicit CEventPrinter(std::ostream& out) : out_(out) {}

    void Event(const vlk::ControlEventInfo& event, std::span<kelto::CMacroValue> values) override;
    int32_t InquireInstruction(uint32_t messageCode, int32_t buttonSet, uintptr_t window) override;
    void Guidance(int32_t code) override;
    bool InquirePassword(std::u16string& password) override;
    void Renamed(std::u16string_view path) override;

private:
    std::ostream& out_;
};

}  // namespace khost
