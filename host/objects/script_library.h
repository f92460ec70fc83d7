#pragma once
// A macro library loaded from a script (a project's `LoadLibrary(name, stored script)`): a
// procedure library with one procedure, named as the library, that runs the script as a macro
// (macro_run.h). While it is loaded it is one of the named procedures' libraries, asked after
// those already there, so it never hides a procedure of the host or of the system library.

#include <string>

#include "common/dispatch/automation_object.h"
#include "common/macro_args.h"
#include "common/macro_value.h"

namespace khost {

// The library's dispatch part: knows the library's name (in any letter case) and nothing else.
class CScriptLibraryPart : public kelto::CDispatchPart {
public:
    int32_t GetDispidOfName(const char16_t* name) override;
    // A method call runs the script; its result is whether every statement ran.
    void InvokeByDispid(int32_t dispid, const char16_t* name, uint32_t flags, kelto::CMacroArgs& args,
                        kelto::CMacroValue& result) override;

    std::u16string name;
    std::u16string script;
};

class CScriptLibrary : public kelto::CAutomationObject<CScriptLibrary, CScriptLibraryPart> {
public:
    static const kelto::MemberTableDesc kMembers;  // none: the part answers the one name
};

// A new library of that name and script, registered with the named procedures.
plat::ComPtr<kelto::CDispatchPart> LoadScriptLibrary(std::u16string name, std::u16string script);
// The library leaves the named procedures.
void UnloadScriptLibrary(kelto::CDispatchPart& library);

}  // namespace khost
