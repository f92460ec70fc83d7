#pragma once
// The named procedures of the format dialogs' colour palettes over the palette collection and
// the current palette (library/startup/color_palettes.h): the objects handed out, the tables
// written to the registry and a table's place in the collection. The procedures that need the
// collection (or the current palette) raise the invalid-call error before a palette
// initialisation has made it.

#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

// GETCOLORPALETTE(), GETCURRENTPALETTE() and DIZEZ_COLGETCURRENTPALETTE(): the object with a
// reference of its own; Nothing when there is none.
void GetColorPaletteProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void GetCurrentPaletteProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// SETCURRENTPALETTE(table): a value that holds no object raises the invalid-call error and
// leaves the current palette.
void SetCurrentPaletteProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// WRITECOLORPALETTE(): table i (1 to the collection's count) writes itself under
// "ColorPalette\Palettei"; a table whose name cannot be read is passed over. Nothing before the
// collection is made.
void WriteColorPaletteProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// WRITECURRENTPALETTENAME(): "Current" = the current palette's name. WRITEPALETTECOUNT():
// "Count" = the collection's count. Each writes its one value and keeps the key's others.
void WriteCurrentPaletteNameProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void WritePaletteCountProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// GETPOSITION(name): the 1-based place of the first table of that name; an empty value when
// there is none (a table whose name cannot be read is passed over).
void GetPositionProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
