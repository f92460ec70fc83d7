#pragma once
// The settings keys of the application, read and written a whole key at a time through the
// host's "Registry" object: VLRegGetAArrayBin(path) answers { path: { value name: value } } and
// VLRegSetAArrayBin(path, array) makes the key hold exactly the inner array's values. A read that
// raises an error is repaired once by the host's system macro library and tried once more; a
// second error passes to the caller.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

// A repair routine: rebuilds the key of the path through the host's system project.
using KeyRepair = std::function<void(std::u16string_view path)>;

inline constexpr std::u16string_view kCommonSettingsRoot = u"\\COMMON";

// The profile prefix of an edition (1 home, 2 and 3 school editions; any other as 1) and the
// default-profile path from which its file history is repaired.
std::u16string_view ProfileKeyPrefix(int32_t edition);
std::u16string_view DefaultHistoryPath(int32_t edition);

// `result` takes, with an empty name, a copy of the key's values when they are an array; with a
// name, the named value when it is a long, a string or an array (missing: empty; another type
// leaves the result as it was).
void ReadSettingsKey(std::u16string_view path, std::u16string_view name, KeyRepair repair,
                     kelto::CMacroValue& result);
// The same on the stored edition's profile prefix + subkey.
void ReadProfileSetting(std::u16string_view subkey, std::u16string_view name, kelto::CMacroValue& result);

// With an empty name an array value is merged into the key's values (the host's "ArraySrcOR"):
// its values are added or replaced, the others kept. With a name a long or a string value sets
// that one value. Any other combination writes nothing.
void WriteSettingsKey(std::u16string_view path, std::u16string_view name, const kelto::CMacroValue& value,
                      KeyRepair repair);
// WriteSettingsKey on the stored edition's profile prefix + subkey.
void WriteProfileSetting(std::u16string_view subkey, std::u16string_view name, const kelto::CMacroValue& value);
// The body of a SETREG procedure: argument 0 the value name, argument 1 the value (a reference
// is followed), written to the stored edition's profile prefix + subkey.
void PutProfileSetting(kelto::CMacroArgs& args, std::u16string_view subkey);

// The key array of `path` into `keyArray` through VLRegGetAArrayBin (or the registry member
// named), repaired and read again once when the read raises.
void ReadKeyArray(std::u16string_view path, KeyRepair repair, kelto::CMacroValue& keyArray,
                  const char16_t* member = u"VLRegGetAArrayBin");
// Writes { path: values } with VLRegSetAArrayBin (or the registry member named).
void WriteKeyValues(std::u16string_view path, const kelto::CMacroValue& values,
                    const char16_t* member = u"VLRegSetAArrayBin");
// The key's values inside a key array: its element keyed by the path; null when it has none.
const kelto::CMacroValue* KeyValuesOf(const kelto::CMacroValue& keyArray, std::u16string_view path);

// The repair routines of the keys: the host's system project loads its macro library ("Lib_irgs"
// for settings, "Lib_irgd" for dialog data), runs the engine procedure with the path (for
// settings after "InitRegistryDefaultData") and unloads the library. Without a "Projects"
// object, its system project or a system project that loads macro libraries, nothing can repair
// the key and nothing is done.
void RepairProfileKey(std::u16string_view path);         // "RepairRegDataS"
// A repair that runs the named procedure with the path.
KeyRepair RepairByProcedure(std::u16string procedure);
void RepairCommonKey(std::u16string_view path);          // "RepairRegDataSPaper"
void RepairDialogKey(std::u16string_view path);          // "RepairRegDataD"
void RepairInternetDialogKey(std::u16string_view path);  // "RepairRegDataD_COM"

}  // namespace klib
