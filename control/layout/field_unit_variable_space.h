#pragma once
// The variable space (a field of kind 9): one item as wide as its width word says, in tenths of
// the pitch or, with bit 0x10 of its attribute value, in layout units.

#include <cstdint>

namespace vlk {

class CTextFieldAccess;

// The advance of the variable space whose field item stands at pos, with the pitch of its
// characters; -1 when no variable space starts there.
int32_t VariableSpaceAdvance(CTextFieldAccess& fields, int32_t pos, int32_t pitch);

}  // namespace vlk
