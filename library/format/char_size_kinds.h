#pragma once
// The fixed size kinds of the marked characters, without a dialog: 1 half width, 2 double
// height, 3 double width, 4 quadruple, 5 reduced, 6 and 7 quarter size raised or lowered by the
// base position (their explicit size removed first), 8 the ratio, size and base position removed.
// With ranges marked (or a plain selection) the command checks them, over several ranges only
// when the ranges allow the attribute, one range of kind 8 only when it is not empty; kind 8 then
// removes at once. With nothing marked it waits for the ranges from the range unit it remembers
// (for as long as the library is loaded), F10's plain caption cleared; a selection ended by the
// Delete key removes as kind 8 does. The window's redraw is off and the ranges lumped while the
// command applies, also over one range.

#include <cstdint>
#include <string_view>

#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

inline constexpr int32_t kSizeKindRemoval = 8;

void SetCharSizeKind(std::u16string_view commandName, int32_t kind);
// The kind's ratios and base position put on every marked range, each range's old ratio and base
// position (for kinds 6 and 7 its explicit size too) removed first; statement 676 or 840 recorded
// once. Any kind but 1 to 7 removes the ratio and base position and sets nothing.
void ApplyCharSizeKind(int32_t kind);

// __CHARSIZESET(name, kind).
void CharSizeSetProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
