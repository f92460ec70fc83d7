/*
 * Reads and writes registry settings through the host's "Registry" object, as arrays of values
 * filed under the path of their key. Reads go through ReadKeyArray, which answers a macro error by
 * running a repair callback and reading once more. WriteSettingsKey reads the key first, puts the
 * new value into what it found and hands the whole set to WriteKeyValues. The profile functions
 * add the stored edition's prefix and the matching repair. Most of the repair callbacks borrow a
 * procedure from a macro library that is loaded just for that call.
 */
#include "library/startup/registry_settings.h"

#include <utility>

#include "common/dispatch/dispatch_part.h"
#include "common/macro_string.h"
#include "common/runtime/macro_array.h"
#include "common/runtime/macro_error.h"
#include "library/frame/global_object_access.h"
#include "library/frame/host_edition.h"
#include "library/frame/late_bound_call.h"
#include "library/frame/procedure_call.h"
#include "library/startup/system_project.h"

namespace klib {
namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;

// Both views refer to string literals, so what ProfileKeyPrefix and DefaultHistoryPath return
// stays valid for the whole run.
struct EditionPaths {
    std::u16string_view profile;
    std::u16string_view defaultHistory;
};

// The order is that of the edition numbers, as PathsOf takes element edition - 1: edition 2 gets
// the USERSL paths.
constexpr EditionPaths kEditionPaths[] = {
    {u"\\KELTOHOME\\1.0\\USER\\System", u"\\KELTOHOME\\1.0\\System\\File\\History"},
    {u"\\GLIMT\\1.0\\USER\\USERSL\\System", u"\\GLIMT\\1.0\\USERSL\\System\\File\\History"},
    {u"\\GLIMT\\1.0\\USER\\USERSH\\System", u"\\GLIMT\\1.0\\USERSH\\System\\File\\History"},
};

const EditionPaths& PathsOf(int32_t edition) {
    // An edition outside 1 to 3 falls back to the first entry, which also keeps the index in
    // range.
    return edition >= 1 && edition <= 3 ? kEditionPaths[edition - 1] : kEditionPaths[0];
}

// A view need not end in a NUL, so an owned string is made wherever c_str() or an array key is
// needed.
std::u16string Text(std::u16string_view view) { return std::u16string(view); }

// Calls a member of the host's "Registry" object; a missing object or member raises the
// member-not-found error, as a failing registry call raises its own.
void CallRegistry(const char16_t* member, CMacroValue* result, ArgSpecList specs) {
    const auto registry = GetGlobalObject(u"Registry");
    if (!registry || !CallMethodByNameV(*registry, member, result, specs)) {
        kelto::RaiseMacroError(kelto::MacroErrorCode::kMemberNotFound);
    }
}

// There are three outcomes: no array or no such name clears the result, an array, string or long
// replaces it, and a value of another type leaves the result as the caller passed it.
void CopyNamedValue(const CMacroValue& values, std::u16string_view name, CMacroValue& result) {
    if (values.GetType() != kelto::macro_type::kArray) {
        result.Clear();
        return;
    }
    const CMacroValue* value = values.GetArray()->Find(kelto::MacroArray::Key{Text(name)});
    if (!value) {
        result.Clear();
        return;
    }
    switch (value->GetType()) {
        case kelto::macro_type::kArray:
        case kelto::macro_type::kString:
        case kelto::macro_type::kLong:
            result.Clear();
            result.Copy(*value);
            break;
        default:
            break;
    }
}

// Loads the macro library into the host's system project, runs the engine procedure with the
// path (after "InitRegistryDefaultData" when asked) and unloads the library.
void RunRepairRoutine(const char16_t* libraryName, bool initialiseDefaults, const char16_t* procedure,
                      std::u16string_view path) {
    // Without a system project the repair is silently left out; in ReadKeyArray the second read
    // then shows whether the key is still unreadable.
    const auto system = FindSystemProject();
    if (!system) return;
    const CMacroArgSpec library = CMacroArgSpec().SetWide(libraryName);
    // A system project that cannot load the macro library has no repair routine to run.
    CMacroValue loaded;
    if (!CallMethodByName(*system, u"LoadLibrary", &loaded, library) || !kelto::Dereferenced(loaded).ToBool()) return;
    // Runs after the library is loaded and before the repair procedure, which is called last.
    if (initialiseDefaults) CallProcedure(u"InitRegistryDefaultData", nullptr);
    const std::u16string text = Text(path);
    CallProcedure(procedure, nullptr, CMacroArgSpec().SetWide(text.c_str()));
    static_cast<void>(CallMethodByName(*system, u"UnLoadLibrary", nullptr, library));
}

}  // namespace

