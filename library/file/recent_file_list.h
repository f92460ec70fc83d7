#pragma once
// The recent-file list as the registry holds it: "Count" (how many entries the list keeps, at
// most 50), "Visible" and the entries "Path1" (the newest) to "PathN", each a 10-element array:
// the path, an empty password, the load record's type, form, fast, forced, load mode, its
// element 8 and text code set (0 when not given) and the menu text.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "common/macro_value.h"

namespace klib {

inline constexpr int32_t kMaxRecentFiles = 50;

// A boolean, byte, short or long: what the list's numbers may be (stored values of another kind
// are not taken for them).
bool IsWholeNumber(const kelto::CMacroValue& value);

// The entry of a file, from a load record (an array; its elements 3 to 9, 0 where it has none)
// or from a path alone (elements 3 to 9 all 0).
void MakeRecentFileEntry(std::u16string_view path, const kelto::CMacroValue* loadRecord, std::u16string_view menuText,
                         kelto::CMacroValue& entry);

// The history's values with `entry` (of `path`) as "Path1": the older entries follow in their
// order without the one of the same path, as many as "Count" keeps (none without a "Count");
// entries that are no array with a path are left out. The history's other values are kept.
void InsertRecentFile(const kelto::CMacroValue& history, std::u16string_view path, const kelto::CMacroValue& entry,
                      kelto::CMacroValue& updated);

// The history's values with the entries at `positions` (1 to 50; others change nothing) taken
// out: the remaining entries of "Path1" to "Path" + "Count" close up in their order and free
// places up to "Count" hold an empty entry (empty path and password, elements 3 to 7 the long
// 0). The history's other values are kept.
void RemoveRecentFiles(const kelto::CMacroValue& history, std::span<const int32_t> positions,
                       kelto::CMacroValue& updated);

}  // namespace klib
