#pragma once
// Which names the macro engine accepts for a macro: at least one and at most kMaxMacroNameUnits
// UTF-16 units; ASCII letters, digits and '_', and any character beyond ASCII (the Japanese
// names macros are given), but no digit first; no space (the ideographic one neither), punctuation or control character.
// Names compare ignoring the case of ASCII letters.

#include <cstddef>
#include <string_view>

namespace khost {

inline constexpr size_t kMaxMacroNameUnits = 64;

enum class MacroNameFault { kNone, kEmpty, kTooLong, kBadCharacter };

MacroNameFault CheckMacroNameText(std::u16string_view name);
bool SameMacroName(std::u16string_view a, std::u16string_view b);

}  // namespace khost
