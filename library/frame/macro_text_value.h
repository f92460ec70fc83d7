#pragma once
// Text values of the macro runtime as the library's procedures read and write them.

#include <string>
#include <string_view>

#include "common/macro_value.h"

namespace klib {

bool IsTextValue(const kelto::CMacroValue& value);
// The value's text (a reference followed).
std::u16string TextOf(const kelto::CMacroValue& value);
// `target` becomes an owned copy of the text.
void SetTextValue(kelto::CMacroValue& target, std::u16string_view text);

}  // namespace klib
