/*
 * Reads and writes registry keys whose values travel as one macro array. Reading maps a synonym
 * key, fills in defaults for the known list keys when they hold nothing, and hands out a copy.
 * Writing either deletes the key and writes it anew or merges the given values into it. Both
 * directions pass the same default writer to the registry helpers.
 */
#include "library/file/filer_registry.h"

#include <string>

#include "common/runtime/macro_array.h"
#include "library/file/macro_value_reading.h"
#include "library/frame/global_object_access.h"
#include "library/frame/late_bound_call.h"
#include "library/startup/registry_settings.h"
#include "platform/util/ascii_case.h"

namespace klib {
namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;
using kelto::MacroArray;

constexpr std::u16string_view kConverterKeySynonym = u"\\VOZOD\\Etc\\ExtConvertKelto.6";
constexpr std::u16string_view kConverterKey = u"\\Common\\VOZOD\\Etc\\ExtConvertKelto.6";
constexpr std::u16string_view kFolderListKeys[] = {u"\\Common\\FileList", u"\\Common\\URLFileList"};

// Key names are compared without regard to ASCII letter case.
bool SameKey(std::u16string_view a, std::u16string_view b) { return plat::EqualsNoCaseAscii(a, b); }

bool HasDefaultValues(std::u16string_view key) {
    for (const std::u16string_view folderList : kFolderListKeys) {
        if (SameKey(key, folderList)) return true;
    }
    return SameKey(key, kConverterKey);
}

// A missing entry, a value that is not an array and an array without elements all count as holding
// nothing.
bool HoldsValues(const CMacroValue* values) {
    if (!values) return false;
    const CMacroValue& resolved = kelto::Dereferenced(*values);
    return resolved.GetType() == kelto::macro_type::kArray && resolved.GetArray() && resolved.GetArray()->Count() > 0;
}

// What a key holds when it could not be read: the folder lists their size, the converter list
// no converters, any other key no values.
void WriteDefaultListKey(std::u16string_view key) {
    CMacroValue values;
    values.MakeArray();
    MacroArray& defaults = *values.GetArray();
    // This test has to come first, because HasDefaultValues is also true for the converter key,
    // which would otherwise receive a FolderCount.
    if (SameKey(key, kConverterKey)) {
        SetTextValue(defaults.Slot(MacroArray::Key{std::u16string(u"ConvertFile")}), u"");
    } else if (HasDefaultValues(key)) {
        SetTextValue(defaults.Slot(MacroArray::Key{std::u16string(u"FolderCount")}), u"20");
    }
    // For a key outside the known lists the array is still empty at this point.
    WriteKeyValues(key, values);
}

}  // namespace

void ReadFilerRegistry(std::u16string_view given, CMacroValue& values) {
    const std::u16string_view key = SameKey(given, kConverterKeySynonym) ? kConverterKey : given;
    CMacroValue keyArray;
    ReadKeyArray(key, WriteDefaultListKey, keyArray);
    // A list key that is missing (this host reads it as one without values) gets its defaults.
    if (HasDefaultValues(key) && !HoldsValues(KeyValuesOf(keyArray, key))) {
        // Only the two folder lists and the converter key get here. They are read once more and
        // not in a loop, so a key that still has no values cannot hang the call.
        WriteDefaultListKey(key);
        ReadKeyArray(key, WriteDefaultListKey, keyArray);
    }
    values.Clear();
    // When the key is still not found, the caller gets the cleared value and no error.
    if (const CMacroValue* found = KeyValuesOf(keyArray, key)) values.Copy(kelto::Dereferenced(*found));
}

void FilerSetRegistryProcedure(kelto::CMacroArgs& args, CMacroValue& result) {
    const std::u16string key = TextOf(kelto::Dereferenced(*args.GetItem(0)));
    const CMacroValue& values = kelto::Dereferenced(*args.GetItem(1));
    // Checked before the deletion below, so a wrong argument cannot cost the key its present
    // contents.
    if (values.GetType() != kelto::macro_type::kArray || !values.GetArray()) {
        result.SetLong(-1);
        return;
    }
    if (kelto::Dereferenced(*args.GetItem(2)).ToBool()) {
        const auto registry = GetGlobalObject(u"Registry");
        // A missing Registry object fails the same requirement as a failed call, and nothing is
        // written unless the deletion call went through.
        RequireMember(registry &&
                      CallMethodByName(*registry, u"VLRegDelKey", nullptr, CMacroArgSpec().SetWide(key.c_str())));
        WriteKeyValues(key, values);
    } else {
        // Values set one by one: those the array does not name stay as they are.
        WriteSettingsKey(key, u"", values, WriteDefaultListKey);
    }
    result.SetLong(0);
}

void FilerGetRegistryProcedure(kelto::CMacroArgs& args, CMacroValue& result) {
    ReadFilerRegistry(TextOf(kelto::Dereferenced(*args.GetItem(0))), result);
}

}  // namespace klib
