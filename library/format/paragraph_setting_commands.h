#pragma once
// The line spacing type and the base position set on every marked paragraph range, through the
// paragraph commands' range frame.

#include <cstdint>
#include <string_view>

#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

// Setting 7 removes the paragraphs' own type; recorded as 550.
void SetLineSpacingType(std::u16string_view commandName, int32_t setting);
// Setting 3 removes the paragraphs' own base position; recorded as 1666.
void SetBasePosition(std::u16string_view commandName, int32_t setting);
// The line spacing type as statement 550 writes it.
int32_t RecordedLineSpacingType(int32_t setting);

// __LINESPACING(name, setting), __BASEPOSITIONSET(name, setting).
void LineSpacingProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void BasePositionSetProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
