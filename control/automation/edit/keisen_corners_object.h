#pragma once
// IKeisenCorners: the corners of a trace gesture (operation kind 2) as IKeisenMake hands them
// out: their count, and the last one taken back.

#include "common/dispatch/automation_object.h"
#include "common/macro_args.h"
#include "common/macro_value.h"
#include "control/core/shell/live_control.h"

namespace vlk {

class CKeisenMake;

class CKeisenCorners final : public kelto::CAutomationObject<CKeisenCorners, CLiveControlDispatchPart<CKeisenCorners>> {
public:
    static const kelto::MemberTableDesc kMembers;

    explicit CKeisenCorners(CKeisenMake& make) : make_(&make) {}

    bool IsControlLive() const;
    // The make object goes: the collection answers nothing from now on.
    void Detach() { make_ = nullptr; }

    void GetApplicationProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetParentProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetCountProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // DeleteLast: during a gesture one step back (a trace loses its last corner and goes on;
    // other gestures end); false in state 1.
    void CallDeleteLast(kelto::CMacroArgs& args, kelto::CMacroValue& result);

private:
    CKeisenMake* make_;
};

}  // namespace vlk
