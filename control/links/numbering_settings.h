#pragma once
// The document's numbering settings and the links of its numbering fields; made on first request
// and initialised from the control.

#include <cstdint>

#include "control/shell/vireon_control.h"

namespace vlk {

class CNumberingSettings {
public:
    CNumberingSettings() = default;
    CNumberingSettings(const CNumberingSettings&) = delete;
    CNumberingSettings& operator=(const CNumberingSettings&) = delete;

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
