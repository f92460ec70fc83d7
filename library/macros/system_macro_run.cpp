#include "library/macros/system_macro_run.h"

#include <string>

#include "common/runtime/engine_error.h"
#include "common/runtime/macro_array.h"
#include "library/documents/kelto_document.h"
#include "library/frame/global_object_access.h"
#include "library/frame/library_errors.h"
#include "library/frame/macro_recording.h"
#include "library/frame/macro_text_value.h"
#include "library/frame/procedure_call.h"
#include "library/macros/macro_containers.h"
#include "library/macros/macro_debug.h"
#include "library/macros/macro_project_run.h"
#include "library/messages/coded_message_box.h"

namespace klib {
namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;

const CMacroValue* GivenArgument(const kelto::CMacroArgs& args, uint32_t k) {
    if (k >= args.GetCount()) return nullptr;
    const CMacroValue& value = kelto::Dereferenced(*args.GetItem(k));
    return value.GetType() == kelto::macro_type::kEmpty ? nullptr : &value;
}

// The macro and its name that a call names: an object argument is the macro.
struct NamedMacro {
    MacroObject macro;
    std::u16string name;
};

NamedMacro MacroOfObject(const CMacroValue& target) {
    NamedMacro named{HostObjectOf(target), {}};
    if (named.macro) {
        CMacroValue name;
        GetMacroProperty(*named.macro, u"Name", name);
        named.name = TextOf(name);
    }
    return named;
}

void ShowMacroNotFound() { ShowErrorByCode(kMacroNotFoundCode, nullptr, 1, 0); }

// The engine's report of a run's error; a report that itself fails is dropped so that the run's
// error is the one that passes on.
void ShowRunError() {
    try {
        CMacroValue last;
        GetMacroProperty(*RequireMacroGlobal(u"MacroEngine"), u"LastError", last);
        CallProcedure(u"ShowErrMsgBox", nullptr, CMacroArgSpec().SetValueRef(&last));
    } catch (const kelto::CMacroException&) {
        kelto::ResetMacroError();
    }
}

bool PushMacro(const std::u16string& name, int32_t kind) {
    CMacroValue pushed;
    CallProcedure(u"PushMacroStack", &pushed, CMacroArgSpec().SetWide(name.c_str()), CMacroArgSpec().SetLong(kind));
    return kelto::Dereferenced(pushed).ToBool();
}

void PopMacro() { CallProcedure(u"PopMacroStack", nullptr); }

// Runs (or debugs) the macro pushed on the engine's stack; a run's error is reported by the engine
// before the pop and passes on. The stack is popped only when the push took place, so that a
// refused push never pops another run's entry.
template <class Work>
void OnMacroStack(const NamedMacro& named, int32_t kind, bool reportErrors, Work work) {
    const bool pushed = PushMacro(named.name, kind);
    try {
        if (kind == macro_container::kDocument) {
            const MacroObject document = CurrentDocument();
            if (!document) RaiseMacroMemberMissing();
            CallProcedure(u"AddDocToStack", nullptr, CMacroArgSpec().SetObject(document.Get()));
        }
        work();
    } catch (const kelto::CMacroException&) {
        if (reportErrors) ShowRunError();
        if (pushed) PopMacro();
        throw;
    }
    if (pushed) PopMacro();
}

// The macro a name or object argument names in the collection. Not found (the engine's
// "SearchError", or no object answered): the message, or with `quiet` the library's error 88,
// and no macro. `errorsAreNotFound`: any error of the look-up counts as not found.
NamedMacro FindMacro(const CMacroValue& target, kelto::CDispatchPart& collection, bool quiet, bool errorsAreNotFound) {
    NamedMacro named{nullptr, TextOf(target)};
    try {
        named.macro = LookUpMacro(collection, named.name);
    } catch (const kelto::CMacroException& error) {
        if (!errorsAreNotFound && !IsEngineErrorNamed(error, kelto::kSearchErrorName)) throw;
        kelto::ResetMacroError();
    }
    if (!named.macro) {
        if (quiet) RaiseKeltoObjectError(kMacroNotFoundError);
        ShowMacroNotFound();
    }
    return named;
}

bool QuietCall(const kelto::CMacroArgs& args) {
    const CMacroValue* showError = GivenArgument(args, 1);
    return showError && !showError->ToBool();
}

void RunNamedMacro(const NamedMacro& named, int32_t kind) {
    if (kind == macro_container::kSystem && IsRecording()) {
        CMacroValue arguments;
        arguments.MakeArray();
        SetTextValue(arguments.GetArray()->Slot(kelto::MacroArray::Key{1}), named.name);
        RecordStatement(kRunSystemMacroCommand, arguments);
    }
    OnMacroStack(named, kind, true, [&] { RunMacro(*named.macro, 0); });
}

// The macro that the call's first argument names: the object itself, or the macro of that name
// in the collection `collectionOf` gives (none: no macro).
template <class Collection>
NamedMacro TargetMacro(const kelto::CMacroArgs& args, Collection collectionOf, bool quiet, bool errorsAreNotFound) {
    const CMacroValue* target = GivenArgument(args, 0);
    if (!target) return {};
    NamedMacro named = MacroOfObject(*target);
    if (named.macro) return named;
    const MacroObject collection = collectionOf();
    if (!collection) return {};
    return FindMacro(*target, *collection, quiet, errorsAreNotFound);
}

// The system macros, loaded from the macro file while they have none.
MacroObject LoadedSystemMacros() {
    const MacroObject collection(SystemMacroCollection());
    if (!collection) return {};
    CMacroValue fullName;
    GetMacroProperty(*collection, u"FullName", fullName);
    if (TextOf(fullName).empty()) LoadSystemMacros(*collection);
    return collection;
}

MacroObject SystemMacros() { return MacroObject(SystemMacroCollection()); }

}  // namespace

void RunSystemMacroProcedure(kelto::CMacroArgs& args, CMacroValue&) {
    const NamedMacro named = TargetMacro(args, LoadedSystemMacros, QuietCall(args), false);
    if (named.macro) RunNamedMacro(named, macro_container::kSystem);
}

void RunDocumentMacroProcedure(kelto::CMacroArgs& args, CMacroValue&) {
    const NamedMacro named = TargetMacro(args, CurrentDocumentMacros, QuietCall(args), false);
    if (named.macro) RunNamedMacro(named, macro_container::kDocument);
}

void DebugSystemMacroProcedure(kelto::CMacroArgs& args, CMacroValue&) {
    const NamedMacro named = TargetMacro(args, SystemMacros, false, true);
    if (named.macro) OnMacroStack(named, macro_container::kSystem, false, [&] { DebugMacro(*named.macro, macro_container::kSystem); });
}

void DebugDocumentMacroProcedure(kelto::CMacroArgs& args, CMacroValue&) {
    const NamedMacro named = TargetMacro(args, CurrentDocumentMacros, false, true);
    if (named.macro) {
        OnMacroStack(named, macro_container::kDocument, false, [&] { DebugMacro(*named.macro, macro_container::kDocument); });
    }
}

}  // namespace klib
