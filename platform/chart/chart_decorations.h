#pragma once
// What a series carries beside its values, drawn over its plot from the marks the plot left:
//   data labels   by kind: 2042 the value, 2043 the series' name, 2044 the category's name,
//                 2045 the total of the point's category over the shown series, 2056 the
//                 point's share in percent (of its series on a pie, else of its category),
//                 2057 a scatter point's X value; the kinds a point has are joined by spaces
//                 and written next to it (over a bar's end, above a point, inside a slice);
//   error bars    set 1 along the value axis, set 2 along a scatter plot's X axis; their
//                 length by type: 2056 the amount, 2041 the amount in percent of the value,
//                 1 the standard deviation, 2 the standard error of the series' values; by
//                 style 1040 above the value, 1041 below it, any other both ways; capped with
//                 a line of the cap width (in eighths of the label height) each side;
//   drop lines    from each point by line kind: 1 and 4 down to the plot's floor, 2 to the
//                 series' value axis, 5 to the plot's front (a depth's), 6 to its side wall;
//                 kind 3 the high-low lines of a line chart's categories; thrown spots mark
//                 where the same kind's drop line ends, kind 3 the up-down bars between the
//                 first and the last series of a line chart;
//   trend lines   over a series' points in the order of their places: a moving average of
//                 the period's points, or for period 1 the straight line fitted to them.
// Pies and the radar chart take labels only; bars take no drop lines or thrown spots.

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "platform/chart/chart_kinds.h"
#include "platform/chart/chart_marks.h"
#include "platform/chart/chart_model.h"
#include "platform/chart/chart_painter.h"

namespace plat::chart {

inline constexpr gfx::Colour kErrorBarColour = gfx::kBlack;
inline constexpr gfx::Colour kDropLineColour = gfx::MakeColour(0x60, 0x60, 0x60);
inline constexpr gfx::Colour kLabelColour = gfx::kBlack;
inline constexpr gfx::Colour kFallBarColour = gfx::MakeColour(0x30, 0x30, 0x30);  // an up-down bar of a fall
// A trend line is drawn in its series' colour, darkened.
gfx::Colour TrendLineColour(gfx::Colour series);

// Every decoration of the series in `marks`, labels last (over the rest).
void DrawDecorations(ChartPainter& painter, const ChartModel& model, ChartKind kind, const PlotMarks& marks,
                     int32_t textHeight);

// Adds to a value scale the ends of the series' error bars along the value axis for these
// values, standing on their levels (a stack's ends; the values themselves when none are given),
// so that the scale shows them.
void AddErrorBarEnds(ScaleBuilder& builder, const ChartSeries& series, std::span<const double> values,
                     std::span<const double> levels = {});

// Where the series' error bars along the value axis reach about each of its marks on the page
// (the upper end's and the lower end's y); none for a mark without them.
struct BarSpan {
    int32_t top, bottom;
};
std::vector<std::optional<BarSpan>> ValueErrorBarSpans(const ChartModel& model, const SeriesMarks& series,
                                                       const gfx::Rect& plot);

void DrawTrendLines(ChartPainter& painter, const ChartModel& model, const PlotMarks& marks);
void DrawSeriesLines(ChartPainter& painter, const ChartModel& model, ChartKind kind, const PlotMarks& marks,
                     int32_t textHeight);
void DrawErrorBars(ChartPainter& painter, const ChartModel& model, const PlotMarks& marks, int32_t textHeight);
void DrawDataLabels(ChartPainter& painter, const ChartModel& model, ChartKind kind, const PlotMarks& marks,
                    int32_t textHeight);

}  // namespace plat::chart
