#pragma once
// How a chart is shown, apart from its model: the zoom of its picture, whether it takes the
// user's input and its display mode. A dialog's sample chart is zoomed out, still, in mode 3.

#include <cstdint>

namespace kchart {

inline constexpr double kMinChartZoom = 0.1;
inline constexpr double kMaxChartZoom = 4.0;
inline constexpr int32_t kMaxChartDisplayMode = 3;

struct ChartView {
    double zoom = 1.0;
    bool interactive = true;
    int32_t displayMode = 0;
};

}  // namespace kchart
