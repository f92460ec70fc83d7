#pragma once
// The chart's look beside its data: how blanks are drawn, the colour set, the text fonts, the
// text orientation, the plot area's place and the main group's depth and box settings. Plain
// data with the bounds a put keeps to; chart_look_storage.h keeps it.

#include <cstdint>
#include <string>

namespace plat::chart {

inline constexpr int32_t kBlanksAsGaps = 1;
inline constexpr int32_t kBlanksAsZero = 2;
inline constexpr int32_t kBlanksInterpolated = 3;
inline constexpr int32_t kMaxColourSet = 16;
inline constexpr int32_t kMaxDepthPercent = 2000;
// Plot area sides and places, in thousandths of the chart's width or height.
inline constexpr int32_t kPlotAreaScale = 1000;

struct PlotArea {
    int32_t left = 100;
    int32_t top = 150;
    int32_t width = 700;
    int32_t height = 700;
    bool autoSize = true;
    bool operator==(const PlotArea&) const = default;
};

struct ChartLook {
    int32_t displayBlanksAs = kBlanksAsGaps;
    int32_t defaultColor = 1;  // the colour set, 1 to kMaxColourSet
    std::u16string kanjiFont;
    std::u16string alphabetFont;
    bool alphabetFollowsKanji = false;
    int32_t orientation = 1;  // 1 across, 2 down
    PlotArea plotArea;
    bool display2DTo3D = false;
    int32_t depthPercent = 100;
    bool paintUnderPlot = false;
    bool percentage = false;
    int32_t medianType = 0;
    int32_t boxStyle = 0;
    bool operator==(const ChartLook&) const = default;
};

}  // namespace plat::chart
