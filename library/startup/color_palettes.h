#pragma once
// The colour palettes and gradations of the format dialogs: the palette collection
// ("VL.ColorPalette") and the gradation table ("VL.GradationTable.1"), maker's components made
// through the host's "MacroEngine", filled from the registry keys "\Common\ColorPalette" and
// "\Common\Gradation" (read with their subkeys), and the current palette. Palette N lies in the
// subkey "\PaletteN" ("Name" and the table's own values; a table is told the key
// "ColorPalette\PaletteN"), gradation N in "\GradationN" ("TYPE" the type minus 1, "PointX",
// "PointY", "Angle"); each key's "Count" counts them, never beyond the subkeys present. The
// current palette is read from "CURRENT2" and written as "Current": two values.

#include <cstdint>
#include <string>
#include <string_view>

#include "common/dispatch/dispatch_part.h"
#include "common/macro_args.h"
#include "common/macro_value.h"
#include "platform/com/unknown.h"

namespace klib {

inline constexpr std::u16string_view kColorPaletteKey = u"\\Common\\ColorPalette";
inline constexpr std::u16string_view kGradationKey = u"\\Common\\Gradation";
inline constexpr std::u16string_view kPaletteSubkey = u"Palette";
inline constexpr std::u16string_view kGradationSubkey = u"Gradation";

struct PaletteObjects {
    plat::ComPtr<kelto::CDispatchPart> collection;  // none until a palette initialisation
    plat::ComPtr<kelto::CDispatchPart> gradations;  // the gradation table, none until INITGRADATION
    plat::ComPtr<kelto::CDispatchPart> current;     // the current palette table, none until set
    int32_t paletteInit = -1;                       // 1 once a palette initialisation has run
    int32_t gradationInit = -1;                     // 1 once the gradations are loaded
};
PaletteObjects& ThePaletteObjects();
// Lets go of the objects; both initialisations may run again (the library object's end).
void ReleasePaletteObjects();

// The key a palette table is told for palette n: "ColorPalette\Palette" + n.
std::u16string PaletteTableKey(int32_t n);

// Loads the current palette ("CURRENT2") from its subkey unless the collection has a table of
// that name, and makes that table current. With no palette of that name registered, the last
// registered one is loaded and becomes current; with none registered, nothing is loaded and the
// current palette stays as it was. The collection is made while no initialisation has run.
void InitColorPalette();
// The same for every registered palette the collection lacks.
void InitAllColorPalette();
// Once: a new gradation table filled from the registry. A gradation whose four values are not
// all whole numbers is not added.
void InitGradation();
// The current palette becomes `table` (held with a reference of its own).
void SetCurrentPalette(kelto::CDispatchPart& table);

// INITCOLORPALETTE() and DIZEZ_COLINITCOLORPALETTE(), INITALLCOLORPALETTE(), INITGRADATION() and
// DIZEZ_COLINITGRADATION().
void InitColorPaletteProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void InitAllColorPaletteProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void InitGradationProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
