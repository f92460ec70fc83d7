#pragma once
// The named procedures of the format dialogs that work on the registered palettes alone
// ("\Common\ColorPalette" and its subkeys "\Palette1" to "\PaletteN", library/startup/
// color_palettes.h). A palette's subkey is read through VLRegGetAArray, repaired by the engine
// procedure "RepairRegistryKey" and read once more when the read raises. Only palettes 1 to the
// registered count are ever read or written: a number outside that range builds no key.

#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

// GETPALETTECOUNT(): the registered palettes ("Count", never beyond the subkeys present).
void GetPaletteCountProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// GETPALETTENAMEFROMNUMBER(n): "Name" of palette n; an empty value outside 1 to the count and
// when the read fails after the repair (the error is noted).
void GetPaletteNameFromNumberProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// DELETECOLORPALETTE(name): the first registered palette of that name is taken out: those after
// it move down one place, the last subkey is deleted and "Count" written one less (the key's
// other values kept). A name not registered changes nothing.
void DeleteColorPaletteProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
