/*
 * Lets macros read and change the state of the macro engine: its run stack, start-up flags,
 * debugger, projects and last error. Most procedures convert their arguments and pass them to the
 * one shared TheMacroEngineState(), so the order of calls matters: pushes are paired with pops, a
 * start comes before the mark that completes it, and MakeDebugger before RemoveDebugger. The
 * editor, the macro effect and the error box write a line to standard output. The macro selection
 * dialog takes two steps, its data first and then its opening.
 */
#include "host/objects/engine_procedures.h"

#include <iostream>
#include <string>

#include "common/runtime/engine_error.h"
#include "common/runtime/macro_array.h"
#include "common/runtime/macro_error.h"
#include "host/objects/function_libraries.h"
#include "host/objects/host_value.h"
#include "host/objects/macro_engine_state.h"
#include "host/objects/macro_name_rule.h"
#include "host/objects/project_object.h"
#include "host/objects/scripted_prompts.h"
#include "host/script/macro_run.h"
#include "library/frame/late_bound_call.h"
#include "library/frame/macro_text_value.h"
#include "library/frame/procedure_call.h"
#include "platform/util/utf16_string.h"

namespace khost {
namespace {

constexpr char16_t kDebugProjectName[] = u"VLMACDBG";
constexpr char16_t kMacroSelectDialog[] = u"MAC_Sel";

// The value takes a reference of its own, so the object outlives the caller's ComPtr.
void SetObjectResult(kelto::CMacroValue& result, const plat::ComPtr<kelto::CDispatchPart>& object) {
    result.SetObject(object.Get(), kelto::macro_ref::kAddRef);
}

// The text of a member of the object, empty when it has none.
std::u16string MemberText(kelto::CDispatchPart& object, const char16_t* name) {
    kelto::CMacroValue value;
    return klib::GetPropertyByName(object, name, value) ? klib::TextOf(value) : std::u16string();
}

}  // namespace

// Made on first use and kept in the engine state, which owns it; callers get a plain reference and
// must not delete it. The cast back is valid because this function fills the slot with a
// CProjectObject.
CProjectObject& DebugProject() {
    auto& project = TheMacroEngineState().debugProject;
    if (!project) {
        ProjectImage image;
        image.name = kDebugProjectName;
        project = kelto::AdoptDispatch(new CProjectObject(std::move(image), {}, false));
    }
    return *static_cast<CProjectObject*>(project->GetOuterObject());
}

void GetRunMacroCount(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    result.SetLong(static_cast<int32_t>(TheMacroEngineState().Stack().size()));
}

void IsMacroApplicationsInited(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    result.SetBool(TheMacroEngineState().inited ? -1 : 0);
}

void StartMacroApplications(kelto::CMacroArgs&, kelto::CMacroValue&) { TheMacroEngineState().starting = true; }

// Completes a start only if StartMacroApplications came before it; otherwise inited keeps its
// value, and that value is the answer. The starting flag is used up either way, while a later call
// still answers true once inited is set.
void MarkMacroApplicationsInited(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    MacroEngineState& engine = TheMacroEngineState();
    if (engine.starting) engine.inited = true;
    engine.starting = false;
    result.SetBool(engine.inited ? -1 : 0);
}

// Takes its number from MacroRunDepth, not from the engine's stack that GetRunMacroCount measures,
// so the two need not agree.
void CountMacroApplications(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    result.SetLong(static_cast<int32_t>(MacroRunDepth()));
}

void EditMacro(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    const plat::ComPtr<kelto::CDispatchPart> macro = ObjectArgument(args, 0);
    std::cout << "macro editor " << plat::Utf16ToUtf8(MemberText(*macro, u"Name")) << '\n';
}

void PushMacroStack(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    result.SetBool(TheMacroEngineState().Push(ArgumentText(args, 0), args.GetItem(1)->ToLong()) ? -1 : 0);
}

void PopMacroStack(kelto::CMacroArgs&, kelto::CMacroValue&) { static_cast<void>(TheMacroEngineState().Pop()); }

void AddDocumentToStack(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    const kelto::CMacroValue& value = kelto::Dereferenced(*args.GetItem(0));
    plat::ComPtr<kelto::CDispatchPart> document;
    // A value that is no object leaves the pointer null, and the null is still handed to
    // AttachDocument.
    if (kelto::IsObjectValue(value, 2)) document = ObjectArgument(args, 0);
    static_cast<void>(TheMacroEngineState().AttachDocument(std::move(document)));
}

void AddProjectToStack(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    TheMacroEngineState().PushProject(ObjectArgument(args, 0));
}

void RemoveProjectFromStack(kelto::CMacroArgs&, kelto::CMacroValue&) {
    static_cast<void>(TheMacroEngineState().PopProject());
}

void GetVltdLibrary(kelto::CMacroArgs&, kelto::CMacroValue& result) { SetObjectResult(result, EngineVltdLibrary()); }

void GetOldStyleLibrary(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    SetObjectResult(result, EngineOldStyleLibrary());
}

void SetMacroEffect(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    const int32_t number = args.GetItem(0)->ToLong();
    TheMacroEngineState().macroEffect = number;
    std::cout << "macro ended with error " << number << '\n';
}

// Answers whether a debugger was there already: the first call gives 0, a repeated one -1. The
// repeat leaves before Hold, so one Release in RemoveDebugger balances it.
void MakeDebugger(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    MacroEngineState& engine = TheMacroEngineState();
    if (engine.debugger) {
        result.SetBool(-1);
        return;
    }
    // Held before the flag is set, so if making or holding the project throws, the engine does not
    // count as having a debugger.
    DebugProject().Hold();
    engine.debugger = true;
    result.SetBool(0);
}

void RemoveDebugger(kelto::CMacroArgs&, kelto::CMacroValue&) {
    MacroEngineState& engine = TheMacroEngineState();
    // Without a debugger there is no Hold to undo, and going on could create the debug project
    // merely to release it.
    if (!engine.debugger) return;
    DebugProject().Release();
    engine.debugger = false;
}

void CheckMacroName(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    const plat::ComPtr<kelto::CDispatchPart> container = ObjectArgument(args, 0);
    const std::u16string name = ArgumentText(args, 1);
    // Checks the name's form first, so an unacceptable name raises its own error and the container
    // is not asked.
    RequireAcceptableMacroName(name);
    // A container that finds the name holds it already; its "SearchError" says it does not.
    kelto::CMacroValue found;
    // Here the failed lookup is the good outcome: a search error means the name is free, so it is
    // reset and the procedure returns quietly. Other errors are passed on, and a lookup that
    // succeeds falls through to the name-taken error.
    try {
        klib::CallDefaultMember(*container, found, kelto::CMacroArgSpec().SetWide(name.c_str()));
    } catch (const kelto::CMacroException& error) {
        if (kelto::EngineErrorName(error) != kelto::kSearchErrorName) throw;
        kelto::ResetMacroError();
        return;
    }
    RaiseMacroNameTaken(name);
}

// Reports the error object it is given, or the engine's last error when argument 0 is no object.
// Members the object lacks print as empty text, or as 0 for the code.
void ShowErrorMessageBox(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    std::u16string name;
    std::u16string message;
    int32_t code = 0;
    if (kelto::IsObjectValue(kelto::Dereferenced(*args.GetItem(0)), 2)) {
        const plat::ComPtr<kelto::CDispatchPart> error = ObjectArgument(args, 0);
        name = MemberText(*error, u"Name");
        message = MemberText(*error, u"Message");
        kelto::CMacroValue value;
        if (klib::GetPropertyByName(*error, u"Code", value)) code = value.ToLong();
    } else {
        const EngineLastError& last = TheMacroEngineState().LastError();
        name = last.name;
        code = last.code;
        message = last.message;
    }
    std::cout << "engine error " << plat::Utf16ToUtf8(name) << ' ' << code << ": " << plat::Utf16ToUtf8(message) << '\n';
}

// Builds an array with the dialog's name under 1 and a list of the arguments under 3, then hands
// it to SETDIALOGDATA. The list counts from 1: arguments a and b become {1: a, 2: b}, and a call
// without arguments leaves it empty.
void SetMacroDialogData(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    kelto::CMacroValue data;
    data.MakeArray();
    kelto::MacroArray& dialog = *data.GetArray();
    SetResultText(dialog.Slot(kelto::MacroArray::Key{1}), kMacroSelectDialog);
    kelto::CMacroValue& runOnly = dialog.Slot(kelto::MacroArray::Key{3});
    runOnly.MakeArray();
    for (uint32_t i = 0; i < args.GetCount(); ++i) {
        // Dereferenced before copying, so the list gets the argument's value and not a reference
        // to the caller's variable.
        runOnly.GetArray()->Slot(kelto::MacroArray::Key{static_cast<int32_t>(i) + 1}).Copy(kelto::Dereferenced(*args.GetItem(i)));
    }
    klib::CallProcedure(u"SETDIALOGDATA", nullptr, kelto::CMacroArgSpec().SetValueRef(&data));
}

// Opens the dialog under the name SetMacroDialogData files its data under, so that procedure has
// to run first for its list to apply. The dialog's answer is passed back as the result.
void SelectMacro(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    kelto::CMacroArgs dialog(1);
    SetResultText(*dialog.GetItemAt(0), kMacroSelectDialog);
    OpenDialog(dialog, result);
}

}  // namespace khost
