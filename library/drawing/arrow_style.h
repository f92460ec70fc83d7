#pragma once
// The arrow heads of figures: read from the drawing object's `ArrowStyle`, and applied to the
// selected figures (the drawing object's own arrow style kept as it was) or, without a
// selection, to the drawing object's own, which the next figures take.

#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

// GETARROWSTYLE(): {"STYLE", "SIDE", "HEADLENGTH", "ANGLE1", "ANGLE2"} of the drawing object's
// arrow style; empty after an error of the drawing object, which stays the runtime's error.
void GetArrowStyleProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// SETARROWSTYLE(arrow record).
void SetArrowStyleProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
