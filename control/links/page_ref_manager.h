#pragma once
// The document's page-reference settings and the links of its page references; made on first
// request and initialised from the control.

#include <cstdint>

#include "control/shell/vireon_control.h"

namespace vlk {

class CPageRefManager {
public:
    CPageRefManager() = default;
    CPageRefManager(const CPageRefManager&) = delete;
    CPageRefManager& operator=(const CPageRefManager&) = delete;

    // Binds the object to the control that owns the document; 1 on success.
    int32_t Init(CVireonControl* control) {
        control_ = control;
        return 1;
    }
    CVireonControl* GetControl() const { return control_; }

private:
    CVireonControl* control_ = nullptr;
};

}  // namespace vlk
