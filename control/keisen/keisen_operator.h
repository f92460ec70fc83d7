#pragma once
// The short-lived service object through which panes, the edit controller, the editing engine
// and the clipboard run single ruled-table actions of a control's document. Made by the
// document model's area-object factory; the caller deletes it (Release). It keeps the error
// code of the last failed action.

#include <cstdint>

#include "control/textstore/area_object.h"

namespace vlk {

class CVireonControl;

class CKeisenOperator final : public CAreaObject {
public:
    explicit CKeisenOperator(CVireonControl& control) : control_(control) {}

    CVireonControl& GetControl() const { return control_; }
    // The error code of the last failed action; meaningful only after a failure (0 before any).
    int32_t GetLastError() const { return error_; }

private:
    int32_t error_ = 0;
    CVireonControl& control_;
};

}  // namespace vlk
