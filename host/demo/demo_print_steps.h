#pragma once
// The demo's printing: the few pages of the text, written horizontally and vertically, printed
// through the control's document printer into PDFs with their text.

#include <filesystem>
#include <string_view>

namespace khost::demo {

class DemoDocument;

// Lays the document out and prints every page into the PDF, reporting the papers under the
// writing's name; false when the layout or the printer fails.
[[nodiscard]] bool PrintDocumentInto(DemoDocument& document, const std::filesystem::path& pdf, std::string_view writing);

// Writes demo-print-horizontal.pdf and demo-print-vertical.pdf into folder and prints the pages
// laid out and printed of each; fixedFonts measures with the fixed font metrics. True when both
// documents printed.
[[nodiscard]] bool ShowPrinting(std::u16string_view text, const std::filesystem::path& folder, bool fixedFonts);

}  // namespace khost::demo
