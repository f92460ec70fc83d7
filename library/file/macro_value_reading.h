#pragma once
// Reading the values a procedure of the file commands receives: a reference followed to its
// value, texts, and type arguments given as a name or a code.

#include <cstdint>
#include <string>
#include <string_view>

#include "common/macro_value.h"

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

}  // namespace klib
