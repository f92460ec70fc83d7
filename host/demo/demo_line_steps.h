#pragma once
// The demo's first lines: the body text broken into lines with the real measurement and the
// Japanese line-breaking rules, in the document's horizontal page layout and in the vertical
// page style, each line with the rule that decided where it ends.

namespace khost::demo {

class DemoDocument;

// Lays out the first lines of the body in both writings and prints them; fixedFonts measures
// with the fixed font metrics (the same output on every machine) instead of the machine's
// fonts. False when an area context or the line table cannot be made.
[[nodiscard]] bool ShowLineLayout(DemoDocument& document, bool fixedFonts);

}  // namespace khost::demo
