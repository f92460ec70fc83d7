#pragma once
// The macro library's object ("VL.Macros.1", made by MacroEngine.CreateObject): lists the
// macros of a macro file. This host keeps no macros of its own; it checks that the file can be
// read, which is what a list needs first.

#include "common/dispatch/automation_object.h"
#include "common/macro_args.h"
#include "common/macro_value.h"

namespace khost {

// The status xvlGetList raises for a macro file it cannot read.
inline constexpr int32_t kMacroFileUnreadable = static_cast<int32_t>(0x8007000A);

class CMacrosObject : public kelto::CAutomationObject<CMacrosObject> {
public:
    static const kelto::MemberTableDesc kMembers;

    // xvlGetList(path, kind): raises kMacroFileUnreadable when the file cannot be opened.
    void GetList(kelto::CMacroArgs& args, kelto::CMacroValue& result);
};

}  // namespace khost