std::u16string_view ProfileKeyPrefix(int32_t edition) { return PathsOf(edition).profile; }

std::u16string_view DefaultHistoryPath(int32_t edition) { return PathsOf(edition).defaultHistory; }

// The pointer leads into keyArray's own array, so it is good only while that array lives and is
// not changed. Null means that keyArray is no array or has no entry for the path.
const CMacroValue* KeyValuesOf(const CMacroValue& keyArray, std::u16string_view path) {
    if (keyArray.GetType() != kelto::macro_type::kArray) return nullptr;
    return keyArray.GetArray()->Find(kelto::MacroArray::Key{Text(path)});
}

void ReadKeyArray(std::u16string_view path, KeyRepair repair, CMacroValue& keyArray, const char16_t* member) {
    const std::u16string text = Text(path);
    const CMacroArgSpec pathSpec = CMacroArgSpec().SetWide(text.c_str());
    // One argument list serves both the first read and the one after the repair.
    const CMacroArgSpec* specs[] = {&pathSpec};
    keyArray.Clear();
    try {
        CallRegistry(member, &keyArray, specs);
        return;
    } catch (const kelto::CMacroException&) {
        // Noted and let go: the key is repaired and read once more.
        kelto::ResetMacroError();
    }
    // Drops whatever the failed call may have left, so that the second read starts from an empty
    // value.
    keyArray.Clear();
    repair(path);
    // This read stands outside the try block, so a second failure reaches the caller; the repair
    // is tried once at most.
    CallRegistry(member, &keyArray, specs);
}

void WriteKeyValues(std::u16string_view path, const CMacroValue& values, const char16_t* member) {
    const std::u16string text = Text(path);
    CMacroValue keyArray;
    keyArray.MakeArray();
    // The values are wrapped in an outer array under their path, the shape in which KeyValuesOf
    // finds them: for path P and values {A: 1} the host gets {P: {A: 1}}.
    keyArray.GetArray()->Slot(kelto::MacroArray::Key{text}).Copy(values);
    const CMacroArgSpec pathSpec = CMacroArgSpec().SetWide(text.c_str());
    const CMacroArgSpec arraySpec = CMacroArgSpec().SetArray(keyArray.GetArray());
    const CMacroArgSpec* specs[] = {&pathSpec, &arraySpec};
    CallRegistry(member, nullptr, specs);
}

void ReadSettingsKey(std::u16string_view path, std::u16string_view name, KeyRepair repair, CMacroValue& result) {
    CMacroValue keyArray;
    ReadKeyArray(path, repair, keyArray);
    const CMacroValue* values = KeyValuesOf(keyArray, path);
    // An empty name asks for the whole array of the key, and the result stays cleared if the key
    // has none.
    if (name.empty()) {
        result.Clear();
        if (values && values->GetType() == kelto::macro_type::kArray) result.Copy(*values);
        return;
    }
    if (!values) {
        result.Clear();
        return;
    }
    CopyNamedValue(*values, name, result);
}

void ReadProfileSetting(std::u16string_view subkey, std::u16string_view name, CMacroValue& result) {
    const std::u16string path = Text(ProfileKeyPrefix(StoredHostEdition())) + Text(subkey);
    ReadSettingsKey(path, name, &RepairProfileKey, result);
}

