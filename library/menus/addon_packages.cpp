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

std::vector<MergeSelection> DefaultSelections(size_t count) { return std::vector<MergeSelection>(count); }

MergeSelectionAllocator& TheSelectionAllocator() {
    static MergeSelectionAllocator allocator = &DefaultSelections;
    return allocator;
}

// A package key given as a number or as a text that converts; none for any other key.
std::optional<uint32_t> PackageKey(const kelto::MacroArray::Key& key) {
    if (const auto* number = std::get_if<int32_t>(&key)) return static_cast<uint32_t>(*number);
    CMacroValue text;
    SetTextValue(text, std::get<std::u16string>(key));
    try {
        return static_cast<uint32_t>(text.ToLong());
    } catch (const kelto::CMacroException&) {
        kelto::ResetMacroError();
        return std::nullopt;
    }
}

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
        if (std::find(keys.begin(), keys.end(), *package) == keys.end()) keys.push_back(*package);
    });
    return keys;
}

// Frees the module's merge table however the merge ends.
struct MergeTableRelease {
    ~MergeTableRelease() { FreeMergeTable(); }
};

// Selects each active package's records of that kind and applies those naming `name` at the field.
int32_t MergePackages(uint32_t kind, uint32_t nameField, std::u16string_view name,
                      const std::function<void(const MergeRecord&)>& apply) {
    const MergeTableRelease release;
    const std::vector<uint32_t> keys = ActiveKeys();
    if (keys.empty()) return code::kOk;
    std::vector<MergeSelection> selections;
    try {
        selections = TheSelectionAllocator()(keys.size());
    } catch (const std::bad_alloc&) {
        return code::kOutOfMemory;
    } catch (const std::length_error&) {
        return code::kOutOfMemory;
    }
    if (selections.size() < keys.size()) return code::kOutOfMemory;
    const int loaded = LoadMergeTable();
    if (loaded != code::kOk) return loaded;
    for (size_t k = 0; k < keys.size(); ++k) {
        selections[k] = MergeSelection{kind, keys[k], 0};
        SelectMergeRecords(selections[k]);
        for (const MergeRecord& record : selections[k].Selected()) {
            if (record.String(nameField) == name) apply(record);
        }
    }
    return code::kOk;
}

std::u16string NameArgument(const kelto::CMacroArgs& args) { return TextOf(kelto::Dereferenced(*args.GetItem(0))); }

}  // namespace

CMacroValue& AddOnPackageList() { return *PackageListStorage(); }

void ClearAddOnPackageList() { PackageListStorage()->Clear(); }

MergeSelectionAllocator SetMergeSelectionAllocator(MergeSelectionAllocator allocator) {
    const MergeSelectionAllocator previous = TheSelectionAllocator();
    TheSelectionAllocator() = allocator ? allocator : &DefaultSelections;
    return previous;
}

void AddZupakMenubarProcedure(kelto::CMacroArgs& args, CMacroValue& result) {
    const auto menus = RequireObjectProperty(*RequireObject(kelto::Dereferenced(*args.GetItem(1))), u"Menus");
    result.SetLong(MergePackages(merge_kind::kMenuByKey, merge_field::kMenubarName, NameArgument(args),
                                 [&](const MergeRecord& record) {
                                     static_cast<void>(ApplyMenuMergeRecord(record, record.Operation(), menus.Get()));
                                 }));
}

void AddZupakToolbarProcedure(kelto::CMacroArgs& args, CMacroValue& result) {
    result.SetLong(MergePackages(merge_kind::kToolboxByKey, merge_field::kToolbarName, NameArgument(args),
                                 [](const MergeRecord& record) {
                                     static_cast<void>(ApplyToolboxMergeRecord(record, record.Operation()));
                                 }));
}

}  // namespace klib
