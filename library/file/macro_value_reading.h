#pragma once
// Values in the file commands: type arguments given as a name or a code, and the object a
// value holds.

#include <cstdint>
#include <string>
#include <string_view>

#include "common/dispatch/dispatch_part.h"
#include "common/macro_value.h"
#include "library/frame/macro_text_value.h"
#include "platform/com/unknown.h"

namespace klib {

// A type given as a type name (its code, -1 for an unknown name) or as a number.
int32_t TypeCodeOf(const kelto::CMacroValue& value);
// The extended dispatch of the object a value holds (a reference followed); null for no object.
plat::ComPtr<kelto::CDispatchPart> ObjectOf(const kelto::CMacroValue& value);

// A member of a host's or the control's object that the command needs: a missing one raises the
// runtime's member-not-found error.
void RequireMember(bool found);

}  // namespace klib
