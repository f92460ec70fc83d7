#pragma once
// The demo's printing: the few pages of the text, written horizontally and vertically, printed
// through the control's document printer into PDFs with their text.

#include <filesystem>
#include <string_view>

namespace khost::demo {

// Writes demo-print-horizontal.pdf and demo-print-vertical.pdf into folder and prints the pages
// laid out and printed of each; fixedFonts measures with the fixed font metrics. True when both
// documents printed.
[[nodiscard]] bool ShowPrinting(std::u16string_view text, const std::filesystem::path& folder, bool fixedFonts);

}  // namespace khost::demo
