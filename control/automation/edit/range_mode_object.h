#pragma once
// The range mode object: the object of caret mode 6 (control function mode 4, range selection).
// It works on the caret's current range; its state is that range's (1 once set up).

#include <cstdint>

#include "control/automation/edit/mode_object.h"

namespace vlk {

class CEditPublic;

class CRangeModeObject final : public CModeObject {
public:
    explicit CRangeModeObject(CEditPublic& root) : root_(root) {}

    [[nodiscard]] bool Start(int32_t /*stage*/) override { return true; }
    // The caret's current range's state; 0 without one.
    int32_t State() const override;

private:
    CEditPublic& root_;
};

}  // namespace vlk
