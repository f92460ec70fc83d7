#pragma once
// The advance range selection: the user chooses ranges from the cursor before choosing what to
// do with them. The ranges stay chosen afterwards (the next range command takes them without
// asking) unless a function key ended the selection: F7 cuts them, F8 copies them, F10
// releases them all. Block unit is not offered; word unit is.

#include <cstdint>
#include <string_view>

#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

void AdvancedSelectRange(std::u16string_view commandName, int32_t unit);

// ADVANCEDSELECTRANGE(command name, range unit).
void AdvancedSelectRangeProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
