#pragma once
// The window side of the control as the control holds it: the control owns the object and
// lets it go with itself; the panes layer (control/panes/tiles/control_panes.h) gives its
// contents.

namespace vlk {

class IControlPanes {
public:
    virtual ~IControlPanes() = default;
};

}  // namespace vlk
