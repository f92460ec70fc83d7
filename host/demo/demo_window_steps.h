#pragma once
// The demo's window: the laid-out document shown in the control's headless window of
// 1024 x 768, in horizontal and in vertical writing, at 50% and 100% with the between-line
// marks on; the window's pixels written as PNGs before and after scrolling down one screen.

#include <filesystem>
#include <string_view>

namespace khost::demo {

class DemoDocument;

// Writes NAME-{50,100}[-scrolled].png of the laid-out document into folder, as
// ShowDocumentWindows does; true when the window was made and every picture written.
[[nodiscard]] bool ShowDocumentInWindow(DemoDocument& document, const std::filesystem::path& folder,
                                        std::string_view name);

// Writes demo-window-{50,100}[-scrolled].png and demo-window-vertical-{50,100}[-scrolled].png
// into folder and prints each with the sheet's scroll position; fixedFonts measures with the
// fixed font metrics. True when every window was made and every picture written.
[[nodiscard]] bool ShowDocumentWindows(std::u16string_view text, const std::filesystem::path& folder,
                                       bool fixedFonts);

}  // namespace khost::demo
