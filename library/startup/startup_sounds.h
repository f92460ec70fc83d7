#pragma once
// The application's sounds: four WAVE resources of the library, played only in the home edition
// and only when the user's "Sound" setting is on.

#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

// PLAYSOUND(number, wait, loop) -> bool: whether playing started. The school editions, a sound
// setting that is off or cannot be read, and a number other than 1 to 4 play nothing.
void PlaySoundProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
