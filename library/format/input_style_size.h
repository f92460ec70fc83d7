#pragma once
// The character size of the input style in the school editions: the active document's
// page-setup font takes the size (in tenths of a point), and the size read back is shown.

#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

// In the home edition nothing is done. Otherwise the global "Document"'s `PAGESETUP`.`__FONT`
// is taken; the school editions set its `__SIZE` to size × 10, read it back and show
// "__Size = " with the value read back times 10, truncated, through the engine's "MsgBox".
void InputStyleSetCharSize(double size);
// INPUTSTYLESETCHARSIZE(size).
void InputStyleSetCharSizeProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
