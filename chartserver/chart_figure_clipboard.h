#pragma once
// The figures of a chart on the process clipboard: their bytes (platform/chart's
// chart_figure_bytes.h) under the registered format kFigureClipboardFormat, which the figure
// range's COPY and CUT put there and the chart's FIGUREPASTE takes. What the clipboard holds is
// read as untrusted.

#include <cstdint>
#include <vector>

#include "platform/chart/chart_figures.h"

namespace kchart {

inline constexpr char16_t kFigureClipboardFormat[] = u"VL.Chart.1 Figures";
// How far right and down (in figure space, 2% of its span) pasted figures land from where they
// were copied.
inline constexpr int32_t kFigurePasteOffset = 200;

// The clipboard emptied and given the figures alone; false, the clipboard unchanged, while
// another opening holds it. May throw std::bad_alloc.
[[nodiscard]] bool PutFiguresOnClipboard(const std::vector<plat::chart::ChartFigure>& figures);

enum class ClipboardFigures {
    kNone,  // no figures there, or the clipboard held open elsewhere
    kBad,   // bytes in the format that are not figures within their bounds
    kRead,  // the figures read
};
// The figures the clipboard holds, placed for a paste (moved by kFigurePasteOffset each way, less
// where that would take a point past the figure space); out is set only for kRead.
ClipboardFigures FiguresOnClipboard(std::vector<plat::chart::ChartFigure>& out);

}  // namespace kchart
