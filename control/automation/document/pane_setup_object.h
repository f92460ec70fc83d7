#pragma once
// The base of a pane's setup objects (draft setup, image setup, grid): the control they were
// made for (calls answer nothing once it is gone), the owner that answers Parent until it goes,
// and the link to the pane's tile whose view settings they show.

#include "common/dispatch/automation_object.h"
#include "common/macro_args.h"
#include "common/macro_value.h"
#include "control/automation/document/tile_view_link.h"
#include "control/automation/formats/content_formats.h"
#include "control/core/shell/live_control.h"

namespace vlk {

class CTileChild;
class CVireonControl;

template <class Derived>
class CPaneSetupObject : public kelto::CAutomationObject<Derived, CLiveControlDispatchPart<Derived>> {
public:
    CPaneSetupObject(const CPaneSetupObject&) = delete;
    CPaneSetupObject& operator=(const CPaneSetupObject&) = delete;

    bool IsControlLive() const { return live_.IsLive(); }
    // The owner going away: Parent answers nothing from then on.
    void DetachParent() { parent_ = nullptr; }

    void GetApplication(kelto::CMacroArgs&, kelto::CMacroValue& result) { StoreApplicationObject(result); }
    void GetParent(kelto::CMacroArgs&, kelto::CMacroValue& result) {
        if (parent_ != nullptr) result.SetObject(parent_, kelto::macro_ref::kAddRef);
    }

protected:
    // `parent` (not owned) answers Parent; `tile` is the pane's tile.
    CPaneSetupObject(CVireonControl& control, kelto::CDispatchPart* parent, CTileChild* tile)
        : control_(control), live_(control), parent_(parent), view_(tile) {}
    ~CPaneSetupObject() override = default;

    CVireonControl& control_;
    CLiveControlRef live_;
    kelto::CDispatchPart* parent_;
    CTileViewLink view_;
};

}  // namespace vlk
