#include "library/macros/system_macro_run.h"

#include <string>

#include "common/runtime/macro_error.h"
#include "library/frame/global_object_access.h"
#include "library/frame/late_bound_call.h"
#include "library/frame/library_errors.h"
#include "library/frame/macro_text_value.h"
#include "library/frame/procedure_call.h"
#include "library/messages/coded_message_box.h"

namespace klib {
namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;
using SystemMacroDispatch = plat::ComPtr<kelto::CDispatchPart>;

SystemMacroDispatch& KeptCollection() {
    static SystemMacroDispatch collection;
    return collection;
}

SystemMacroDispatch SystemMacroObjectOf(const CMacroValue& value) {
    const CMacroValue& object = kelto::Dereferenced(value);
    if (!kelto::IsObjectValue(object, 2)) return {};
    return kelto::GetExtendedDispatch(plat::ComPtr<plat::IUnknown>(object.GetObject()));
}

const CMacroValue* SystemMacroArgument(const kelto::CMacroArgs& args, uint32_t k) {
    if (k >= args.GetCount()) return nullptr;
    const CMacroValue& value = kelto::Dereferenced(*args.GetItem(k));
    return value.GetType() == kelto::macro_type::kEmpty ? nullptr : &value;
}

// Whether the collection holds a macro under the name (it answers a value that is not empty); a
// look-up that raises counts as not found when `lookupErrorsAreNotFound`, otherwise its error
// passes on.
bool HasSystemMacro(kelto::CDispatchPart& collection, const std::u16string& name, bool lookupErrorsAreNotFound) {
    CMacroValue found;
    try {
        CallDefaultMember(collection, found, CMacroArgSpec().SetWide(name.c_str()));
    } catch (const kelto::CMacroException&) {
        if (!lookupErrorsAreNotFound) throw;
        kelto::ResetMacroError();
        return false;
    }
    return !kelto::IsEmptyValue(kelto::Dereferenced(found));
}

void LoadSystemMacrosWhenEmpty(kelto::CDispatchPart& collection) {
    CMacroValue fullName;
    if (GetPropertyByName(collection, u"FullName", fullName) && !TextOf(fullName).empty()) return;
    CMacroValue fileName;
    CallProcedure(u"GETMACROFILENAME", &fileName);
    const std::u16string path = TextOf(fileName);
    if (!CallMethodByName(collection, u"Load", nullptr, CMacroArgSpec().SetWide(path.c_str())))
        kelto::RaiseMacroError(kelto::MacroErrorCode::kMemberNotFound);
}

void ShowMacroNotFound() { ShowErrorByCode(kMacroNotFoundCode, nullptr, 1, 0); }

}  // namespace

kelto::CDispatchPart* SystemMacroCollection() {
    SystemMacroDispatch& kept = KeptCollection();
    if (!kept) {
        try {
            const SystemMacroDispatch engine = GetGlobalObject(u"MacroEngine");
            if (!engine) return nullptr;
            CMacroValue made;
            if (!CallMethodByName(*engine, u"CreateObject", &made, CMacroArgSpec().SetWide(u"VL.Macros.1"))) return nullptr;
            SystemMacroDispatch collection = SystemMacroObjectOf(made);
            if (!collection) return nullptr;
            if (kelto::CDispatchPart* application = PeekApplication()) {
                (void)PutRefPropertyByName(*collection, u"APPLICATION", CMacroArgSpec().SetObject(application));
                (void)PutRefPropertyByName(*collection, u"Parent", CMacroArgSpec().SetObject(application));
            }
            kept = std::move(collection);
        } catch (const kelto::CMacroException&) {
            kelto::ResetMacroError();
            return nullptr;
        }
    }
    return kept.Get();
}

void ReleaseSystemMacroCollection() { KeptCollection() = nullptr; }

void RunSystemMacroProcedure(kelto::CMacroArgs& args, CMacroValue&) {
    const CMacroValue* target = SystemMacroArgument(args, 0);
    if (!target) return;
    if (!SystemMacroObjectOf(*target)) {
        kelto::CDispatchPart* collection = SystemMacroCollection();
        if (!collection) return;
        LoadSystemMacrosWhenEmpty(*collection);
        if (!HasSystemMacro(*collection, TextOf(*target), false)) {
            const CMacroValue* showError = SystemMacroArgument(args, 1);
            if (showError && !showError->ToBool()) RaiseKeltoObjectError(kMacroNotFoundError);
            ShowMacroNotFound();
            return;
        }
    }
    // Running the macro found needs the engine's run of its project.
    kelto::RaiseMacroError(kelto::MacroErrorCode::kNotImplemented);
}

void DebugSystemMacroProcedure(kelto::CMacroArgs& args, CMacroValue&) {
    const CMacroValue* target = SystemMacroArgument(args, 0);
    if (!target) return;
    if (!SystemMacroObjectOf(*target)) {
        kelto::CDispatchPart* collection = SystemMacroCollection();
        if (!collection) return;
        if (!HasSystemMacro(*collection, TextOf(*target), true)) {
            ShowMacroNotFound();
            return;
        }
    }
    // Debugging the macro found needs the engine's debugger and run of its project.
    kelto::RaiseMacroError(kelto::MacroErrorCode::kNotImplemented);
}

}  // namespace klib
