#pragma once
// The demo's input-method composition: a Japanese composition in its clause styles drawn on a
// raster canvas and written as a PNG.

#include <filesystem>

namespace khost::demo {

// Draws a composition (a target clause, a converted clause and plain input, horizontally and
// vertically) into demo-composition.png in folder and prints what it drew; fixedFonts measures
// with the fixed font metrics. True when the picture was drawn and written.
[[nodiscard]] bool ShowComposition(const std::filesystem::path& folder, bool fixedFonts);

}  // namespace khost::demo
