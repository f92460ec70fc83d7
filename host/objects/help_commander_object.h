#pragma once
// The help commander ("VL.HelpCommander.1", made by the macro engine): the component that
// demonstrates a help command's dialog operations in the help viewer. This host has no viewer:
// each call is noted in the help record (help_record.h).

#include "common/dispatch/automation_object.h"
#include "common/macro_args.h"
#include "common/macro_value.h"

namespace khost {

class CHelpCommanderObject : public kelto::CAutomationObject<CHelpCommanderObject> {
public:
    static const kelto::MemberTableDesc kMembers;

    // HLPCMD_SetHWND(kind, window): "SetHWND|kind|window".
    void SetHwnd(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // HLPCMD_OperateDialog(dialog, flag, value, text, first): "OperateDialog|name|flag|value|text|first".
    void OperateDialog(kelto::CMacroArgs& args, kelto::CMacroValue& result);
};

}  // namespace khost
