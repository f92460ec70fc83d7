#pragma once
// The array-valued registry keys of the file dialogs (the folder lists, the external-converter
// list), read and written a whole key at a time: FILERGETREGISTRY, which writes a key's default
// contents when it cannot be read, and FILERSETREGISTRY.

#include <string_view>

#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

// The key's values into `values` ("\VOZOD\Etc\ExtConvertKelto.6" read as its "\Common" key).
// A read that fails writes the key's default contents and reads once more.
void ReadFilerRegistry(std::u16string_view key, kelto::CMacroValue& values);

// FILERSETREGISTRY(key, values, delete first): -1 when the values are no array; else 0, and the
// key deleted first holds exactly the values, or, not deleted, has them set among its others.
void FilerSetRegistryProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// FILERGETREGISTRY(key): ReadFilerRegistry.
void FilerGetRegistryProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
