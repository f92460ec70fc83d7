#pragma once
// The border line of figures: style, weight and colour read from the selection's border and
// applied to the selected figures (the drawing object's own border kept as it was) or, without
// a selection, to the drawing object's own border, which the next figures take. A weight the
// drawing control does not draw is refused (invalid-call) before anything changes.

#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

// GETFIGSTYLE(): {"LINESTYLE", "WEIGHT_NO", "WEIGHT", "COLOR"} of the selection's border;
// empty after an error of the drawing object, which stays the runtime's error.
void GetFigStyleProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// SETFIGSTYLE(line-style record): "USERSTYLE" -1 applies line style -1 to a selection.
void SetFigStyleProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// SETLINESIZE(size): the weight size / 10, on the selection or the drawing object, unsaved.
void SetLineSizeProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// SETCOLORSELECT(colour): the border colour, on the selection or the drawing object, unsaved.
void SetColorSelectProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
