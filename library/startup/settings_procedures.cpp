/*
 * Turns macro calls into reads and writes of whole settings keys or single values in them. Most
 * procedures only build a path and pass it on with the name, the value and a repair routine; the
 * profile pairs are generated from the header's list. Paper deletion, frame decorations and the
 * data filter do work of their own. Pointers got from KeyValuesOf are used only while the key
 * array they were looked up in is alive.
 */
#include "library/startup/settings_procedures.h"

#include <string>

#include "common/macro_string.h"
#include "common/runtime/macro_array.h"
#include "common/runtime/macro_error.h"
#include "library/frame/global_object_access.h"
#include "library/frame/host_edition.h"
#include "library/frame/late_bound_call.h"
#include "library/frame/procedure_call.h"
#include "library/startup/registry_settings.h"

namespace klib {
namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;

constexpr std::u16string_view kPaperSubkey = u"\\Printer\\Paper";
constexpr std::u16string_view kFrameDecorationSubkey = u"\\FrameDecoration";

// Returns a copy, so the name stays valid after the local macro string is gone. An empty name is
// passed on as it is and stands for the whole key.
std::u16string NameArgument(const kelto::CMacroArgs& args) {
    kelto::CMacroString name;
    args.GetItem(0)->ToString(name);
    return std::u16string(name.View());
}

std::u16string CommonPath(std::u16string_view subkey) {
    return std::u16string(kCommonSettingsRoot) + std::u16string(subkey);
}

// Argument `index`, a reference followed.
const CMacroValue& ValueArgument(const kelto::CMacroArgs& args, uint32_t index = 1) {
    return kelto::Dereferenced(*args.GetItem(index));
}

// Calls a member of the host's "Registry" object with one path; false when the object or the
// member is missing.
bool CallRegistryWithPath(const char16_t* member, const std::u16string& path, CMacroValue& result) {
    const auto registry = GetGlobalObject(u"Registry");
    return registry && CallMethodByName(*registry, member, &result, CMacroArgSpec().SetWide(path.c_str()));
}

// The text is made before the result is cleared, so `value` and `result` may be the same object.
// TakeOwnership comes last because `text` ends with this function.
void SetText(CMacroValue& result, const CMacroValue& value) {
    kelto::CMacroString text;
    value.ToString(text);
    result.Clear();
    result.SetString(text);
    result.TakeOwnership();
}

}  // namespace

// One row of the header's list gives two functions: the Undo row becomes GetRegUndo and
// SetRegUndo, both bound to "\Document\Undo". The header declares from the same list, so a new row
// needs no further edit here.
#define KLIB_DEFINE_PROFILE_PROCEDURES(Name, subkey)                                         \
    void GetReg##Name(kelto::CMacroArgs& args, CMacroValue& result) {                        \
        ReadProfileSetting(subkey, NameArgument(args), result);                              \
    }                                                                                        \
    void SetReg##Name(kelto::CMacroArgs& args, CMacroValue&) { PutProfileSetting(args, subkey); }
KLIB_PROFILE_SETTINGS_KEYS(KLIB_DEFINE_PROFILE_PROCEDURES)
#undef KLIB_DEFINE_PROFILE_PROCEDURES

void GetRegFileHistory(kelto::CMacroArgs& args, CMacroValue& result) {
    constexpr std::u16string_view kHistory = u"\\File\\History";
    const std::u16string name = NameArgument(args);
    ReadProfileSetting(kHistory, name, result);
    // Only a read of the whole key can show that "Path1" is missing; a read of one named value
    // returns here with its answer unchanged.
    if (!name.empty() || result.GetType() != kelto::macro_type::kArray) return;
    if (result.GetArray()->Find(kelto::MacroArray::Key{std::u16string(u"Path1")})) return;
    const int32_t edition = StoredHostEdition();
    // The repair changes the key, not `result`, so the key is read again afterwards.
    RepairProfileKey(DefaultHistoryPath(edition));
    ReadProfileSetting(kHistory, name, result);
}

void GetRegPrintPaper(kelto::CMacroArgs& args, CMacroValue& result) {
    ReadSettingsKey(CommonPath(kPaperSubkey), NameArgument(args), &RepairCommonKey, result);
}

void SetRegPrintPaper(kelto::CMacroArgs& args, CMacroValue&) {
    CMacroValue value;
    value.Copy(ValueArgument(args));
    WriteSettingsKey(CommonPath(kPaperSubkey), NameArgument(args), value, &RepairCommonKey);
}

// Deletes by rewriting: the key's values are copied without the named one and written back as the
// key's full content. An empty name, an unknown name or a value that is not a string returns
// before anything is written.
void DeleteRegPaperItem(kelto::CMacroArgs& args, CMacroValue&) {
    const std::u16string name = NameArgument(args);
    const std::u16string path = CommonPath(kPaperSubkey);
    CMacroValue keyArray;
    ReadKeyArray(path, &RepairCommonKey, keyArray);
    const CMacroValue* values = KeyValuesOf(keyArray, path);
    if (name.empty() || !values || values->GetType() != kelto::macro_type::kArray) return;
    const CMacroValue* paper = values->GetArray()->Find(kelto::MacroArray::Key{name});
    if (!paper || paper->GetType() != kelto::macro_type::kString) return;
    CMacroValue kept;
    kept.MakeArray();
    values->GetArray()->ForEach([&](const kelto::MacroArray::Key& key, const CMacroValue& element) {
        // Copies every element but the named one. With papers A, B and C and the name B, the key
        // is written back with A and C.
        if (key != kelto::MacroArray::Key{name}) kept.GetArray()->Slot(key).Copy(element);
    });
    try {
        WriteKeyValues(path, kept);
    } catch (const kelto::CMacroException&) {
        kelto::ResetMacroError();  // noted and let go: the paper stays
    }
}

