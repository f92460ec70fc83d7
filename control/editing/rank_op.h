#pragma once
// The object that the outline-rank commands make over a control for one call: it keeps the
// control and the control's edit root object, through which the rank operations work.

#include "control/core/shell/vireon_control.h"
#include "control/editing/edit_public.h"

namespace vlk {

class CRankOp {
public:
    explicit CRankOp(CVireonControl& control)
        : control_(control), root_(dynamic_cast<CEditPublic*>(control.GetEditRoot())) {}
    virtual ~CRankOp() = default;
    CRankOp(const CRankOp&) = delete;
    CRankOp& operator=(const CRankOp&) = delete;

    CVireonControl& GetControl() const { return control_; }
    // Null when the control has no edit root object.
    CEditPublic* GetEditRoot() const { return root_; }

private:
    CVireonControl& control_;
    CEditPublic* root_;
};

}  // namespace vlk
