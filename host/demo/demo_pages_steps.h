#pragma once
// The demo's pages: a document of a few pages of Japanese text laid out into pages, saved into
// a compound file, loaded into a fresh engine and laid out again, with the page count, the line
// count, the first text position of every page and a digest of the text compared.

#include <string>
#include <string_view>

#include "host/demo/demo_drawing_steps.h"

namespace khost::demo {

// Builds the document from the text (repeated until it fills a few pages), runs the round trip
// into the compound file at path and prints both layouts; fixedFonts measures with the fixed
// font metrics (the same output on every machine). True when every step worked and the two
// documents have the same text and the same pages. The first layout's pages are also printed
// and drawn into the files of drawings.
[[nodiscard]] bool ShowPagesRoundTrip(std::u16string_view text, const std::string& path, const DrawingPaths& drawings,
                                      bool fixedFonts);

}  // namespace khost::demo
