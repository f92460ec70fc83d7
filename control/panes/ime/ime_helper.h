#pragma once
// The control's input-method helper: the connection between the control and the input method.
// It owns the composition display while a composition is under way. The composition display
// and the input-method library calls come later; what the panes call now is the finishing of
// a composition and the test whether a sheet shows one.

#include <cstdint>

namespace vlk {

class CTileSheet;
class CVireonControl;
struct DeviceContext;

class CImeHelper {
public:
    explicit CImeHelper(CVireonControl* control) : control_(control) {}

    // Ends the composition under way: when a composition display exists and no result is
    // being inserted, destroys it and tells the input method to close and complete the
    // composition. True when it did.
    bool FinishComposition();
    // True when the composition display exists and draws on this sheet.
    bool ShowsCompositionOn(const CTileSheet* sheet) const;
    // Draws the composition text again on a sheet's drawing DC after the sheet painted over it,
    // and moves the input method's composition window to it. Nothing while no composition
    // display exists.
    void RedrawComposition(const DeviceContext& dc);
    // True while a composition display exists.
    bool HasComposition() const { return false; }

    CVireonControl* GetControl() const { return control_; }

private:
    CVireonControl* control_;
};

}  // namespace vlk
