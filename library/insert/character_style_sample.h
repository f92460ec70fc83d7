#pragma once
// The character-style dialogs' helpers: the list of the document's style names with one chosen, the
// name in a cell of such a list, and a sample text shown with a style's character attributes in the
// dialog's sample control. The controls come in as objects and are reached by property name only.

#include <cstdint>
#include <string>
#include <string_view>

#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

// A font name of the form face,type split at its first comma; no comma gives two empty parts.
struct FontNameParts {
    std::u16string face;
    std::u16string type;
};
FontNameParts SplitFontName(std::u16string_view name);

// ENTRYCHARACTERSTYLELIST(name to select, list), GETCHARACTERSTYLEFORCVG(list, cell) -> name,
// DISPLAYCHARACTERSTYLE(sample, style name, text).
void EntryCharacterStyleListProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void GetCharacterStyleForCvgProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void DisplayCharacterStyleProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
