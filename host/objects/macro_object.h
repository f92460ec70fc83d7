#pragma once
// One macro of a macro collection (macros_object.h): its name, kind and comments, and its
// project, whose element "Main" (a script element, TYPE 2) holds the macro's script. Script
// takes only a text that parses as a script (the engine's "SyntaxError" otherwise, the old script
// kept). Run runs the script through the project, with the objects the project loaded. Parent is
// the collection's parent (the application for the system macros, the document for a
// document's), Nothing once the collection has let the macro go.

#include <string>

#include "common/dispatch/automation_object.h"
#include "common/macro_args.h"
#include "common/macro_value.h"
#include "host/objects/macro_list_format.h"

namespace khost {

class CMacrosObject;
class CProjectObject;

class CMacroObject : public kelto::CAutomationObject<CMacroObject> {
public:
    static const kelto::MemberTableDesc kMembers;

    // The script is taken as it is (a list read from a file keeps what it holds).
    CMacroObject(CMacrosObject& owner, MacroImage image);

    MacroImage Image() const;
    const std::u16string& Name() const { return name_; }
    // The collection lets the macro go: Parent becomes Nothing, changes reach no collection.
    void Detach() { owner_ = nullptr; }

    void GetName(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetScript(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutScript(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetComments(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutComments(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetKind(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetProject(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetParent(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // Run(missing, flags): the flags (172 a run, 236 a run under the debugger) change nothing
    // here; true when every statement ran without an error.
    void Run(kelto::CMacroArgs& args, kelto::CMacroValue& result);

private:
    CProjectObject& Project() const;
    void Changed();

    CMacrosObject* owner_;
    std::u16string name_;
    std::u16string comments_;
    int32_t kind_;
    plat::ComPtr<kelto::CDispatchPart> project_;
};

}  // namespace khost
