#pragma once
// The document's footnote settings and the links of its footnotes; made on first request and
// initialised from the control.

#include <cstdint>

#include "control/shell/vireon_control.h"

namespace vlk {

class CFootnoteManager {
public:
    CFootnoteManager() = default;
    CFootnoteManager(const CFootnoteManager&) = delete;
    CFootnoteManager& operator=(const CFootnoteManager&) = delete;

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
