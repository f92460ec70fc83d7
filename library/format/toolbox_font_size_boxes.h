#pragma once
// The toolbox's font-name and size boxes applied. Enter or a closed list puts the box's face or
// size on the marked ranges (a plain selection counts as one), or on the input style when nothing
// is marked; a text holding "標準" puts back the standard. A size outside 1.05 to 176.4 mm (about 3
// to 500 points) or a face in neither font list changes nothing: the box shows the current
// setting again. Without the apply flag a box showing "標準" shows the standard with "(標準)".
// Escape in a box (font, size or paragraph style) shows its current setting again. The keyboard
// focus then goes back to the document window.

#include <cstdint>
#include <optional>
#include <string_view>

#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

// The size in millimetres of a size in points, or nothing outside the limits.
std::optional<double> ToolboxSizeMillimetres(double points);
// A box's text means the standard when it holds "標準" anywhere ("10.5(標準)").
bool MeansStandardSetting(std::u16string_view text);

// The value is a text or a number of points.
void ApplyToolboxFontSize(const kelto::CMacroValue& value, int32_t apply);
void ApplyToolboxFontName(std::u16string_view name, int32_t apply);
// Box 1 font name, 2 size, 3 paragraph style; another box refreshes none.
void RestoreToolboxComboDisplay(int32_t box);

// APPLYTOOLBOXFONTSIZE(value, apply), APPLYTOOLBOXFONTNAME(name, apply, combo: not read),
// RESTORETOOLBOXCOMBODISPLAY(box).
void ApplyToolboxFontSizeProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void ApplyToolboxFontNameProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void RestoreToolboxComboDisplayProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