void WriteSettingsKey(std::u16string_view path, std::u16string_view name, const CMacroValue& value,
                      KeyRepair repair) {
    const uint32_t type = value.GetType();
    // The value must fit the name: an empty name needs an array, any other name a long or a
    // string. Anything else, such as an array for a named value, returns before the registry is
    // read or repaired.
    if (name.empty() ? type != kelto::macro_type::kArray
                     : type != kelto::macro_type::kLong && type != kelto::macro_type::kString) {
        return;
    }
    CMacroValue keyArray;
    // The write below passes a full set of values, so the present ones are read first. The read
    // also repairs a damaged key before it is written.
    ReadKeyArray(path, repair, keyArray);
    if (name.empty()) {
        // The whole-array write merges through the host's engine procedure, both by reference.
        CMacroValue merged;
        merged.Copy(keyArray);
        // The merge needs an array on both sides, so an answer of another type is replaced by an
        // empty one.
        if (merged.GetType() != kelto::macro_type::kArray) merged.MakeArray();
        CMacroValue addition;
        addition.MakeArray();
        addition.GetArray()->Slot(kelto::MacroArray::Key{Text(path)}).Copy(value);
        CallProcedure(u"ArraySrcOR", nullptr, CMacroArgSpec().SetValueRef(&merged),
                      CMacroArgSpec().SetValueRef(&addition));
        // The outcome is taken from the first argument, which ArraySrcOR got by reference. If it
        // holds nothing under the path, nothing is written.
        const CMacroValue* values = KeyValuesOf(merged, path);
        if (!values) return;
        WriteKeyValues(path, *values);
        return;
    }
    CMacroValue values;
    if (const CMacroValue* current = KeyValuesOf(keyArray, path);
        current && current->GetType() == kelto::macro_type::kArray) {
        // Starts from the current values so that the others survive: with {A: 1, B: 2} in the key,
        // writing 5 to B sends {A: 1, B: 5}.
        values.Copy(*current);
    } else {
        // A key without an array starts empty, so the write holds just the one name.
        values.MakeArray();
    }
    CMacroValue& slot = values.GetArray()->Slot(kelto::MacroArray::Key{Text(name)});
    slot.Clear();
    slot.Copy(value);
    WriteKeyValues(path, values);
}

void WriteProfileSetting(std::u16string_view subkey, std::u16string_view name, const CMacroValue& value) {
    const std::u16string path = Text(ProfileKeyPrefix(StoredHostEdition())) + Text(subkey);
    WriteSettingsKey(path, name, value, &RepairProfileKey);
}

void PutProfileSetting(kelto::CMacroArgs& args, std::u16string_view subkey) {
    kelto::CMacroString name;
    args.GetItem(0)->ToString(name);
    CMacroValue value;
    // A value passed by reference is resolved here because WriteSettingsKey judges it by its type.
    // An empty name in argument 0 makes this a whole-array write.
    value.Copy(kelto::Dereferenced(*args.GetItem(1)));
    WriteProfileSetting(subkey, name.View(), value);
}

void RepairProfileKey(std::u16string_view path) { RunRepairRoutine(u"Lib_irgs", true, u"RepairRegDataS", path); }

KeyRepair RepairByProcedure(std::u16string procedure) {
    // The callback owns its copy of the procedure name, so it may outlive the caller's string. It
    // calls the procedure directly, without loading a macro library.
    return [procedure = std::move(procedure)](std::u16string_view path) {
        const std::u16string text = Text(path);
        CallProcedure(procedure.c_str(), nullptr, CMacroArgSpec().SetWide(text.c_str()));
    };
}

void RepairCommonKey(std::u16string_view path) { RunRepairRoutine(u"Lib_irgs", true, u"RepairRegDataSPaper", path); }

// Unlike the profile and common repairs, this one skips "InitRegistryDefaultData", and it uses the
// other macro library.
void RepairDialogKey(std::u16string_view path) { RunRepairRoutine(u"Lib_irgd", false, u"RepairRegDataD", path); }

void RepairInternetDialogKey(std::u16string_view path) {
    RunRepairRoutine(u"Lib_irgd", false, u"RepairRegDataD_COM", path);
}

}  // namespace klib
