#pragma once
// Puts the two modified bits of the document state word back as they were when the scope began:
// for work that must not count as a change of the document (a copy, a refreshed field result, a
// decoration text rewritten to the same effect).

#include <cstdint>

#include "control/core/shell/vireon_control.h"

namespace vlk {

class CModifiedBitsScope {
public:
    static constexpr uint32_t kKeptBits = 0xC0000000u;

    explicit CModifiedBitsScope(CVireonControl* control)
        : control_(control), saved_(control != nullptr ? control->GetDocumentStateFlags() & kKeptBits : 0) {}
    ~CModifiedBitsScope() {
        if (control_ != nullptr) control_->SetDocumentStateFlags((control_->GetDocumentStateFlags() & ~kKeptBits) | saved_);
    }
    CModifiedBitsScope(const CModifiedBitsScope&) = delete;
    CModifiedBitsScope& operator=(const CModifiedBitsScope&) = delete;

private:
    CVireonControl* control_;
    uint32_t saved_;
};

}  // namespace vlk
