#pragma once
// The toolbox display's customise mode, which the run request asks by name, answered 0.

#include "common/dispatch/automation_object.h"
#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib::bench {

class CToolboxModeProcedures : public kelto::CAutomationObject<CToolboxModeProcedures> {
public:
    static const kelto::MemberTableDesc kMembers;
};
void CustomiseModeNone(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib::bench
