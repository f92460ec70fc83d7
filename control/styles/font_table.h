#pragma once
// The document font table: turns the 16-bit font ids that attributes, styles and page layouts
// hold into fonts. One belongs to each document model, which creates it empty with the control
// as its owner (the object through which its stream is created).

#include "control/shell/vireon_control.h"

namespace vlk {

class CFontTable {
public:
    explicit CFontTable(CVireonControl* owner) : owner_(owner) {}
    CFontTable(const CFontTable&) = delete;
    CFontTable& operator=(const CFontTable&) = delete;

    CVireonControl* GetOwner() const { return owner_; }

private:
    CVireonControl* owner_;
};

}  // namespace vlk
