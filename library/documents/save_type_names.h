#pragma once
// The save types a document's SAVEAS takes: a name and a code each, and the file extension that
// goes with a code.

#include <cstdint>
#include <string>
#include <string_view>

namespace klib {

inline constexpr int32_t kUnknownSaveType = -1;
inline constexpr int32_t kNoExtensionSaveType = -2;
inline constexpr int32_t kTextSaveType = 10;

// The code of a save type name in any letter case; -1 for a name not in the table.
int32_t SaveTypeFromName(std::u16string_view name);
// The name of a code; empty for a code not in the table.
std::u16string_view SaveTypeName(int32_t code);
// The extension files of that code take, without the period; empty for a code that has none.
std::u16string_view SaveTypeExtension(int32_t code);
// The code an extension (without the period, any letter case) stands for: -1 for an extension
// not in the table, -2 for none.
int32_t SaveTypeFromExtension(std::u16string_view extension);

// The name a save as that type goes under: a name without folder is put in `currentFolder`.
// A ".txt" name saved as a text-like type (2 to 40, except 11, 12, 13 and 16, which keep theirs)
// makes the type 10 and keeps its name; otherwise the extension becomes the type's, where the
// type has one. Empty when the name has no file part.
std::u16string PrepareSaveName(std::u16string_view name, std::u16string_view currentFolder, int32_t& saveType);

}  // namespace klib
