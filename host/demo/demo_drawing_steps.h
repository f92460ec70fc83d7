#pragma once
// The demo's drawings of the laid-out papers: the empty pages printed into a PDF through the
// printer canvas, one printed page per laid-out page at its paper's size, and the papers as the
// page arrangement of the print-image view places them, drawn on a bitmap canvas into a PNG: a
// horizontal document's rows at the top, a vertical document's columns, right to left, below.

#include <string>

namespace vlk {
class CALayoutManager;
}

namespace khost::demo {

struct DrawingPaths {
    std::string pdf;
    std::string png;
};

// Prints the pages laid out by the manager of the horizontal document and draws its papers and
// those of the vertical one; true when both files were written. Prints what it wrote.
[[nodiscard]] bool DrawPapers(vlk::CALayoutManager& manager, vlk::CALayoutManager& verticalManager,
                              const DrawingPaths& paths);

}  // namespace khost::demo
