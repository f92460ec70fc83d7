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

// The engine's error of a name it does not accept (macro_engine_state.h): "ConstraintError" for
// an empty one, "SyntaxError" for one too long or with a bad character; nothing for a good name.
void RequireAcceptableMacroName(std::u16string_view name);
// The engine's "ConstraintError" of a name a collection holds already.
[[noreturn]] void RaiseMacroNameTaken(std::u16string_view name);

}  // namespace khost
