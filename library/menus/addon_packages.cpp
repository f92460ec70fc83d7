/*
 * Merges the menu and toolbox records of active packages into one named menubar or toolbar. The
 * package list is reduced to a set of keys, each key gets a selection over a merge table, and the
 * selected records whose name field equals the target go to an apply function. MergePackages is
 * the path all four entry points share: two pass a table their caller owns, while the two macro
 * procedures pass none and have the module's table loaded and freed around the run. The package
 * list and the selection allocator are statics, so changing either affects every later merge.
 */
#include "library/menus/addon_packages.h"

#include <algorithm>
#include <functional>
#include <new>
#include <optional>
#include <stdexcept>
#include <string>
#include <variant>

#include "common/runtime/macro_array.h"
#include "common/runtime/macro_error.h"
#include "library/frame/macro_text_value.h"
#include "library/menus/definition_file_codes.h"
#include "library/menus/menu_merge_record.h"
#include "library/menus/toolbar_editing.h"
#include "library/startup/required_calls.h"

namespace klib {
namespace {

using kelto::CMacroValue;
namespace code = definition_file_code;

CMacroValue*& PackageListStorage() {
    static CMacroValue* list = new CMacroValue;  // outlives the library object's end
    return list;
}

// The entries are only placeholders, since MergePackages overwrites each one before it selects
// records with it.
std::vector<MergeSelection> DefaultSelections(size_t count) { return std::vector<MergeSelection>(count); }

// Returned by reference so that SetMergeSelectionAllocator can swap the stored function.
MergeSelectionAllocator& TheSelectionAllocator() {
    static MergeSelectionAllocator allocator = &DefaultSelections;
    return allocator;
}

// A package key given as a number or as a text that converts; none for any other key.
std::optional<uint32_t> PackageKey(const kelto::MacroArray::Key& key) {
    // The cast keeps the bit pattern, so a key of -1 becomes 0xFFFFFFFF.
    if (const auto* number = std::get_if<int32_t>(&key)) return static_cast<uint32_t>(*number);
    CMacroValue text;
    SetTextValue(text, std::get<std::u16string>(key));
    try {
        return static_cast<uint32_t>(text.ToLong());
    } catch (const kelto::CMacroException&) {
        // Clears the macro error along with the swallowed exception, so that a skipped key does
        // not stop the merge or leave its error behind.
        kelto::ResetMacroError();
        return std::nullopt;
    }
}

// A flag that does not convert to a truth value counts as inactive.
bool IsActive(const CMacroValue& flag) {
    try {
        return kelto::Dereferenced(flag).ToBool();
    } catch (const kelto::CMacroException&) {
        kelto::ResetMacroError();
        return false;
    }
}

// The keys of the active packages, in the list's order, each once.
std::vector<uint32_t> ActiveKeys() {
    std::vector<uint32_t> keys;
    const CMacroValue& list = kelto::Dereferenced(AddOnPackageList());
    if (list.GetType() != kelto::macro_type::kArray || !list.GetArray()) return keys;
    list.GetArray()->ForEach([&](const kelto::MacroArray::Key& key, const CMacroValue& flag) {
        const std::optional<uint32_t> package = PackageKey(key);
        if (!package || !IsActive(flag)) return;
        // Different list keys can give one number, such as the number 5 and a text that converts
        // to 5. Without this check the package's records would be applied twice.
        if (std::find(keys.begin(), keys.end(), *package) == keys.end()) keys.push_back(*package);
    });
    return keys;
}

// Frees the module's merge table however a merge that uses it ends.
struct MergeTableRelease {
    bool owned = true;
    ~MergeTableRelease() {
        if (owned) FreeMergeTable();
    }
};

using RecordApply = std::function<void(const MergeRecord&)>;

// Selects each active package's records of that kind and applies those naming `name` at the
// field: in the table given, or else in the module's table, loaded once the selections are made.
int32_t MergePackages(const MergeTable* given, uint32_t kind, uint32_t nameField, std::u16string_view name,
                      const RecordApply& apply) {
    // Stands before the first return, so the module's table is freed on every way out, including a
    // failed load. A given table belongs to the caller and is left alone.
    const MergeTableRelease release{given == nullptr};
    const std::vector<uint32_t> keys = ActiveKeys();
    // With no active package the module's table is not even loaded.
    if (keys.empty()) return code::kOk;
    std::vector<MergeSelection> selections;
    try {
        selections = TheSelectionAllocator()(keys.size());
    } catch (const std::bad_alloc&) {
        return code::kOutOfMemory;
    } catch (const std::length_error&) {
        return code::kOutOfMemory;
    }
    // The loop below indexes the selections by key position, so a vector shorter than the key list
    // is treated like a failed allocation.
    if (selections.size() < keys.size()) return code::kOutOfMemory;
    if (!given) {
        const int loaded = LoadMergeTable();
        if (loaded != code::kOk) return loaded;
    }
    const MergeTable& table = given ? *given : LoadedMergeTable();
    for (size_t k = 0; k < keys.size(); ++k) {
        selections[k] = MergeSelection{kind, keys[k], 0};
        // Must run before Selected() is read. Records are applied package by package, in the order
        // of the key list.
        SelectMergeRecords(table, selections[k]);
        for (const MergeRecord& record : selections[k].Selected()) {
            if (record.String(nameField) == name) apply(record);
        }
    }
    return code::kOk;
}

RecordApply MenuRecordApply(kelto::CDispatchPart& menus) {
    // The function holds only a reference to the menus, so it must not outlive them. The result of
    // each apply is dropped, so one record's result does not stop those after it.
    return [&menus](const MergeRecord& record) { static_cast<void>(ApplyMenuMergeRecord(record, record.Operation(), &menus)); };
}

void ToolboxRecordApply(const MergeRecord& record) { static_cast<void>(ApplyToolboxMergeRecord(record, record.Operation())); }

std::u16string NameArgument(const kelto::CMacroArgs& args) { return TextOf(kelto::Dereferenced(*args.GetItem(0))); }

}  // namespace

CMacroValue& AddOnPackageList() { return *PackageListStorage(); }

void ClearAddOnPackageList() { PackageListStorage()->Clear(); }

MergeSelectionAllocator SetMergeSelectionAllocator(MergeSelectionAllocator allocator) {
    const MergeSelectionAllocator previous = TheSelectionAllocator();
    TheSelectionAllocator() = allocator ? allocator : &DefaultSelections;
    return previous;
}

int32_t MergePackageMenuRecords(const MergeTable& table, std::u16string_view menubar, kelto::CDispatchPart& menus) {
    return MergePackages(&table, merge_kind::kMenuByKey, merge_field::kMenubarName, menubar, MenuRecordApply(menus));
}

int32_t MergePackageToolboxRecords(const MergeTable& table, std::u16string_view toolbar) {
    return MergePackages(&table, merge_kind::kToolboxByKey, merge_field::kToolbarName, toolbar, &ToolboxRecordApply);
}

void AddZupakMenubarProcedure(kelto::CMacroArgs& args, CMacroValue& result) {
    // Fetched first and held here for the whole merge, because the apply function does not keep
    // the object alive itself.
    const auto menus = RequireObjectProperty(*RequireObject(kelto::Dereferenced(*args.GetItem(1))), u"Menus");
    result.SetLong(MergePackages(nullptr, merge_kind::kMenuByKey, merge_field::kMenubarName, NameArgument(args), MenuRecordApply(*menus)));
}

void AddZupakToolbarProcedure(kelto::CMacroArgs& args, CMacroValue& result) {
    result.SetLong(MergePackages(nullptr, merge_kind::kToolboxByKey, merge_field::kToolbarName, NameArgument(args), &ToolboxRecordApply));
}

}  // namespace klib
