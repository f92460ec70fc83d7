#pragma once
// The messages of the hyphenation procedures: the hyphenation object's failure numbers shown
// through the spell-check messages (SPELLCHECKERRORMESSAGE, selector 1), and the command's two
// fixed messages.

#include <cstdint>

namespace klib {

// The question before hyphen places are cleared; its answer 5 goes on.
inline constexpr int32_t kHyphenationClearQuestion = 1;
// Nothing to hyphenate: an empty document, no hyphenable word at the cursor or in the ranges.
inline constexpr int32_t kHyphenationNothingFound = 5;
inline constexpr int32_t kHyphenationGoOnAnswer = 5;

// Kind 1 asks the clearing question, kind 5 shows the nothing-found error; the button pressed,
// 0 for any other kind.
int32_t ShowHyphenationCommandMessage(int32_t kind);
// The hyphenation object's failure number through SPELLCHECKERRORMESSAGE with selector 1.
void ShowHyphenationEngineError(int32_t code);

}  // namespace klib
