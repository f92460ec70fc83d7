/*
 * Keeps the values of dialogs between uses, in a cache held in memory and, for arrays of kept
 * values, in the registry. Loading looks up the cache entry by dialog name, fills the caller's
 * array from it and reads the registry when the entry asks for that. Saving merges the caller's
 * values into the entry and then writes an array of kept values to the registry. Profile and
 * internet dialogs share the cache and differ in key path and repair function.
 */
#include "library/startup/dialog_data.h"

#include <string>

#include "common/macro_string.h"
#include "common/runtime/macro_array.h"
#include "library/frame/host_edition.h"
#include "library/frame/macro_text_value.h"
#include "library/frame/procedure_call.h"
#include "library/startup/registry_settings.h"

namespace klib {
namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;
using kelto::MacroArray;

// Indexed by host edition minus one, so the order of the rows matters.
constexpr std::u16string_view kDialogKeyPrefixes[] = {
    u"\\KELTOHOME\\1.0\\USER\\Dialog\\",
    u"\\GLIMT\\1.0\\USER\\USERSL\\Dialog\\",
    u"\\GLIMT\\1.0\\USER\\USERSH\\Dialog\\",
};
constexpr std::u16string_view kInternetDialogPrefix = u"\\COMMON\\INET\\";

// The cache of the library: dialog name -> entry.
CMacroValue& DialogDataCache() {
    // The type is checked on each access because ClearDialogDataStore and ReplaceDialogDataStore
    // can leave something other than an array here. Callers may therefore use GetArray without a
    // test of their own.
    static CMacroValue cache;
    if (cache.GetType() != kelto::macro_type::kArray) cache.MakeArray();
    return cache;
}

bool IsArray(const CMacroValue& value) { return value.GetType() == kelto::macro_type::kArray; }

// The two layouts are shifted by one. A caller's array holds the name at 1, kept values at 2 and
// run-only values at 3; a cache entry has no name and holds kept values or the registry flag at 1
// and run-only values at 2.
const CMacroValue* Position(const CMacroValue& array, int32_t position) {
    return IsArray(array) ? array.GetArray()->Find(MacroArray::Key{position}) : nullptr;
}

std::u16string NameOf(const CMacroValue& array) {
    const CMacroValue* name = Position(array, 1);
    return name != nullptr ? TextOf(*name) : std::u16string();
}

// Edition 2 selects the second prefix; an edition outside 1 to 3, such as 0, falls back to the
// first. Internet dialogs use one prefix for all editions.
std::u16string KeyPath(const std::u16string& name, DialogKeys keys) {
    if (keys == DialogKeys::kInternet) return std::u16string(kInternetDialogPrefix) + name;
    const int32_t edition = StoredHostEdition();
    const std::u16string_view prefix = edition >= 1 && edition <= 3 ? kDialogKeyPrefixes[edition - 1]
                                                                   : kDialogKeyPrefixes[0];
    return std::u16string(prefix) + name;
}

KeyRepair RepairOf(DialogKeys keys) { return keys == DialogKeys::kInternet ? &RepairInternetDialogKey : &RepairDialogKey; }

// Whether an entry's position 1 asks for the registry: its flag, or the kept values of a load
// or save (an array), which the registry holds from then on.
bool ReadsRegistry(const CMacroValue& flag) {
    switch (flag.GetType()) {
        case kelto::macro_type::kArray: return true;
        case kelto::macro_type::kBool:
        case kelto::macro_type::kByte:
        case kelto::macro_type::kShort:
        case kelto::macro_type::kLong:
        // Numeric flags count as set when they are not zero. Types not listed here, text among
        // them, mean no registry read.
        case kelto::macro_type::kDouble: return flag.ToBool();
        default: return false;
    }
}

// The value is copied before the slot is cleared because it may be the slot itself or lie inside
// it, in which case clearing first would destroy the source.
void CopyInto(CMacroValue& slot, const CMacroValue& value) {
    CMacroValue copy;
    copy.Copy(kelto::Dereferenced(value));
    slot.Clear();
    slot.Copy(copy);
}

// Loads into a copy, so the caller's argument stays as it was and the completed array is returned
// as the result.
void GetData(kelto::CMacroArgs& args, CMacroValue& result, DialogKeys keys) {
    const CMacroValue& data = kelto::Dereferenced(*args.GetItem(0));
    CMacroValue target;
    target.Copy(data);
    LoadDialogData(data, target, keys);
    result.Clear();
    result.Copy(target);
}

void SetData(kelto::CMacroArgs& args, DialogKeys keys) {
    SaveDialogData(kelto::Dereferenced(*args.GetItemAt(0)), keys);
}

}  // namespace

