#pragma once
// The page measures an HTML import sizes its tables and objects by: characters per line and the
// text area's width and height, from the document page layout.

#include <cstdint>

namespace vlk {

struct CDocPageLayout;

struct HtmlPageMetrics {
    int32_t charsPerLine = 0;
    int32_t textWidth = 0;   // 0.01 mm
    int32_t textHeight = 0;  // 0.01 mm
};

// Width: paper width less the left and right margins, or for a page split into a left and a
// right half (DoublePrint 1) (paper width - 2 x left margin - centre gap) / 2; height the same
// with the paper height, top and bottom margins and the split into a top and a bottom half
// (DoublePrint 2). Characters per line: when the body counts by character size (column type 1),
// the line length (the height in vertical writing, else the width) over the character advance
// (half the size plus the spacing when it is absolute, else half the size plus size x spacing /
// 2048), 0 for an advance below 1; otherwise the body's characters per line. All 0 without a
// layout.
HtmlPageMetrics PageTextMetrics(const CDocPageLayout* layout);

}  // namespace vlk
