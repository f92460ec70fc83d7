/*
 * Draws drop lines, thrown spots, high-low lines and up-down bars from the places the plotting
 * left in PlotMarks. DrawSeriesLines goes through the drawn series once: kinds that belong to a
 * single point are painted at once, by way of DropEnd, while the high-low bits are only collected.
 * If a series asked for them and the chart is of a line kind, ByCategory regroups the marks, and
 * HighLowLines and UpDownBars paint across the series. The marks must stem from the same model,
 * because their series numbers index model.series.
 */
#include <algorithm>
#include <optional>
#include <vector>

#include "platform/chart/chart_decorations.h"

namespace plat::chart {
namespace {

// The kind that joins the series of a category instead of starting at one point; DropEnd has no
// end for it.
constexpr int32_t kHighLowKind = 3;

bool IsLineKind(ChartKind kind) {
    return kind == ChartKind::kLine || kind == ChartKind::kStep || kind == ChartKind::kArea;
}

// Where the drop line of `kind` from a point ends; none for a kind that draws none from it.
std::optional<gfx::Point> DropEnd(int32_t kind, const PointMark& mark, const gfx::Rect& plot, bool secondAxis) {
    gfx::Point end = mark.at;
    switch (kind) {
        // With plot.bottom 200 and back 10, a point at (100, 80) drops to (100, 190); kind 5 takes
        // the same point to (90, 90), moved by back alone.
        case 1:
        case 4: end.y = plot.bottom - mark.back; break;
        case 2: end.x = (secondAxis ? plot.right : plot.left) + mark.back; break;
        case 5: end = {mark.at.x - mark.back, mark.at.y + mark.back}; break;
        case 6: end.x = plot.left + mark.back; break;
        default: return std::nullopt;
    }
    // A line of no length is left out, such as kind 5 with a back of 0, and its thrown spot with
    // it.
    if (end == mark.at) return std::nullopt;
    return end;
}

// The marks of each category over the series that have them, in the order of the series.
std::vector<std::vector<const PointMark*>> ByCategory(const PlotMarks& marks) {
    std::vector<std::vector<const PointMark*>> categories;
    for (const SeriesMarks& series : marks.series) {
        for (const PointMark& mark : series.points) {
            // The list grows to the highest point number met, and a place no series has stays
            // empty. The pointers lead into marks, which must outlive the result.
            if (mark.point >= categories.size()) categories.resize(mark.point + 1);
            categories[mark.point].push_back(&mark);
        }
    }
    return categories;
}

// High-low lines: from each category's highest point to its lowest.
void HighLowLines(ChartPainter& painter, const std::vector<std::vector<const PointMark*>>& categories) {
    for (const auto& points : categories) {
        if (points.size() < 2) continue;
        // y grows downwards, so low is the point nearest the top of the page; the line is the same
        // either way round.
        const auto [low, high] = std::minmax_element(points.begin(), points.end(),
                                                     [](const PointMark* a, const PointMark* b) { return a->at.y < b->at.y; });
        const gfx::Point line[] = {(*low)->at, (*high)->at};
        painter.Polyline(line, kDropLineColour, 0);
    }
}

// Up-down bars: from each category's first series to its last, hollow for a rise, filled for a fall.
void UpDownBars(ChartPainter& painter, const std::vector<std::vector<const PointMark*>>& categories, double slot) {
    // A sixth of the slot to each side: a slot of 60 gives 10, a bar 20 wide.
    const auto half = std::max<int32_t>(1, static_cast<int32_t>(slot / 6));
    for (const auto& points : categories) {
        if (points.size() < 2) continue;
        const PointMark& first = *points.front();
        const PointMark& last = *points.back();
        // The added 1 leaves a bar one row high when both points share a y.
        const int32_t top = std::min(first.at.y, last.at.y), bottom = std::max(first.at.y, last.at.y) + 1;
        // Rise or fall is judged by the values, not the places; equal values count as a rise.
        painter.FillRect({last.at.x - half, top, last.at.x + half, bottom}, last.value >= first.value ? gfx::kWhite : kFallBarColour,
                         kDropLineColour);
    }
}

}  // namespace

void DrawSeriesLines(ChartPainter& painter, const ChartModel& model, ChartKind kind, const PlotMarks& marks,
                     int32_t textHeight) {
    const auto spot = std::max<int32_t>(2, textHeight / 4);
    bool highLow = false, upDown = false;
    for (const SeriesMarks& series : marks.series) {
        const ChartSeries& drawn = model.series[series.series];
        const uint8_t drops = drawn.decorations.dropLineKinds, spots = drawn.decorations.thrownSpotKinds;
        const uint8_t highLowBit = *LineKindBit(kHighLowKind);
        // One drawn series with the bit turns the lines on for all the categories, and likewise
        // the bars below.
        highLow = highLow || (drops & highLowBit) != 0;
        upDown = upDown || (spots & highLowBit) != 0;
        // A series with no bit but the high-low one has nothing to draw at its own points.
        if (((drops | spots) & kLineKindMask & ~highLowBit) == 0) continue;
        const bool secondAxis = drawn.decorations.axisGroup == 2;
        for (int32_t line = 1; line <= kMaxLineKind; ++line) {
            const uint8_t bit = *LineKindBit(line);
            if (line == kHighLowKind || ((drops | spots) & bit) == 0) continue;
            for (const PointMark& mark : series.points) {
                const std::optional<gfx::Point> end = DropEnd(line, mark, marks.plot, secondAxis);
                if (!end) continue;
                const auto index = static_cast<int32_t>(series.series);
                if ((drops & bit) != 0) {
                    const gfx::Point drop[] = {mark.at, *end};
                    painter.Mark({ChartElementKind::kDropLines, index, -1, line});
                    painter.Polyline(drop, kDropLineColour, 0);
                }
                if ((spots & bit) != 0) {
                    painter.Mark({ChartElementKind::kThrownSpots, index, -1, line});
                    painter.FillRect({end->x - spot, end->y - spot, end->x + spot + 1, end->y + spot + 1}, drawn.colour,
                                     kDropLineColour);
                }
            }
        }
    }
    if ((!highLow && !upDown) || !IsLineKind(kind)) return;
    // The lines and bars of the categories belong to the plot area.
    painter.Mark({ChartElementKind::kPlotArea});
    const auto categories = ByCategory(marks);
    if (highLow) HighLowLines(painter, categories);
    if (upDown) UpDownBars(painter, categories, marks.slot);
}

}  // namespace plat::chart