// The path and the repair name are copied out of the arguments before the result is cleared. If
// the key has no values, the result stays empty.
void ReadRegDataBySprData(kelto::CMacroArgs& args, CMacroValue& result) {
    const std::u16string path = NameArgument(args);
    kelto::CMacroString repairName;
    args.GetItem(1)->ToString(repairName);
    CMacroValue keyArray;
    ReadKeyArray(path, RepairByProcedure(std::u16string(repairName.View())), keyArray);
    result.Clear();
    if (const CMacroValue* values = KeyValuesOf(keyArray, path)) result.Copy(*values);
}

void WriteRegDataBySprData(kelto::CMacroArgs& args, CMacroValue&) {
    CMacroValue data;
    data.Copy(ValueArgument(args));
    WriteKeyValues(NameArgument(args), data);
}

void WriteRegDataByArray(kelto::CMacroArgs& args, CMacroValue&) {
    CMacroValue data;
    data.Copy(ValueArgument(args));
    // The third argument names the host member that does the write; the other writers here leave
    // it at its default.
    WriteKeyValues(NameArgument(args), data, u"VLRegSetAArray");
}

// Asks the host for the number of subkeys, then for their names, then reads each subkey into a
// local array. The result is cleared at the start and filled only at the end, so an early return
// or a failed read leaves it empty, never half filled.
void GetRegFrameDecoration(kelto::CMacroArgs&, CMacroValue& result) {
    result.Clear();
    const std::u16string path = CommonPath(kFrameDecorationSubkey);
    CMacroValue count;
    if (!CallRegistryWithPath(u"VLRegGetKeyNum", path, count)) return;
    const int32_t subkeys = count.ToLong();
    if (subkeys <= 0) return;
    CMacroValue decorations;
    decorations.MakeArray();
    try {
        CMacroValue names;
        if (!CallRegistryWithPath(u"VLRegGetSubkey", path, names)) return;
        const CMacroValue* list = KeyValuesOf(names, path);
        if (!list || list->GetType() != kelto::macro_type::kArray) return;
        // The name list is counted from 1: with two subkeys the names are looked up under the keys
        // 1 and 2.
        for (int32_t i = 1; i <= subkeys; ++i) {
            const CMacroValue* entry = list->GetArray()->Find(kelto::MacroArray::Key{i});
            // A gap in the list raises here and is caught below, so one missing name gives up the
            // whole answer.
            if (!entry) kelto::RaiseMacroError(kelto::MacroErrorCode::kMissingElement);
            kelto::CMacroString name;
            entry->ToString(name);
            const std::u16string subkeyPath = path + u"\\" + std::u16string(name.View());
            CMacroValue keyArray;
            if (!CallRegistryWithPath(u"VLRegGetAArrayBin", subkeyPath, keyArray)) return;
            const CMacroValue* values = KeyValuesOf(keyArray, subkeyPath);
            // The slot is made even when the subkey has no values, so the decoration still appears
            // under its name.
            CMacroValue& slot = decorations.GetArray()->Slot(kelto::MacroArray::Key{std::u16string(name.View())});
            if (values) slot.Copy(*values);
        }
    } catch (const kelto::CMacroException&) {
        kelto::ResetMacroError();  // a failed read gives no decorations
        return;
    }
    result.Copy(decorations);
}

void SetRegFrameDecoration(kelto::CMacroArgs& args, CMacroValue&) {
    // The name is the last part of the path here, not the name of a value, so each decoration has
    // a key of its own.
    const std::u16string path = CommonPath(kFrameDecorationSubkey) + u"\\" + NameArgument(args);
    WriteKeyValues(path, ValueArgument(args));
}

void RegWriteDataFilter(kelto::CMacroArgs& args, CMacroValue& result) {
    const CMacroValue& value = ValueArgument(args, 0);
    // The type is tested before the conversion, so an empty kind counts as not 1. The kind matters
    // only for booleans: true gives the long 1, or the text "1" with kind 1, while the long 5
    // stays a long either way.
    const bool asText = args.GetItem(1)->GetType() != kelto::macro_type::kEmpty && args.GetItem(1)->ToLong() == 1;
    switch (value.GetType()) {
        case kelto::macro_type::kBool: {
            CMacroValue number;
            number.SetLong(value.ToBool() ? 1 : 0);
            if (asText) {
                SetText(result, number);
            } else {
                result.Clear();
                result.Copy(number);
            }
            break;
        }
        case kelto::macro_type::kByte:
        case kelto::macro_type::kShort:
        case kelto::macro_type::kLong: {
            // The number is read before the result is cleared, so the value and the result may be
            // the same object.
            const int32_t number = value.ToLong();
            result.Clear();
            result.SetLong(number);
            break;
        }
        default:
            SetText(result, value);
            break;
    }
}

}  // namespace klib
