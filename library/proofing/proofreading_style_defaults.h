#pragma once
// The built-in defaults of the proofreading styles: the 43 check items with one column of
// values per built-in style (any other name takes the zero column), and the whole key contents
// built for the names "PelmoStyle", "Styles", "Blank_Style" and "Blank_Styles". A built-in
// style marked 1 in the cached current-style key takes the zero column too.
// GETPELMOSTYLEDEFAULTDATA, RepairPelmoRegKey and RepairPelmoRegKey2 are built on them.

#include <cstdint>
#include <span>
#include <string_view>

#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

// One check item: its values for 論文・報告書, 手紙, 公用文, 全部 and any other name.
struct PelmoCheckItem {
    std::u16string_view name;
    int32_t values[5];
};

inline constexpr size_t kPelmoCheckItemCount = 43;

std::span<const PelmoCheckItem> PelmoCheckItems();
// True when the name is one of the 43 check items.
bool IsPelmoCheckItem(std::u16string_view name);

// `result` becomes the array built for the name (names compared whole).
void BuildPelmoStyleDefaults(std::u16string_view name, kelto::CMacroValue& result);

// GETPELMOSTYLEDEFAULTDATA(name) -> array: the name's check items when it is one of the default
// list's names, else all zeros.
void GetPelmoStyleDefaultDataProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// RepairPelmoRegKey(key): the key receives the defaults of its last component ("\Current" cut).
void RepairPelmoRegKeyProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// RepairPelmoRegKey2(key of a style's check items): the key receives all-zero check items; a
// built-in style is marked 1 in the current-style key. A key without "\Current" is left alone.
void RepairPelmoRegKey2Procedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
