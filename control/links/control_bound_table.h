#pragma once
// The common start of the document-wide link tables and settings objects that the document
// model makes on first request: each is bound to the control that owns the document.

#include <cstdint>

#include "control/core/shell/vireon_control.h"

namespace vlk {

class CControlBoundTable {
public:
    CControlBoundTable() = default;
    CControlBoundTable(const CControlBoundTable&) = delete;
    CControlBoundTable& operator=(const CControlBoundTable&) = delete;

    // Binds the object to the control that owns the document; 1 on success.
    [[nodiscard]] int32_t Init(CVireonControl* control) {
        control_ = control;
        return 1;
    }
    CVireonControl* GetControl() const { return control_; }

private:
    CVireonControl* control_ = nullptr;
};

}  // namespace vlk
