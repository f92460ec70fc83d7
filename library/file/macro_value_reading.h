#pragma once
// Values in the file commands: a reference followed to its value, texts, type arguments given
// as a name or a code, and the object a value holds.

#include <cstdint>
#include <string>
#include <string_view>

#include "common/dispatch/dispatch_part.h"
#include "common/macro_value.h"
#include "platform/com/unknown.h"

namespace klib {

// The value a reference points to; any other value itself.
const kelto::CMacroValue& Dereferenced(const kelto::CMacroValue& value);
kelto::CMacroValue& Dereferenced(kelto::CMacroValue& value);

bool IsTextValue(const kelto::CMacroValue& value);
// The value's text (a reference followed).
std::u16string TextOf(const kelto::CMacroValue& value);
// A type given as a type name (its code, -1 for an unknown name) or as a number.
int32_t TypeCodeOf(const kelto::CMacroValue& value);
// `target` becomes an owned copy of the text.
void SetTextValue(kelto::CMacroValue& target, std::u16string_view text);

// The extended dispatch of the object a value holds (a reference followed); null for no object.
plat::ComPtr<kelto::CDispatchPart> ObjectOf(const kelto::CMacroValue& value);

// A member of a host's or the control's object that the command needs: a missing one raises the
// runtime's member-not-found error.
void RequireMember(bool found);

}  // namespace klib
