#pragma once
// The escape character "%" taken out of a text: a "%" followed by anything but another "%" goes; a
// "%" before a "%" and one at the very end stay. Each "%" is judged by the character after it, so
// "%%x" gives "%x" and "%%" stays "%%".

#include <string>
#include <string_view>

#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

std::u16string RemoveSpecialCharacter(std::u16string_view text);

// REMOVESPECIALCHARACTER(text) -> text.
void RemoveSpecialCharacterProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
