#pragma once
// The demo's layout specials: about forty pages of the text, written horizontally and
// vertically, with a footnote at the foot of every page (one long enough to continue on the
// pages after its own), rubies over their base characters and a page break, laid out, printed
// into PDFs and shown in the control's window.

#include <filesystem>
#include <string_view>

namespace khost::demo {

// Writes demo-print-specials-horizontal.pdf, demo-print-specials-vertical.pdf and the window
// pictures demo-window-specials[-vertical]-{50,100}[-scrolled].png into folder and prints what
// each document holds; fixedFonts measures with the fixed font metrics. True when both
// documents were built, laid out, printed and shown.
[[nodiscard]] bool ShowLayoutSpecials(std::u16string_view text, const std::filesystem::path& folder, bool fixedFonts);

}  // namespace khost::demo
