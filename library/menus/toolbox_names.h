#pragma once
// Toolbar names that the toolbox's customisation takes or refuses, and the removal of an entry
// of the toolbox table.

#include <string_view>

#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

// True when the name is empty or holds "\", "/", ":", ".", "!" or a half-width katakana
// character (U+FF66 to U+FF9F): a name no toolbar may take.
bool HasRefusedNameCharacter(std::u16string_view name);

// The toolbox table's entry at the index (1 to the count) removed, the later ones moved down by
// one. An index outside the table raises the invalid-call error and changes nothing.
void RemoveToolboxTableEntry(int32_t index);

// Named procedures: TBX_GETEXISTKANA(name) -> Boolean, TBX_TABLEREMOVE(index).
void TbxGetExistKana(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void TbxTableRemove(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
