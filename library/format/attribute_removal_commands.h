#pragma once
// Two commands that remove character attributes from the selected ranges without a dialog:
// DECODEL removes every decoration (lines, border, pattern, colours, rotation, aside dots,
// reverse, open face, shadow), DELFNT the fonts with bold and italic; sizes, spacing and the
// rest stay. With ranges marked (or a plain selection) they are checked first; with nothing
// marked the command asks for the ranges, starting from the range unit the user took last time
// (each command keeps its own). A range selection ended by the Delete key removes as well. The
// removal is recorded (675 with the decorations' flags, 847 without arguments). A refused range
// changes nothing. A host or control error is shown after the lump, the redraw and the wait
// message are put back; work not built yet raises not-implemented.

#include <cstdint>
#include <string_view>

#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

void RemoveDecorations(std::u16string_view commandName);
void RemoveFonts(std::u16string_view commandName);

// DECODEL(name), DELFNT(name).
void DecoDelProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void DelFntProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
