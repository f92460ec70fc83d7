#pragma once
// What the host's registry object shares between its members: where a key path lies, the
// conversion of registry values to macro values and back, and the write that makes a key hold
// exactly the given values.

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/macro_value.h"
#include "common/runtime/macro_array.h"
#include "platform/registry/registry.h"

namespace khost {

struct KeyPlace {
    plat::RegistryRoot root;
    std::u16string path;
};

// A path beginning with a root name lies under that root, one beginning with "\" under the
// maker's key of the current user; any other raises the invalid-call error.
KeyPlace PlaceOf(std::u16string_view path);
// A registry failure as the error of the call: its Win32 number as an OLE failure code.
[[noreturn]] void RaiseRegistryError(plat::RegStatus status);

// A registry value into a macro value: a number as a long, a string as a string, bytes as the
// array they encode or an array of longs at 0, 1, ...
void StoreValue(kelto::CMacroValue& slot, const plat::RegistryValue& value);
// A macro value as a registry value (a real as its shortest text); nothing for a value of
// another kind.
std::optional<plat::RegistryValue> RegistryValueOf(const kelto::CMacroValue& value);

// The array key of a value name (an integer's decimal form reads as that integer); back by
// kelto::KeyText.
kelto::MacroArray::Key KeyOfName(const std::u16string& name);

// Makes `result` { path: {} } and answers the inner array.
kelto::CMacroValue& KeyedByPath(kelto::CMacroValue& result, const std::u16string& path);

// The key's values into the array `values` (a key that does not exist has none).
void ReadValues(const KeyPlace& place, kelto::CMacroValue& values);

using NamedValues = std::vector<std::pair<std::u16string, plat::RegistryValue>>;
// The key, made when missing, holds exactly these values (the others are removed); its subkeys
// are left as they are. A failing registry call raises its error.
void WriteValuesExactly(const KeyPlace& place, NamedValues wanted);

}  // namespace khost
