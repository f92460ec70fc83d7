#pragma once
// Settings keys read and written together with their subkeys through the host's "Registry":
// VLRegGetAArrayEx(path) answers { path: { value name: value, "\subkey": { ... } } }, each subkey
// an element keyed by a backslash and its name; VLRegSetAArrayEx(path, that shape) writes it
// back. A read that raises is repaired by the settings repair and made once more; a second error
// passes to the caller. Numbered subkeys ("\Palette1", "\Palette2" ...) are counted by the key's
// "Count" value.

#include <cstdint>
#include <string>
#include <string_view>

#include "common/macro_value.h"

namespace klib {

// The key's values with its subkeys into `values`: an array (without values when the key has none).
void ReadNestedKey(std::u16string_view path, kelto::CMacroValue& values);
// The key holds the array `values` with its subkeys as the element keys say.
void WriteNestedKey(std::u16string_view path, const kelto::CMacroValue& values);
// One value of the key written as the value's text (VLRegSetString).
void WriteKeyText(std::u16string_view path, std::u16string_view name, const kelto::CMacroValue& value);
// Deletes the key with everything below it (VLRegDelKey).
void DeleteSettingsKey(std::u16string_view path);

// The element of a subkey ("\" + name) in a key's values; null when there is none or it is not
// an array.
const kelto::CMacroValue* SubkeyValues(const kelto::CMacroValue& values, std::u16string_view name);
// A named element of a key's values, null when there is none.
const kelto::CMacroValue* NamedValue(const kelto::CMacroValue& values, std::u16string_view name);
// The whole number (byte, short or long) an element holds; false for none or another kind.
bool WholeNumberOf(const kelto::CMacroValue* value, int32_t& number);
// The name of numbered subkey n: prefix followed by n in decimal ("Palette" 3 gives "Palette3").
std::u16string NumberedName(std::u16string_view prefix, int32_t n);
// The numbered subkeys the key holds: n = 1 up to its "Count" (a whole number, else none) for as
// long as subkey prefix + n is there. Never more than the key's elements, whatever "Count" says.
int32_t CountedSubkeys(const kelto::CMacroValue& values, std::u16string_view prefix);

}  // namespace klib
