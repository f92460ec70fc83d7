/*
 * Answers macro calls on the registry by turning their path argument into a root and a key, then
 * reading or writing the current registry there. Whole-key calls go through the shared value
 * functions and wrap what they read in an array under the caller's own path; single-value calls
 * convert directly. A missing key is an ordinary result for the whole-key, listing and deleting
 * calls, but an error for the single-value reads.
 */
#include "host/objects/registry_object.h"

#include <cstdint>
#include <string>
#include <vector>

#include "common/runtime/macro_array.h"
#include "common/runtime/macro_error.h"
#include "host/objects/host_value.h"
#include "host/objects/registry_values.h"
#include "platform/registry/registry.h"
#include "platform/util/local_file.h"
#include "platform/util/path_map.h"
#include "platform/util/utf16_string.h"

namespace khost {

using kelto::CMacroValue;
using kelto::MacroArray;

void CRegistryObject::GetKeyArray(kelto::CMacroArgs& args, CMacroValue& result) {
    const std::u16string path = ArgumentText(args, 0);
    const KeyPlace place = PlaceOf(path);
    // KeyedByPath builds { path: {} } in the result and hands back the inner array, so ReadValues
    // fills the result in place.
    ReadValues(place, KeyedByPath(result, path));
}

void CRegistryObject::GetString(kelto::CMacroArgs& args, CMacroValue& result) {
    const KeyPlace place = PlaceOf(ArgumentText(args, 0));
    plat::RegistryValue value;
    const plat::RegStatus status = plat::CurrentRegistry().QueryValue(place.root, place.path, ArgumentText(args, 1), value);
    if (status != plat::RegStatus::Success) RaiseRegistryError(status);
    if (const std::u16string* text = value.AsString()) {
        SetResultText(result, *text);
    } else if (const uint32_t* number = value.AsDword()) {
        // The number is taken as unsigned: a stored 0xFFFFFFFF gives "4294967295" here but -1 from
        // GetLong. The digits are plain ASCII, so widening each char gives valid UTF-16.
        const std::string digits = std::to_string(*number);
        SetResultText(result, std::u16string(digits.begin(), digits.end()));
    } else {
        kelto::RaiseMacroError(kelto::MacroErrorCode::kTypeMismatch);
    }
}

void CRegistryObject::GetLong(kelto::CMacroArgs& args, CMacroValue& result) {
    const KeyPlace place = PlaceOf(ArgumentText(args, 0));
    plat::RegistryValue value;
    const plat::RegStatus status = plat::CurrentRegistry().QueryValue(place.root, place.path, ArgumentText(args, 1), value);
    if (status != plat::RegStatus::Success) RaiseRegistryError(status);
    const uint32_t* number = value.AsDword();
    if (!number) kelto::RaiseMacroError(kelto::MacroErrorCode::kTypeMismatch);
    result.SetLong(static_cast<int32_t>(*number));
}

void CRegistryObject::SetKeyArray(kelto::CMacroArgs& args, CMacroValue&) {
    const std::u16string path = ArgumentText(args, 0);
    const KeyPlace place = PlaceOf(path);
    const CMacroValue* keyArray = args.GetItem(1);
    // The inner array is looked up under the path text as the macro passed it, not under the
    // resolved key.
    const CMacroValue* values =
        keyArray->GetType() == kelto::macro_type::kArray ? keyArray->GetArray()->Find(MacroArray::Key{path}) : nullptr;
    if (!values || values->GetType() != kelto::macro_type::kArray) {
        kelto::RaiseMacroError(kelto::MacroErrorCode::kTypeMismatch);
    }
    // Every value is converted before the key changes.
    NamedValues wanted;
    bool convertible = true;
    values->GetArray()->ForEach([&](const MacroArray::Key& key, const CMacroValue& element) {
        // Left out of `wanted`, its name counts as not given, so WriteValuesExactly removes a
        // value already stored under it.
        if (element.GetType() == kelto::macro_type::kEmpty) return;  // an empty value is no value
        auto converted = RegistryValueOf(element);
        if (!converted) convertible = false;
        else wanted.emplace_back(kelto::KeyText(key), std::move(*converted));
    });
    if (!convertible) kelto::RaiseMacroError(kelto::MacroErrorCode::kTypeMismatch);

    WriteValuesExactly(place, std::move(wanted));
}

void CRegistryObject::GetSubkeyCount(kelto::CMacroArgs& args, CMacroValue& result) {
    const KeyPlace place = PlaceOf(ArgumentText(args, 0));
    int32_t count = 0;
    // The count doubles as the next index to ask for. Any status but success ends the loop, so a
    // missing key gives 0.
    for (std::u16string name; plat::CurrentRegistry().EnumKey(place.root, place.path, count, name) ==
                              plat::RegStatus::Success;) {
        ++count;
    }
    result.SetLong(count);
}

void CRegistryObject::GetSubkeyNames(kelto::CMacroArgs& args, CMacroValue& result) {
    const std::u16string path = ArgumentText(args, 0);
    const KeyPlace place = PlaceOf(path);
    CMacroValue& names = KeyedByPath(result, path);
    std::u16string name;
    for (uint32_t index = 0;
         plat::CurrentRegistry().EnumKey(place.root, place.path, index, name) == plat::RegStatus::Success; ++index) {
        // Registry indexes start at 0 and the keys of the result at 1, so index 0 becomes element
        // 1.
        SetResultText(names.GetArray()->Slot(MacroArray::Key{static_cast<int32_t>(index + 1)}), name);
    }
}

void CRegistryObject::DeleteKey(kelto::CMacroArgs& args, CMacroValue&) {
    const KeyPlace place = PlaceOf(ArgumentText(args, 0));
    const plat::RegStatus deleted = plat::CurrentRegistry().DeleteTree(place.root, place.path);
    // A key that is not found is already in the state asked for, so only other failures are
    // raised.
    if (deleted != plat::RegStatus::Success && deleted != plat::RegStatus::FileNotFound) RaiseRegistryError(deleted);
}

void CRegistryObject::GetCommonWorkDirectory(kelto::CMacroArgs&, CMacroValue& result) {
    std::string folder;
    if (plat::PrivateTemporaryFolder(&folder) != 0) {
        // A nonzero return means there is no folder; the macro gets an empty text rather than an
        // error.
        SetResultText(result, u"");
        return;
    }
    if (const auto windows = plat::ProcessPathMapper().ToWindows(folder)) {
        SetResultText(result, *windows + u"\\");
        return;
    }
    // No drive maps the folder, so the local path itself is returned, converted from UTF-8.
    SetResultText(result, plat::Utf8ToUtf16(folder) + u"/");
}

}  // namespace khost
