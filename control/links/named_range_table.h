#pragma once
// The document's table of named ranges; made on request and initialised from the control.

#include <cstdint>

#include "control/shell/vireon_control.h"

namespace vlk {

class CNamedRangeTable {
public:
    CNamedRangeTable() = default;
    CNamedRangeTable(const CNamedRangeTable&) = delete;
    CNamedRangeTable& operator=(const CNamedRangeTable&) = delete;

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
