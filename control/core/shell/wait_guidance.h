#pragma once
// Tells the host that a long run is under way: xvlWaitGuidance 1 when made, 0 when it goes.

#include "control/core/shell/vireon_control.h"

namespace vlk {

class CWaitGuidance {
public:
    explicit CWaitGuidance(CVireonControl& control) : control_(control) { control_.FireWaitGuidance(kRunning); }
    ~CWaitGuidance() { control_.FireWaitGuidance(kEnded); }
    CWaitGuidance(const CWaitGuidance&) = delete;
    CWaitGuidance& operator=(const CWaitGuidance&) = delete;

private:
    static constexpr int32_t kRunning = 1;
    static constexpr int32_t kEnded = 0;

    CVireonControl& control_;
};

}  // namespace vlk
