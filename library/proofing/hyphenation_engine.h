#pragma once
// The spell-check control's hyphenation object as the hyphenation procedures drive it, by
// member name: made ready with the English word dictionary and the options, fed a paragraph
// text, asked for the next word or the word at a place. A failure the object reports
// ("ErrorCode" not 0) is shown through the spell-check messages and answered as false.

#include <cstdint>
#include <string>

#include "common/dispatch/dispatch_part.h"
#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

// "GetHypho" modes.
inline constexpr int32_t kNextHyphenWord = 1;
inline constexpr int32_t kHyphenWordAtKey = 0;

// Puts the paragraph's text (its "Strings", passed on as read) into "Paragraph" and 0 into
// "KeyPos"; false (shown) when the object failed.
[[nodiscard]] bool FeedHyphenationText(kelto::CDispatchPart& hyphenation, kelto::CMacroValue& text);
// Feeds the paragraph's own text the same way.
[[nodiscard]] bool FeedHyphenationParagraph(kelto::CDispatchPart& hyphenation, kelto::CDispatchPart& paragraph);
// "GetHypho" in the mode: 1 when a word was found, 0 when none, -1 when the object failed (shown).
int32_t FindHyphenationWord(kelto::CDispatchPart& hyphenation, int32_t mode);
std::u16string HyphenationKey(kelto::CDispatchPart& hyphenation);
int32_t HyphenationKeyPos(kelto::CDispatchPart& hyphenation);
// The length of a text in characters (the engine's "LenC").
int32_t CharacterLength(const std::u16string& text);

// HYPHENATIONINITIALIZEOCX(): the stored hyphenation object made ready (its word dictionary
// from GETSPELLCHECKDIC, "Init", the control's options); true when it is ready. A host error is
// reported, the window's last error shown, and false returned.
bool InitializeHyphenationEngine();
void HyphenationInitializeOcxProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
