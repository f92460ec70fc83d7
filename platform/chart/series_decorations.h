#pragma once
// What a series carries beside its values: data labels by kind and their direction, two sets of
// error bars, drop lines and thrown spots by line kind, two trend lines, its axis group and its
// rank in the plot order. The numbers are those the chart's automation members take;
// chart_storage.h keeps them (chart_parts_storage.h the labels' direction and the group).

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/chart/text_orientation.h"

namespace plat::chart {

struct ChartModel;

// The data-label kinds a series may have, one bit each in SeriesDecorations::labelKinds.
inline constexpr std::array<int32_t, 6> kDataLabelKinds{2042, 2043, 2044, 2045, 2056, 2057};
// Drop lines and thrown spots come in line kinds 1 to 6 (bit k of their masks).
inline constexpr int32_t kMaxLineKind = 6;
inline constexpr uint8_t kLineKindMask = 0x7E;
inline constexpr int32_t kMaxTrendPeriod = 32000;

struct ErrorBarSet {
    bool present = false;
    int32_t type = 1;
    double amount = 1.0;
    int32_t style = 1;
    double capWidth = 0.0;
    bool operator==(const ErrorBarSet&) const = default;
};

struct TrendLine {
    bool present = false;
    int32_t period = 2;
    bool operator==(const TrendLine&) const = default;
};

struct SeriesDecorations {
    uint8_t labelKinds = 0;       // bit i: labels of kDataLabelKinds[i]
    int32_t labelOrientation = kTextHorizontal;  // the direction the labels are drawn in
    std::array<ErrorBarSet, 2> errorBars;  // 0: the series' own, 1: those of argument 1
    uint8_t dropLineKinds = 0;    // bit k: drop lines of line kind k
    uint8_t thrownSpotKinds = 0;  // bit k: thrown spots of line kind k
    std::array<TrendLine, 2> trendLines;
    int32_t axisGroup = 1;        // 1 the main axes, 2 the second axes
    int32_t chartGroup = 1;       // 1 the main group, 2 the sub group
    int32_t plotRank = 0;         // the place in the plot order; 0: after the ranked series
    bool operator==(const SeriesDecorations&) const = default;
};

// The bit of a data-label kind; none for a number that names no kind.
std::optional<uint8_t> DataLabelBit(int32_t kind);
// The bit of a line kind 1 to 6; none otherwise.
std::optional<uint8_t> LineKindBit(int32_t kind);

// The series' indexes in the order they are drawn: by rank, unranked ones after in their order.
std::vector<size_t> PlotSequence(const ChartModel& model);
// Moves series `series` to place `place` (from 0, below the count) of the plot order, the
// others keeping their order; every series is then ranked by its place.
void MovePlotOrder(ChartModel& model, size_t series, size_t place);
// The model with its series in plot order (the one the drawing takes).
ChartModel InPlotOrder(const ChartModel& model);

}  // namespace plat::chart
