#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/chart/chart_decorations.h"

namespace plat::chart {
namespace {

struct Place {
    double x, y;
};

gfx::Point PointAt(double x, double y) {
    const auto held = [](double v) { return static_cast<int32_t>(std::lround(std::clamp(v, -1e9, 1e9))); };
    return {held(x), held(y)};
}

// The moving average of `period` places, a point at each place from the period's last on.
std::vector<gfx::Point> MovingAverage(const std::vector<Place>& places, size_t period) {
    std::vector<gfx::Point> line;
    if (places.size() < period) return line;
    double sum = 0;
    for (size_t i = 0; i < places.size(); ++i) {
        sum += places[i].y;
        if (i >= period) sum -= places[i - period].y;
        if (i + 1 >= period) line.push_back(PointAt(places[i].x, sum / static_cast<double>(period)));
    }
    return line;
}

// The straight line fitted to the places by least squares, from the first place to the last.
std::vector<gfx::Point> FittedLine(const std::vector<Place>& places) {
    if (places.size() < 2) return {};
    const auto n = static_cast<double>(places.size());
    double sx = 0, sy = 0;
    for (const Place& place : places) {
        sx += place.x;
        sy += place.y;
    }
    const double mx = sx / n, my = sy / n;
    double sxx = 0, sxy = 0;
    for (const Place& place : places) {
        sxx += (place.x - mx) * (place.x - mx);
        sxy += (place.x - mx) * (place.y - my);
    }
    if (!(sxx > 0)) return {};
    const double slope = sxy / sxx;
    const double from = places.front().x, to = places.back().x;
    return {PointAt(from, my + slope * (from - mx)), PointAt(to, my + slope * (to - mx))};
}

}  // namespace

void DrawTrendLines(ChartPainter& painter, const ChartModel& model, const PlotMarks& marks) {
    for (const SeriesMarks& series : marks.series) {
        const ChartSeries& drawn = model.series[series.series];
        const auto& trends = drawn.decorations.trendLines;
        if (std::none_of(trends.begin(), trends.end(), [](const TrendLine& trend) { return trend.present; })) continue;
        // The places of the points on the page (the value scale maps evenly, so a trend of the
        // places is the trend of the values), from left to right.
        std::vector<Place> places;
        for (const PointMark& mark : series.points) places.push_back({static_cast<double>(mark.at.x), static_cast<double>(mark.at.y)});
        std::stable_sort(places.begin(), places.end(), [](const Place& a, const Place& b) { return a.x < b.x; });
        for (size_t at = 0; at < trends.size(); ++at) {
            const TrendLine& trend = trends[at];
            if (!trend.present || trend.period < 1) continue;
            const std::vector<gfx::Point> line =
                trend.period == 1 ? FittedLine(places) : MovingAverage(places, static_cast<size_t>(trend.period));
            painter.Mark({ChartElementKind::kTrendLine, static_cast<int32_t>(series.series), -1, static_cast<int32_t>(at)});
            painter.Polyline(line, TrendLineColour(drawn.colour), 0);
        }
    }
}

}  // namespace plat::chart
