#pragma once
// The demo's typing: a Japanese sentence typed into the demo text while keys wait (so that the
// type-ahead gathers it into runs), a tab and a paragraph break, then caret moves; after every
// step the status line's position slots and the macro records the host received.

#include <string_view>

namespace khost::demo {

// Builds a document of the text, types and moves in it and prints each step; fixedFonts
// measures with the fixed font metrics. False when a step failed.
[[nodiscard]] bool ShowTyping(std::u16string_view text, bool fixedFonts);

}  // namespace khost::demo
