#include "library/file/filer_registry.h"

#include <string>

#include "common/runtime/macro_array.h"
#include "common/runtime/macro_error.h"
#include "library/file/macro_value_reading.h"
#include "library/frame/global_object_access.h"
#include "library/frame/late_bound_call.h"
#include "platform/util/ascii_case.h"

namespace klib {
namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;
using kelto::MacroArray;
using DispatchPtr = plat::ComPtr<kelto::CDispatchPart>;

constexpr std::u16string_view kCommonExtConvertKey = u"\\Common\\VOZOD\\Etc\\ExtConvertKelto.6";

DispatchPtr Registry() {
    DispatchPtr registry = GetGlobalObject(u"Registry");
    RequireMember(static_cast<bool>(registry));
    return registry;
}

std::u16string StoredKey(std::u16string_view key) {
    if (plat::EqualsNoCaseAscii(key, kExtConvertKey)) return std::u16string(kCommonExtConvertKey);
    return std::u16string(key);
}

void WriteKey(const std::u16string& key, const CMacroValue& values) {
    CMacroValue outer;
    outer.MakeArray();
    outer.GetArray()->Slot(MacroArray::Key{key}).Copy(values);
    RequireMember(CallMethodByName(*Registry(), u"VLRegSetAArray", nullptr, CMacroArgSpec().SetWide(key.c_str()),
                                   CMacroArgSpec().SetArray(outer.GetArray())));
}

// The default contents of a key: the folder lists' count, the converter list's empty list.
void DefaultContents(const std::u16string& key, CMacroValue& values) {
    values.Clear();
    values.MakeArray();
    if (plat::EqualsNoCaseAscii<char16_t>(key, u"\\Common\\FileList") ||
        plat::EqualsNoCaseAscii<char16_t>(key, u"\\Common\\URLFileList")) {
        SetTextValue(values.GetArray()->Slot(MacroArray::Key{std::u16string(u"FolderCount")}), u"20");
    } else if (plat::EqualsNoCaseAscii(std::u16string_view(key), kCommonExtConvertKey)) {
        SetTextValue(values.GetArray()->Slot(MacroArray::Key{std::u16string(u"ConvertFile")}), u"");
    }
}

// The key's values; false when the read raised (the error noted and let go).
bool ReadValues(const std::u16string& key, CMacroValue& values) {
    values.Clear();
    try {
        CMacroValue keyArray;
        RequireMember(CallMethodByName(*Registry(), u"VLRegGetAArray", &keyArray, CMacroArgSpec().SetWide(key.c_str())));
        const CMacroValue& outer = Dereferenced(keyArray);
        const CMacroValue* inner =
            outer.GetType() == kelto::macro_type::kArray && outer.GetArray() ? outer.GetArray()->Find(MacroArray::Key{key})
                                                                           : nullptr;
        if (inner && Dereferenced(*inner).GetType() == kelto::macro_type::kArray) values.Copy(Dereferenced(*inner));
    } catch (const kelto::CMacroException&) {
        kelto::ResetMacroError();
        values.Clear();
        return false;
    }
    if (values.GetType() != kelto::macro_type::kArray) values.MakeArray();
    return true;
}

}  // namespace

void FilerGetRegistry(std::u16string_view key, CMacroValue& values) {
    const std::u16string stored = StoredKey(key);
    if (ReadValues(stored, values) && values.GetArray()->Count() != 0) return;
    CMacroValue defaults;
    DefaultContents(stored, defaults);
    if (defaults.GetArray()->Count() == 0 && values.GetType() == kelto::macro_type::kArray) return;
    WriteKey(stored, defaults);
    if (!ReadValues(stored, values)) values.MakeArray();
}

int32_t FilerSetRegistry(std::u16string_view key, const CMacroValue& values, bool deleteFirst) {
    const CMacroValue& array = Dereferenced(values);
    if (array.GetType() != kelto::macro_type::kArray || !array.GetArray()) return -1;
    const std::u16string name(key);
    if (deleteFirst) {
        RequireMember(CallMethodByName(*Registry(), u"VLRegDelKey", nullptr, CMacroArgSpec().SetWide(name.c_str())));
    }
    WriteKey(name, array);
    return 0;
}

void FilerSetRegistryProcedure(kelto::CMacroArgs& args, CMacroValue& result) {
    const bool deleteFirst = args.GetCount() > 2 && Dereferenced(*args.GetItem(2)).ToBool();
    result.SetLong(FilerSetRegistry(TextOf(*args.GetItem(0)), *args.GetItem(1), deleteFirst));
}

void FilerGetRegistryProcedure(kelto::CMacroArgs& args, CMacroValue& result) {
    FilerGetRegistry(TextOf(*args.GetItem(0)), result);
}

}  // namespace klib
