#pragma once
// The drawing object: the automation object of the active figure drawing, which the host hands
// in with SETVLDRAW and the figure commands read back. One reference, held until the next
// SETVLDRAW or the library object's end.

#include "common/dispatch/dispatch_part.h"
#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

// The drawing object without a reference of its own (valid until the next SETVLDRAW); null when
// there is none.
kelto::CDispatchPart* GetDrawObject();
// Lets go of the drawing object (the library object's end).
void ReleaseDrawObject();

// GETVLDRAW(): the drawing object with a reference of its own; an empty value when there is none.
void GetVlDrawProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// SETVLDRAW(value): the object the value holds (a reference followed) becomes the drawing
// object; any other value, Nothing included, leaves none.
void SetVlDrawProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
