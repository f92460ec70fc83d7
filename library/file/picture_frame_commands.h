#pragma once
// The picture commands: a picture file put into a new picture frame (an embedded picture
// control "VL.PictureCtrl.1") and the picture of the selected frame changed, each recorded
// while the macro recorder runs.
//
// EXECUTEPICTUREMAKE(dialog data) -> long, always 0: element 3 of the data holds 1 the picture
// file, 2 a kind code, 3 read with kind 2, 6 the clip file, 7 stretched to the frame, 8
// transparent, 9 a unit code, 10 a number in that unit, 11 the picture's style. When the
// document cannot add the frame, the code in the window's LastError is shown; a frame whose
// object is no picture control (none is installed) is deleted again and the member-not-found
// error raised.
// ApplyPictureChange(dialog data) -> 0: element 3 holds 1 the picture file, 2 the clip file, 3
// stretched, 4 transparent, 5 the style, set on the first selected frame (none: nothing).

#include <cstdint>

#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

int32_t ApplyPictureChange(const kelto::CMacroValue& dialogData);
void ExecutePictureMakeProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
