#pragma once
// The host's work place (APPLICATION.WorkPlace): the floating panel of tools beside the
// document windows. `Dispel` takes it away before a file is loaded; this host runs without a
// display and shows no panel, so there is never one to take away.

#include "common/dispatch/automation_object.h"
#include "common/macro_args.h"
#include "common/macro_value.h"

namespace khost {

class CWorkPlaceObject : public kelto::CAutomationObject<CWorkPlaceObject> {
public:
    static const kelto::MemberTableDesc kMembers;

    void Dispel(kelto::CMacroArgs& args, kelto::CMacroValue& result);
};

}  // namespace khost
