#pragma once
// The file dialogs' array-valued settings, a whole registry key at a time through the host's
// "Registry": FILERSETREGISTRY writes a key's values, FILERGETREGISTRY reads them, writing the
// key's default contents first when the read fails or finds the key empty (this host reads a
// missing key as an empty one). "\VOZOD\Etc\ExtConvertKelto.6" is read as its "\Common" key.

#include <cstdint>
#include <string_view>

#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

// The external converters' key as the library asks for it.
inline constexpr std::u16string_view kExtConvertKey = u"\\VOZOD\\Etc\\ExtConvertKelto.6";

// The values of the key into `values` (an array, possibly without elements).
void FilerGetRegistry(std::u16string_view key, kelto::CMacroValue& values);
// Writes `values` as the key's values (the key deleted first with `deleteFirst`): 0, or -1 when
// the values are not an array (nothing changes then).
int32_t FilerSetRegistry(std::u16string_view key, const kelto::CMacroValue& values, bool deleteFirst);

// FILERSETREGISTRY(key, values, delete first?), FILERGETREGISTRY(key).
void FilerSetRegistryProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void FilerGetRegistryProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
