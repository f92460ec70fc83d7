#include "library/macros/macro_adding.h"

#include <string>

#include "common/runtime/engine_error.h"
#include "library/frame/global_object_access.h"
#include "library/frame/macro_text_value.h"
#include "library/frame/procedure_call.h"
#include "library/macros/macro_calls.h"
#include "library/macros/macro_containers.h"

namespace klib {
namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;

std::u16string TextArgumentAt(const kelto::CMacroArgs& args, uint32_t k) {
    return k < args.GetCount() ? TextOf(*args.GetItem(k)) : std::u16string();
}

int32_t LongArgumentAt(const kelto::CMacroArgs& args, uint32_t k, int32_t absent) {
    if (k >= args.GetCount()) return absent;
    const CMacroValue& value = kelto::Dereferenced(*args.GetItem(k));
    return value.GetType() == kelto::macro_type::kEmpty ? absent : value.ToLong();
}

void SetCodeResult(CMacroValue& result, int32_t code) {
    result.Clear();
    if (code != 0) result.SetLong(code);
}

MacroObject RequireCollection(MacroObject collection) {
    if (!collection) RaiseMacroMemberMissing();
    return collection;
}

// The FullName as a truth value: empty is False; a file name, which no truth value converts
// from, counts as True.
bool FullNameIsSet(const CMacroValue& fullName) {
    if (TextOf(fullName).empty()) return false;
    try {
        return kelto::Dereferenced(fullName).ToBool();
    } catch (const kelto::CMacroException&) {
        kelto::ResetMacroError();
        return true;
    }
}

// The system macros, loaded from the macro file first when `load` and its FullName reads False.
MacroObject SystemMacrosToAdd(bool load) {
    MacroObject collection = RequireCollection(MacroObject(SystemMacroCollection()));
    if (load) {
        CMacroValue fullName;
        GetMacroProperty(*collection, u"FullName", fullName);
        if (!FullNameIsSet(fullName)) LoadSystemMacros(*collection);
    }
    return collection;
}

// The current document's macros, or those of the window with that caption.
MacroObject DocumentMacros(const std::u16string& caption) {
    return RequireCollection(caption.empty() ? CurrentDocumentMacros() : WindowDocumentMacros(caption));
}

// The engine's check of the name: 0, or the code of its last error when it refuses.
int32_t CheckMacroName(kelto::CDispatchPart& collection, const std::u16string& name) {
    try {
        CallProcedure(u"KELTO_CheckMacroName", nullptr, CMacroArgSpec().SetObject(&collection),
                      CMacroArgSpec().SetWide(name.c_str()));
        return 0;
    } catch (const kelto::CMacroException&) {
        kelto::ResetMacroError();
        return LastEngineErrorCode();
    }
}

// The new macro of that name and kind, its script and comments set (in the order given).
MacroObject AddMacro(kelto::CDispatchPart& collection, const std::u16string& name, int32_t kind, const char16_t* first,
                     const std::u16string& firstText, const char16_t* second, const std::u16string& secondText) {
    CMacroValue added;
    CallMacroMember(collection, u"Add", &added, CMacroArgSpec().SetWide(name.c_str()), CMacroArgSpec().SetLong(kind));
    MacroObject macro = RequireMacroObject(added);
    PutMacroProperty(*macro, first, CMacroArgSpec().SetWide(firstText.c_str()));
    PutMacroProperty(*macro, second, CMacroArgSpec().SetWide(secondText.c_str()));
    return macro;
}

// The check, then the add in any case; a refusal of the add other than a syntax error answers
// the rejected-name code, a syntax error what the check answered.
int32_t CheckAndAdd(kelto::CDispatchPart& collection, const kelto::CMacroArgs& args, int32_t kind) {
    const std::u16string name = TextArgumentAt(args, 0);
    int32_t code = CheckMacroName(collection, name);
    try {
        static_cast<void>(
            AddMacro(collection, name, kind, u"Comments", TextArgumentAt(args, 2), u"Script", TextArgumentAt(args, 1)));
    } catch (const kelto::CMacroException& error) {
        if (kelto::EngineErrorName(error).empty()) throw;
        if (!IsEngineErrorNamed(error, kelto::kSyntaxErrorName)) code = kMacroNameRejectedCode;
        kelto::ResetMacroError();
    }
    return code;
}

}  // namespace

void AddMacroProcedure(kelto::CMacroArgs& args, CMacroValue& result) {
    CMacroValue& error = kelto::Dereferenced(*args.GetItemAt(5));
    error.Clear();
    error.SetLong(0);
    const int32_t where = LongArgumentAt(args, 1, 0);
    MacroObject collection;
    if (where == macro_container::kSystem) {
        collection = MacroObject(SystemMacroCollection());
    } else {
        CMacroValue count;
        GetMacroProperty(*RequireMacroGlobal(u"Windows"), u"Count", count);
        if (kelto::Dereferenced(count).ToLong() != 0) collection = CurrentDocumentMacros();
    }
    RequireCollection(collection);
    try {
        const MacroObject macro = AddMacro(*collection, TextArgumentAt(args, 0), LongArgumentAt(args, 2, 0), u"Script",
                                           TextArgumentAt(args, 3), u"Comments", TextArgumentAt(args, 4));
        result.Clear();
        result.SetObject(macro.Get(), kelto::macro_ref::kAddRef);
    } catch (const kelto::CMacroException& raised) {
        if (!IsEngineErrorNamed(raised, kelto::kConstraintErrorName)) throw;
        kelto::ResetMacroError();
        result.Clear();
        SetCodeResult(error, kMacroNameRejectedCode);
        return;
    }
    error.Clear();
}

void AddSystemMacroProcedure(kelto::CMacroArgs& args, CMacroValue& result) {
    SetCodeResult(result, CheckAndAdd(*SystemMacrosToAdd(true), args, LongArgumentAt(args, 3, 1)));
}

void AddDocumentMacroProcedure(kelto::CMacroArgs& args, CMacroValue& result) {
    SetCodeResult(result, CheckAndAdd(*DocumentMacros(TextArgumentAt(args, 3)), args, LongArgumentAt(args, 4, 1)));
}

void CheckSystemMacroNameProcedure(kelto::CMacroArgs& args, CMacroValue& result) {
    SetCodeResult(result, CheckMacroName(*SystemMacrosToAdd(false), TextArgumentAt(args, 0)));
}

void CheckDocumentMacroNameProcedure(kelto::CMacroArgs& args, CMacroValue& result) {
    SetCodeResult(result, CheckMacroName(*DocumentMacros(TextArgumentAt(args, 1)), TextArgumentAt(args, 0)));
}

}  // namespace klib
