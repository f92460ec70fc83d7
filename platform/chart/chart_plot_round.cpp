/*
 * Draws the charts built around a centre: pies, rings and radar. PlotRound fits a circle into the
 * plot and passes it to Rings, which turns each series into shares of a full turn, or to Radar,
 * which puts one spoke per point around it. Both place everything through Circle::At, so angles
 * mean the same in slices, spokes, labels and marks.
 */
#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "platform/chart/chart_plot.h"
#include "platform/chart/element_drawing.h"

namespace plat::chart {
namespace {

constexpr gfx::Colour kEdgeColour = gfx::kWhite;
constexpr gfx::Colour kSpokeColour = gfx::MakeColour(0xC0, 0xC0, 0xC0);

struct Circle {
    gfx::Point centre;
    double radius;
    // Angle 0 points up and angles grow clockwise. With the centre at (200, 200) and r 100, a
    // quarter turn gives (300, 200).
    gfx::Point At(double angle, double r) const {
        return {static_cast<int32_t>(std::lround(centre.x + r * std::sin(angle))),
                static_cast<int32_t>(std::lround(centre.y - r * std::cos(angle)))};
    }
};

Circle CircleIn(const gfx::Rect& plot) {
    return {{static_cast<int32_t>(plot.left + plot.Width() / 2), static_cast<int32_t>(plot.top + plot.Height() / 2)},
            static_cast<double>(std::min(plot.Width(), plot.Height())) / 2};
}

// The shares of a series' positive finite values; empty when they add up to nothing.
std::vector<double> Shares(const ChartSeries& series) {
    const std::vector<double>& values = series.Values(ValueKind::kY);
    // The result keeps one entry per value, so an index still names the same point. Values 3, -1,
    // missing, 1 become 0.75, 0, 0, 0.25.
    std::vector<double> shares(values.size(), 0);
    double sum = 0;
    for (size_t i = 0; i < values.size(); ++i) {
        if (std::isfinite(values[i]) && values[i] > 0) sum += shares[i] = std::min(values[i], kLargestShownValue);
    }
    // This check comes before the division, and callers see a series without a usable sum as one
    // with no slices.
    if (!(sum > 0) || !std::isfinite(sum)) return {};
    for (double& share : shares) share /= sum;
    return shares;
}

// A slice of a ring between two radii (inner 0: a pie slice), clockwise from the top.
void Slice(ChartPainter& painter, const Circle& circle, double inner, double outer, double from, double to,
           gfx::Colour colour, gfx::Colour edge) {
    const double sweep = to - from;
    // A full turn has 96 segments and a quarter turn 24. The lower bound gives even the thinnest
    // slice one segment, which also keeps the divisions by segments valid.
    const int32_t segments = std::clamp(static_cast<int32_t>(sweep / (2 * std::numbers::pi) * 96), 1, 96);
    std::vector<gfx::Point> points;
    for (int32_t i = 0; i <= segments; ++i) points.push_back(circle.At(from + sweep * i / segments, outer));
    if (inner <= 0) {
        points.push_back(circle.centre);
    } else {
        // The inner arc runs backwards, so the outline goes round the slice without crossing
        // itself.
        for (int32_t i = segments; i >= 0; --i) points.push_back(circle.At(from + sweep * i / segments, inner));
    }
    painter.FillPolygon(points, colour, edge);
}

void Rings(ChartPainter& painter, const ChartModel& model, const Circle& circle, bool firstOnly, PlotMarks& marks) {
    std::vector<size_t> shown;
    for (size_t index = 0; index < model.series.size(); ++index) {
        if (model.series[index].visible) shown.push_back(index);
    }
    // A pie has room for one series, the first visible one.
    if (firstOnly && shown.size() > 1) shown.resize(1);
    for (size_t ring = 0; ring < shown.size(); ++ring) {
        // With a radius of 90 and three series the rings are 0 to 30, 30 to 60 and 60 to 90. The
        // innermost has no hole and is drawn as pie slices.
        const double inner = circle.radius * static_cast<double>(ring) / static_cast<double>(shown.size());
        const double outer = circle.radius * static_cast<double>(ring + 1) / static_cast<double>(shown.size());
        double angle = 0;
        const ChartSeries& series = model.series[shown[ring]];
        const std::vector<double> shares = Shares(series);
        // Slices are not read against an axis, so the marks get a default scale.
        SeriesMarks& marked = marks.Add(shown[ring], ValueScale());
        for (size_t i = 0; i < shares.size(); ++i) {
            // A point without a share takes no angle, but the colours go by point index, so later
            // slices keep theirs.
            if (shares[i] <= 0) continue;
            const double next = angle + shares[i] * 2 * std::numbers::pi;
            MarkSeries(painter, model, series, static_cast<int32_t>(i));
            // A series with a border edges its slices in the border's colour.
            Slice(painter, circle, inner, outer, angle, next, DefaultSeriesColour(i), SeriesLineColour(series.look, kEdgeColour));
            // A slice's mark: the middle of its arc, two thirds of the way out of its ring.
            const double value = series.Values(ValueKind::kY)[i];
            // In a ring from 30 to 60 the mark lies at radius 50.
            marked.points.push_back(PointMark{i, circle.At((angle + next) / 2, inner + (outer - inner) * 2 / 3), value, value});
            angle = next;
        }
    }
}

void Radar(ChartPainter& painter, const ChartModel& model, const Circle& circle, const PlotFrame& frame,
           PlotMarks& marks) {
    const size_t count = PointCount(model);
    // Fewer than three spokes enclose no area, so nothing is drawn.
    if (count < 3) return;
    ScaleBuilder builder(true);
    for (const ChartSeries& series : model.series) {
        if (series.visible) builder.AddAll(series.Values(ValueKind::kY));
    }
    const ValueScale scale = builder.Build();
    const auto radius = static_cast<int32_t>(circle.radius);
    const double turn = 2 * std::numbers::pi / static_cast<double>(count);
    // Crowded charts thin out their spokes and labels: up to 71 points show every one, while 100
    // points show every second. The outlines below still use all points.
    const size_t every = std::max<size_t>(1, count / 36);
    for (size_t i = 0; i < count; i += every) {
        const gfx::Point spoke[] = {circle.centre, circle.At(turn * static_cast<double>(i), circle.radius)};
        painter.Polyline(spoke, kSpokeColour, 0);
        painter.OrientedText(circle.At(turn * static_cast<double>(i), circle.radius + frame.textHeight / 2.0),
                             CategoryLabel(model, i), frame.textHeight,
                             gfx::text_align::kCentre | gfx::text_align::kMiddle, gfx::kBlack, frame.categoryOrientation);
    }
    for (size_t index = 0; index < model.series.size(); ++index) {
        const ChartSeries& series = model.series[index];
        if (!series.visible) continue;
        const std::vector<double>& values = series.Values(ValueKind::kY);
        SeriesMarks& marked = marks.Add(index, scale);
        std::vector<gfx::Point> outline;
        for (size_t i = 0; i < count; ++i) {
            const bool known = i < values.size() && std::isfinite(values[i]);
            // A missing value is drawn at the low end of the scale, towards the centre, to keep
            // the outline closed, but it gets no mark.
            const double value = known ? values[i] : scale.low;
            const double r = (scale.Map(value, 0, radius));
            outline.push_back(circle.At(turn * static_cast<double>(i), r));
            if (known) marked.points.push_back(PointMark{i, outline.back(), value, value});
        }
        // Repeating the first corner closes the polyline.
        outline.push_back(outline.front());
        MarkSeries(painter, model, series);
        painter.Polyline(outline, SeriesLineColour(series.look, series.colour), 0);
    }
}

}  // namespace

void PlotRound(ChartPainter& painter, const ChartModel& model, ChartKind kind, const PlotFrame& frame,
               PlotMarks& marks) {
    marks.plot = frame.plot;
    Circle circle = CircleIn(frame.plot);
    if (kind == ChartKind::kRadar) {
        // The labels stand half a text height outside the circle, so the radius gives up a text
        // height for them. A plot too small for that stays empty.
        circle.radius -= frame.textHeight;
        if (circle.radius > 0) Radar(painter, model, circle, frame, marks);
        return;
    }
    Rings(painter, model, circle, kind == ChartKind::kPie, marks);
}

}  // namespace plat::chart
