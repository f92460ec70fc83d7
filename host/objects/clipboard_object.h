#pragma once
// The clipboard component ("VL.Clipboard.1", made by MacroEngine.CreateObject): its `Formats`,
// the formats the process clipboard holds now, as far as their `Count`.

#include "common/dispatch/automation_object.h"
#include "common/macro_args.h"
#include "common/macro_value.h"

namespace khost {

class CClipboardObject : public kelto::CAutomationObject<CClipboardObject> {
public:
    static const kelto::MemberTableDesc kMembers;

    void GetFormats(kelto::CMacroArgs& args, kelto::CMacroValue& result);
};

class CClipboardFormatsObject : public kelto::CAutomationObject<CClipboardFormatsObject> {
public:
    static const kelto::MemberTableDesc kMembers;

    void GetCount(kelto::CMacroArgs& args, kelto::CMacroValue& result);
};

}  // namespace khost
