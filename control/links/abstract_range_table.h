#pragma once
// The document's abstract ranges: runs of body text grouped by a key (1 the summary's picked-out
// ranges, 2 the ranges that the select list hides); made on request, bound to the control.

#include "control/shell/vireon_control.h"

namespace vlk {

class CAbstractRangeTable {
public:
    explicit CAbstractRangeTable(CVireonControl* control) : control_(control) {}
    CAbstractRangeTable(const CAbstractRangeTable&) = delete;
    CAbstractRangeTable& operator=(const CAbstractRangeTable&) = delete;

    CVireonControl* GetControl() const { return control_; }

private:
    CVireonControl* control_;
};

}  // namespace vlk
