#pragma once
// The handlers of the command numbers that the control's key tables give: caret moves, editing
// keys, the ruled-line, frame, rectangle, zoom and point modes, keys passed on to the host and
// the commands that only consume their key. Each handler works on the caret of the control's
// edit root object or on the control, and records its step for macro recording when it ran.

#include <cstdint>

namespace vlk {

class CVireonControl;

class CControlCommands {
public:
    explicit CControlCommands(CVireonControl& control) : control_(control) {}

    // Runs the handler of `command`; false when the number has no handler. A handler that the
    // caret or the mode refuses changes nothing (it still counts as handled).
    bool Run(uint32_t command);
    // The answer of the last handler that ran: 1 (or the guard flag's state) when it acted, 0
    // when it was refused.
    int32_t LastAnswer() const { return lastAnswer_; }

private:
    CVireonControl& control_;
    int32_t lastAnswer_ = 0;
};

}  // namespace vlk
