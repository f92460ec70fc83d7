// The advance of a variable space from its width word.

#include "control/layout/field_unit_variable_space.h"

#include "control/textstore/text_field_access.h"

namespace vlk {

namespace {

constexpr uint16_t kVariableSpaceKind = 9;
constexpr uint32_t kAbsoluteWidthBit = 0x10;
constexpr int32_t kTenthsPerPitch = 10;

}  // namespace

int32_t VariableSpaceAdvance(CTextFieldAccess& fields, int32_t pos, int32_t pitch) {
    if (fields.GetFieldKind(pos) != kVariableSpaceKind) return -1;
    uint32_t flags = 0;
    if (fields.GetFieldFlags(pos, flags) == 0) return -1;
    const int32_t width = fields.GetFieldWord(pos);
    // An absolute width returns before the pitch is looked at, so it holds even with a pitch of 0.
    if ((flags & kAbsoluteWidthBit) != 0) return width;
    // The 64-bit product cannot overflow before the division, which drops the fraction: width 15
    // at pitch 21 gives 315 / 10 = 31. Without a positive pitch the advance is 0, not the -1 of a
    // failed lookup.
    return pitch > 0 ? static_cast<int32_t>(int64_t{width} * pitch / kTenthsPerPitch) : 0;
}

}  // namespace vlk
