#pragma once
// The control's instance key: the pair by which the clipboard recognises data that a control of
// this process put there.

#include <cstdint>

namespace vlk {

class CVireonControl;

struct ControlInstanceKey {
    uint32_t serial = 0;   // the control's serial number in the process-wide list of live controls
    uint32_t process = 0;  // the current process's identifier
    bool operator==(const ControlInstanceKey&) const = default;
};

ControlInstanceKey GetInstanceKey(const CVireonControl& control);

}  // namespace vlk
