/*
 * Both ways of running, a macro inside its own project and a script placed into a given project,
 * meet in RunBracketed, which takes the run and the ending as callables and decides which errors
 * pass on. Preparation happens before that bracket, so whoever calls it must already have prepared
 * what the ending undoes. The two halves are also offered to macros as separate procedures; a
 * macro using them has to pair them itself, because the loaded libraries and the project stack
 * entry outlast the call.
 */
#include "library/macros/macro_project_run.h"

#include <string>

#include "common/runtime/engine_error.h"
#include "library/frame/macro_array_access.h"
#include "library/frame/macro_text_value.h"
#include "library/frame/procedure_call.h"
#include "library/macros/macro_calls.h"
#include "library/macros/macro_libraries.h"

namespace klib {
namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;

// The predefined objects: name, the object it comes from, the expression that gives it.
constexpr const char16_t* kDefinedObjects[2][3] = {
    {u"Documents", u"Application", u"Documents"},
    {u"Document", u"Application", u"Documents.Current"},
};

// Asks the engine afresh at each call, so the answer is not fixed for the length of a run.
bool OldStyleRunWanted() { return CallEngineLong(u"GetcRunMac") == 1; }

void LoadProjectObject(kelto::CDispatchPart& project, const char16_t* name, kelto::CDispatchPart& object) {
    CallMacroMember(project, u"LoadObject", nullptr, CMacroArgSpec().SetWide(name), CMacroArgSpec().SetObject(&object));
}

void UnloadProjectLibrary(kelto::CDispatchPart& project, const char16_t* name) {
    CallMacroMember(project, u"UnLoadLibrary", nullptr, CMacroArgSpec().SetWide(name));
}

// The debugger's dialog follows the project while the engine's debug project is its own.
void PointDebuggerAtProject(kelto::CDispatchPart& project) {
    const MacroObject projects = RequireMacroGlobal(u"Projects");
    CMacroValue valid;
    GetMacroProperty(*projects, u"DebugProjectValid", valid);
    // The debug project is read only once the engine says there is a valid one. A debug project of
    // another name leaves the dialog untouched.
    if (!kelto::Dereferenced(valid).ToBool()) return;
    CMacroValue name;
    GetMacroProperty(*RequireMacroProperty(*projects, u"DebugProject"), u"Name", name);
    if (TextOf(name) != u"VLMACDBG") return;
    CMacroValue dialog;
    CallDefaultMember(*RequireMacroGlobal(u"DebugDialogs"), dialog, CMacroArgSpec().SetWide(u"DBG_Main"));
    PutRefMacroProperty(*RequireMacroObject(dialog), u"CurrentProject", CMacroArgSpec().SetObject(&project));
}

// Returns an owning holder. Used as a temporary in a call, it keeps the project alive until that
// whole call has finished.
MacroObject ProjectOf(kelto::CDispatchPart& macro) { return RequireMacroProperty(macro, u"Project"); }

// Steps of a run around `run`: the old-style library initialised when the engine asks for it,
// the toolbox set-up finished, and `end` after the run, also when an error other than the macro's
// own error number ends it.
template <class Run, class End>
void RunBracketed(Run run, End end) {
    // Asked once and kept, so that STD_Terminal is called exactly when STD_Initialize was, even if
    // the engine's answer changes during the run.
    const bool oldStyle = OldStyleRunWanted();
    if (oldStyle) CallMacroMember(OldStyleFunctionLibrary(), u"STD_Initialize", nullptr);
    kelto::ResetMacroError();
    const auto terminate = [&] {
        if (oldStyle) CallMacroMember(OldStyleFunctionLibrary(), u"STD_Terminal", nullptr);
    };
    try {
        // Inside the outer try, so a failure here also terminates the old-style library and ends
        // the project before it passes on.
        CallProcedure(u"ENFORCERUN_TBXINITTIMER", nullptr);
        try {
            run();
        } catch (const kelto::CMacroException& error) {
            // Only the engine's "MacroException" is absorbed: its number is read, the error state
            // is reset and the number goes to KELTO_SetMacroEffect, after which the run ends as a
            // normal one. Rethrown errors, and errors from KELTO_SetMacroEffect itself, land in
            // the outer handler.
            if (!IsEngineErrorNamed(error, kelto::kMacroExceptionName)) throw;
            const int32_t number = kelto::EngineErrorCode(error);
            kelto::ResetMacroError();
            CallProcedure(u"KELTO_SetMacroEffect", nullptr, CMacroArgSpec().SetLong(number));
        }
    } catch (const kelto::CMacroException&) {
        terminate();
        end();
        throw;
    }
    // The old-style library is terminated before the project's end unloads it, in the same order
    // as on the error path.
    terminate();
    end();
}

MacroObject ObjectArgument(kelto::CMacroArgs& args, uint32_t k) { return RequireMacroObject(*args.GetItem(k)); }

}  // namespace

void SetDefinedObjectList(kelto::CDispatchPart& project) {
    // Read before the list is assigned and written back afterwards, so that declaring the objects
    // does not make the project look edited.
    CMacroValue modified;
    GetMacroProperty(project, u"Modified", modified);
    CMacroValue list;
    list.MakeArray();
    for (int32_t row = 0; row < 2; ++row) {
        for (int32_t column = 0; column < 3; ++column) {
            // The engine's array counts from 1 while the table counts from 0: row 1, column 2 of
            // the table, "Documents.Current", is stored at (2, 3).
            PutArrayItem(list, CMacroArgSpec().SetWide(kDefinedObjects[row][column]), CMacroArgSpec().SetLong(row + 1),
                         CMacroArgSpec().SetLong(column + 1));
        }
    }
    PutMacroProperty(project, u"DefinedObjectList", CMacroArgSpec().SetArray(list.GetArray()));
    PutMacroProperty(project, u"Modified", CMacroArgSpec().SetValueRef(&modified));
}

