#pragma once
// The window side of the control as the control holds it: the control owns the object and
// lets it go with itself; the panes layer (control/panes/tiles/control_panes.h) gives its
// contents.

namespace vlk {

class IControlPanes {
public:
    virtual ~IControlPanes() = default;
    // The control made its document empty: the layout manager and the edit root object the
    // panes worked on are gone, and new ones stand in their place.
    virtual void OnDocumentReset() = 0;
    // The container asked for a refresh of the active tile's rulers (the sheet's own refresh,
    // then rulers 0, 1 and 2), or of every sheet window of the control.
    virtual void RefreshActiveRulers() {}
    virtual void RefreshAllSheets() {}
};

}  // namespace vlk
