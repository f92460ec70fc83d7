#pragma once
// The macro engine's function libraries, made by MacroEngine.CreateObject: the macro function
// library ("VL.KELTOMACRO.1"), which is initialised with the old-style library around a run
// (KM7_Initialize(old-style library), KM7_Terminal()); the old-style library
// ("VL.PROldStyleFunction.1", STD_Initialize(), STD_Terminal(), initialisations nest); the
// application's standard functions ("VL.AppStandardFunction.1") and the engine's "vltdlib"
// library; and the execution library ("VL.MacroExecLibrary.1") that opens the macro dialog
// (MACLIB_OpenMacroVisor(application, kind, mode)). None of them offers macro-level commands
// of its own in this host, so a call of such a command by name finds no member here.

#include <string>

#include "common/dispatch/automation_object.h"
#include "common/macro_args.h"
#include "common/macro_value.h"

namespace khost {

class COldStyleFunctionLibrary : public kelto::CAutomationObject<COldStyleFunctionLibrary> {
public:
    static const kelto::MemberTableDesc kMembers;

    void Initialize(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // A terminal without an initialisation left changes nothing.
    void Terminal(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // How many initialisations are in force.
    void GetInitialized(kelto::CMacroArgs& args, kelto::CMacroValue& result);

private:
    int32_t initialized_ = 0;
};

class CMacroFunctionLibrary : public kelto::CAutomationObject<CMacroFunctionLibrary> {
public:
    static const kelto::MemberTableDesc kMembers;

    // KM7_Initialize(library): the old-style library the functions go on with (an object).
    void Initialize(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void Terminal(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // Whether an old-style library is held.
    void GetInitialized(kelto::CMacroArgs& args, kelto::CMacroValue& result);

private:
    plat::ComPtr<kelto::CDispatchPart> oldStyle_;
};

// A function library known by its name only (its Name member).
class CNamedFunctionLibrary : public kelto::CAutomationObject<CNamedFunctionLibrary> {
public:
    static const kelto::MemberTableDesc kMembers;

    explicit CNamedFunctionLibrary(std::u16string name) : name_(std::move(name)) {}
    void GetName(kelto::CMacroArgs& args, kelto::CMacroValue& result);

private:
    std::u16string name_;
};

class CMacroExecLibrary : public kelto::CAutomationObject<CMacroExecLibrary> {
public:
    static const kelto::MemberTableDesc kMembers;

    // Shows the dialog "MacroVisor" as the host shows its dialogs (scripted_prompts.h) and
    // answers what it answered.
    void OpenMacroVisor(kelto::CMacroArgs& args, kelto::CMacroValue& result);
};

// The engine's one old-style library and its one "vltdlib" library (MacroEngineState).
plat::ComPtr<kelto::CDispatchPart> EngineOldStyleLibrary();
plat::ComPtr<kelto::CDispatchPart> EngineVltdLibrary();

}  // namespace khost