// Without a cache entry for the name, the target stays unchanged and the registry is not
// consulted. Run-only values are copied even when the entry's flag then rules out a registry read.
void LoadDialogData(const CMacroValue& data, CMacroValue& target, DialogKeys keys) {
    if (!IsArray(kelto::Dereferenced(data)) || !IsArray(target)) return;
    const std::u16string name = NameOf(target);
    CMacroValue* entry = DialogDataCache().GetArray()->Find(MacroArray::Key{name});
    if (!entry || !IsArray(*entry)) return;
    if (const CMacroValue* runOnly = Position(*entry, 2)) {
        CopyInto(target.GetArray()->Slot(MacroArray::Key{3}), *runOnly);
    }
    const CMacroValue* flag = Position(*entry, 1);
    if (!flag || !ReadsRegistry(*flag)) return;
    const std::u16string path = KeyPath(name, keys);
    CMacroValue keyArray;
    ReadKeyArray(path, RepairOf(keys), keyArray);
    // Stays empty when the key has no values, and that empty value still replaces position 2 of
    // the target and position 1 of the entry.
    CMacroValue kept;
    if (const CMacroValue* values = KeyValuesOf(keyArray, path)) kept.Copy(*values);
    CopyInto(target.GetArray()->Slot(MacroArray::Key{2}), kept);
    // Found again: the registry's calls may have run procedures that changed the cache.
    entry = DialogDataCache().GetArray()->Find(MacroArray::Key{name});
    // Puts the loaded values in place of the flag. ReadsRegistry accepts an array, so the next
    // load reads the registry again.
    if (entry && IsArray(*entry)) CopyInto(entry->GetArray()->Slot(MacroArray::Key{1}), kept);
}

// An argument that is not an array is cleared in place and nothing is stored.
void SaveDialogData(CMacroValue& data, DialogKeys keys) {
    if (!IsArray(data)) {
        data.Clear();
        return;
    }
    const std::u16string name = NameOf(data);
    CMacroValue update;
    update.MakeArray();
    // Moves each part down one position to fit the entry: kept values go from 2 to 1, run-only
    // values from 3 to 2. A part that is missing is left out of the update.
    if (const CMacroValue* kept = Position(data, 2)) CopyInto(update.GetArray()->Slot(MacroArray::Key{1}), *kept);
    if (const CMacroValue* runOnly = Position(data, 3)) CopyInto(update.GetArray()->Slot(MacroArray::Key{2}), *runOnly);

    MacroArray& cache = *DialogDataCache().GetArray();
    if (CMacroValue* entry = cache.Find(MacroArray::Key{name}); entry && IsArray(*entry)) {
        CMacroValue merged;
        merged.Copy(*entry);
        // The merge works on a copy, so the cached entry keeps its old content if the procedure
        // raises an error.
        CallProcedure(u"ArraySrcOR", nullptr, CMacroArgSpec().SetValueRef(&merged), CMacroArgSpec().SetValueRef(&update));
        CopyInto(cache.Slot(MacroArray::Key{name}), merged);
    } else {
        CopyInto(cache.Slot(MacroArray::Key{name}), update);
    }
    // Only an array of kept values makes a registry key; a single value stays in the cache.
    const CMacroValue* kept = Position(*cache.Find(MacroArray::Key{name}), 1);
    if (!kept || !IsArray(*kept)) return;
    CMacroValue values;
    // Copied out of the cache first, since procedures run by the registry calls may change the
    // cache and leave the pointer dangling.
    values.Copy(*kept);
    WriteKeyValues(KeyPath(name, keys), values);
}

// Drops the entries in memory only; registry keys stay. The next access starts with a new empty
// array.
void ClearDialogDataStore() { DialogDataCache().Clear(); }

void ReplaceDialogDataStore(const CMacroValue& table) { CopyInto(DialogDataCache(), table); }

void GetDialogData(kelto::CMacroArgs& args, CMacroValue& result) { GetData(args, result, DialogKeys::kProfile); }

void GetInternetDialogData(kelto::CMacroArgs& args, CMacroValue& result) {
    GetData(args, result, DialogKeys::kInternet);
}

void SetDialogData(kelto::CMacroArgs& args, CMacroValue&) { SetData(args, DialogKeys::kProfile); }

void SetInternetDialogData(kelto::CMacroArgs& args, CMacroValue&) { SetData(args, DialogKeys::kInternet); }

// Clears one position of the cached entry, 1 for kept values or 2 for run-only ones, and leaves
// the entry and the registry in place. An unknown name or position does nothing.
void DeleteDialogData(kelto::CMacroArgs& args, CMacroValue&) {
    kelto::CMacroString name;
    args.GetItem(0)->ToString(name);
    const int32_t index = args.GetItem(1)->ToLong();
    CMacroValue* entry = DialogDataCache().GetArray()->Find(MacroArray::Key{std::u16string(name.View())});
    if (!entry || !IsArray(*entry)) return;
    if (CMacroValue* element = entry->GetArray()->Find(MacroArray::Key{index})) element->Clear();
}

// The path is used as given; no prefix from KeyPath is added.
void RepairDialogKeyProcedure(kelto::CMacroArgs& args, CMacroValue&) {
    kelto::CMacroString path;
    args.GetItem(0)->ToString(path);
    RepairDialogKey(path.View());
}

}  // namespace klib