void PrepareMacroProject(kelto::CDispatchPart& project) {
    kelto::CDispatchPart& macroFunctions = MacroFunctionLibrary();
    kelto::CDispatchPart& oldStyle = OldStyleFunctionLibrary();
    if (OldStyleRunWanted())
        CallMacroMember(macroFunctions, u"KM7_Initialize", nullptr, CMacroArgSpec().SetObject(&oldStyle));
    LoadProjectObject(project, u"keltomac", macroFunctions);
    CMacroValue vltdlib;
    CallProcedure(u"GetVltdlibObject", &vltdlib);
    LoadProjectObject(project, u"vltdlib", *RequireMacroObject(vltdlib));
    LoadProjectObject(project, u"vlprstddll", oldStyle);
    CallProcedure(u"GetVlprstdLibrary", nullptr);
    LoadProjectObject(project, u"VLAppFnc", AppFunctionLibrary());
    SetDefinedObjectList(project);
    // The project is pushed only after its libraries and predefined objects are in place, so an
    // error while loading them leaves the stack as it was.
    CallProcedure(u"AddProjObjToStack", nullptr, CMacroArgSpec().SetObject(&project));
    PointDebuggerAtProject(project);
}

// KM7_Terminal is called while "keltomac" is still loaded in the project. The pop names no
// project, so nested preparations have to be ended in reverse order, the innermost first.
void EndMacroProject(kelto::CDispatchPart& project) {
    UnloadProjectLibrary(project, u"VLAppFnc");
    UnloadProjectLibrary(project, u"vlprstddll");
    if (OldStyleRunWanted()) CallMacroMember(MacroFunctionLibrary(), u"KM7_Terminal", nullptr);
    UnloadProjectLibrary(project, u"keltomac");
    UnloadProjectLibrary(project, u"vltdlib");
    CallProcedure(u"RemoveProjObjFromStack", nullptr);
}

void PrepareMacro(kelto::CDispatchPart& macro) {
    CallProcedure(u"LOADCOMMANDLIBRARY", nullptr, CMacroArgSpec().SetLong(kMacroCommandLibrary));
    // Initialises the engine only when that has not been done yet; later macros go straight on to
    // their project.
    if (!CallEngineBool(u"IsME_Inited")) {
        CallProcedure(u"ME_Init", nullptr);
        CallProcedure(u"ME_Inited", nullptr);
    }
    PrepareMacroProject(*ProjectOf(macro));
}

void EndMacro(kelto::CDispatchPart& macro) { EndMacroProject(*ProjectOf(macro)); }

void RunMacro(kelto::CDispatchPart& macro, int32_t debug) {
    PrepareMacro(macro);
    RunBracketed(
        [&] {
            // The first argument is left empty to reach the second, which carries the flags: debug
            // 0 gives 172, any other value 236.
            CallMacroMember(macro, u"Run", nullptr, CMacroArgSpec(),
                            CMacroArgSpec().SetLong(debug != 0 ? kDebugRunFlags : kRunFlags));
        },
        [&] { EndMacro(macro); });
}

void RunMacroProject(kelto::CDispatchPart& project, std::u16string_view script) {
    PrepareMacroProject(project);
    const std::u16string text(script);
    // The bracket has not been entered yet, so an error while the start macro is being built must
    // end the prepared project here.
    try {
        CMacroValue element;
        GetMacroProperty(*RequireMacroProperty(project, u"Elements"), u"Add", element, CMacroArgSpec().SetWide(u"Main"));
        const MacroObject main = RequireMacroObject(element);
        PutMacroProperty(*main, u"TYPE", CMacroArgSpec().SetLong(2));
        PutMacroProperty(*main, u"Script", CMacroArgSpec().SetWide(text.c_str()));
        // Has to be the name under which the element was added above, since Execute is given only
        // the flags and no macro name.
        PutMacroProperty(project, u"StartMacro", CMacroArgSpec().SetWide(u"Main"));
    } catch (const kelto::CMacroException&) {
        EndMacroProject(project);
        throw;
    }
    // Kept outside the try above: RunBracketed ends the project itself when the run fails, and the
    // handler would end it a second time.
    RunBracketed([&] { CallMacroMember(project, u"Execute", nullptr, CMacroArgSpec().SetLong(kRunFlags)); },
                 [&] { EndMacroProject(project); });
}

void RunMacroProcedure(kelto::CMacroArgs& args, CMacroValue&) {
    RunMacro(*ObjectArgument(args, 0), kelto::Dereferenced(*args.GetItem(1)).ToLong());
}
void RunProjectProcedure(kelto::CMacroArgs& args, CMacroValue&) {
    RunMacroProject(*ObjectArgument(args, 0), TextOf(*args.GetItem(1)));
}
void PrepareMacroProcedure(kelto::CMacroArgs& args, CMacroValue&) { PrepareMacro(*ObjectArgument(args, 0)); }
void EndMacroProcedure(kelto::CMacroArgs& args, CMacroValue&) { EndMacro(*ObjectArgument(args, 0)); }
void PrepareProjectProcedure(kelto::CMacroArgs& args, CMacroValue&) { PrepareMacroProject(*ObjectArgument(args, 0)); }
void EndProjectProcedure(kelto::CMacroArgs& args, CMacroValue&) { EndMacroProject(*ObjectArgument(args, 0)); }
void SetDefinedObjectListProcedure(kelto::CMacroArgs& args, CMacroValue&) { SetDefinedObjectList(*ObjectArgument(args, 0)); }

}  // namespace klib
