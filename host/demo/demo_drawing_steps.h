#pragma once
// The demo's drawings of the laid-out papers: the empty pages printed into a PDF through the
// printer canvas, one printed page per laid-out page at its paper's size, and the papers drawn as
// outlined rectangles in a row on a bitmap canvas, written as a PNG.

#include <string>

namespace vlk {
class CALayoutManager;
}

namespace khost::demo {

struct DrawingPaths {
    std::string pdf;
    std::string png;
};

// Prints the pages laid out by the manager and draws their papers; true when both files were
// written. Prints what it wrote.
[[nodiscard]] bool DrawPapers(vlk::CALayoutManager& manager, const DrawingPaths& paths);

}  // namespace khost::demo
