#pragma once
// The document demo's formats: fonts in the document font table, styles in the style sheet and
// numbers in several numbering styles, each reported as it is made.

#include <cstdint>

namespace khost::demo {

class DemoDocument;

// The default Japanese and Roman fonts and the Japanese sans-serif font of the font service in
// the table; the first `firstParagraphEnd` elements of the body are set bold in the last one.
[[nodiscard]] bool SetUpFonts(DemoDocument& document, int32_t firstParagraphEnd, bool fixedFonts);

// Three ranked text styles, a body text style, a page style in vertical writing made from the
// document page layout, and a text in the layout's top decoration area.
[[nodiscard]] bool SetUpStyles(DemoDocument& document);

// A few numbers in kanji, formal, roman and iroha numbering.
void PrintNumbers();

}  // namespace khost::demo
