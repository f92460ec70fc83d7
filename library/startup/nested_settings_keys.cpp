/*
 * Moves settings keys between the host's registry object and nested macro arrays, and looks things
 * up in those arrays. ReadNestedKey fetches a key once; NamedValue, SubkeyValues and
 * CountedSubkeys then work on that array without asking the registry again. The pointers they
 * return lead into the array passed in, so it must outlive them and stay unchanged while they are
 * used.
 */
#include "library/startup/nested_settings_keys.h"

#include <string>

#include "common/macro_string.h"
#include "common/runtime/macro_array.h"
#include "common/runtime/macro_error.h"
#include "library/frame/global_object_access.h"
#include "library/frame/late_bound_call.h"
#include "library/startup/registry_settings.h"

namespace klib {
namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;
using kelto::MacroArray;

// A missing "Registry" object and a missing member raise the same error.
void CallSettingsRegistry(const char16_t* member, ArgSpecList specs) {
    const auto registry = GetGlobalObject(u"Registry");
    if (!registry || !CallMethodByNameV(*registry, member, nullptr, specs)) {
        kelto::RaiseMacroError(kelto::MacroErrorCode::kMemberNotFound);
    }
}

}  // namespace

void ReadNestedKey(std::u16string_view path, CMacroValue& values) {
    CMacroValue keyArray;
    ReadKeyArray(path, &RepairProfileKey, keyArray, u"VLRegGetAArrayEx");
    values.Clear();
    const CMacroValue* inner = KeyValuesOf(keyArray, path);
    if (inner && inner->GetType() == kelto::macro_type::kArray) {
        // Copied because `inner` points into keyArray, which ends with this function.
        values.Copy(*inner);
    } else {
        values.MakeArray();
    }
}

void WriteNestedKey(std::u16string_view path, const CMacroValue& values) {
    WriteKeyValues(path, values, u"VLRegSetAArrayEx");
}

void WriteKeyText(std::u16string_view path, std::u16string_view name, const CMacroValue& value) {
    // A string_view need not end in a zero, which c_str() supplies; the copies must also live
    // until the call is made.
    const std::u16string pathText(path);
    const std::u16string nameText(name);
    const CMacroArgSpec pathSpec = CMacroArgSpec().SetWide(pathText.c_str());
    const CMacroArgSpec nameSpec = CMacroArgSpec().SetWide(nameText.c_str());
    kelto::CMacroString text;
    kelto::Dereferenced(value).ToString(text);
    const CMacroArgSpec valueSpec = CMacroArgSpec().SetString(text);
    const CMacroArgSpec* specs[] = {&pathSpec, &nameSpec, &valueSpec};
    CallSettingsRegistry(u"VLRegSetString", specs);
}

void DeleteSettingsKey(std::u16string_view path) {
    const std::u16string text(path);
    const CMacroArgSpec pathSpec = CMacroArgSpec().SetWide(text.c_str());
    const CMacroArgSpec* specs[] = {&pathSpec};
    CallSettingsRegistry(u"VLRegDelKey", specs);
}

const CMacroValue* NamedValue(const CMacroValue& values, std::u16string_view name) {
    if (values.GetType() != kelto::macro_type::kArray) return nullptr;
    return values.GetArray()->Find(MacroArray::Key{std::u16string(name)});
}

const CMacroValue* SubkeyValues(const CMacroValue& values, std::u16string_view name) {
    // Subkeys and values share one array and differ by the leading backslash: "Palette1" is looked
    // up as "\Palette1", so a plain value named Palette1 is not found here.
    const CMacroValue* subkey = NamedValue(values, u"\\" + std::u16string(name));
    return subkey && subkey->GetType() == kelto::macro_type::kArray ? subkey : nullptr;
}

// On false `number` keeps what it held, so callers can set a default beforehand.
bool WholeNumberOf(const CMacroValue* value, int32_t& number) {
    if (!value) return false;
    const uint32_t type = value->GetType();
    if (type != kelto::macro_type::kLong && type != kelto::macro_type::kShort && type != kelto::macro_type::kByte) {
        return false;
    }
    number = value->ToLong();
    return true;
}

std::u16string NumberedName(std::u16string_view prefix, int32_t n) {
    const std::string digits = std::to_string(n);
    return std::u16string(prefix) + std::u16string(digits.begin(), digits.end());
}

// Counting stops at the first gap: with "Count" 5 and subkeys 1, 2 and 4 the result is 2. A zero
// or negative "Count" gives 0.
int32_t CountedSubkeys(const CMacroValue& values, std::u16string_view prefix) {
    int32_t count = 0;
    if (!WholeNumberOf(NamedValue(values, u"Count"), count)) return 0;
    int32_t present = 0;
    while (present < count && SubkeyValues(values, NumberedName(prefix, present + 1))) ++present;
    return present;
}

}  // namespace klib
