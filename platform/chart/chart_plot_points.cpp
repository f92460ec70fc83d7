/*
 * Draws the charts that place points or figures by value: scatter, box and stock. PlotScatter puts
 * X and Y on number axes and can shift points back by their Z, while PlotSpread hands over to
 * Boxes or Stock. Each of them first gathers the values into scales, then draws the axes, then the
 * series on top. Scatter and stock also record a mark for each point they show, whereas Boxes
 * records none.
 */
#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "platform/chart/chart_decorations.h"
#include "platform/chart/chart_plot.h"
#include "platform/chart/element_drawing.h"

namespace plat::chart {
namespace {

// The X values of a series: its own, else (one shared X column) the first series'.
const std::vector<double>& XValues(const ChartModel& model, const ChartSeries& series, ChartKind kind) {
    // The reference returned points into the model, so the model must outlive its use. The first
    // series lends its X values even when it is hidden itself.
    const std::vector<double>& own = series.Values(ValueKind::kX);
    if (kind == ChartKind::kScatterSharedX && own.empty() && !model.series.empty()) {
        return model.series.front().Values(ValueKind::kX);
    }
    return own;
}

void Marker(ChartPainter& painter, gfx::Point at, int32_t size, gfx::Colour colour, std::optional<gfx::Colour> outline) {
    // The rectangle is 2 * size + 1 wide and high, so the point is its middle: size 2 gives 5 by
    // 5, and size 0 still gives a single pixel.
    painter.FillRect({at.x - size, at.y - size, at.x + size + 1, at.y + size + 1}, colour, outline);
}

double Finite(const std::vector<double>& values, size_t index) {
    // An index past the end reads as missing, so columns of different lengths can be walked with
    // one index.
    return index < values.size() && std::isfinite(values[index]) ? values[index] : std::nan("");
}

// The five figures of a box: lowest, lower quartile, median, upper quartile, highest.
std::optional<std::array<double, 5>> FiveFigures(const std::vector<double>& values) {
    std::vector<double> sorted;
    for (const double value : values) {
        // Missing values are left out altogether, because a NaN has no place in an order and would
        // break the sort below.
        if (std::isfinite(value)) sorted.push_back(std::clamp(value, -kLargestShownValue, kLargestShownValue));
    }
    if (sorted.empty()) return std::nullopt;
    std::sort(sorted.begin(), sorted.end());
    const auto at = [&](double q) {
        // The figure is interpolated between its two neighbours. For 1, 2, 3, 10 the lower
        // quartile has place 0.25 * 3 = 0.75 and is 1 + (2 - 1) * 0.75 = 1.75. The upper one has
        // place 2.25 and is 3 + (10 - 3) * 0.25 = 4.75.
        const double place = q * static_cast<double>(sorted.size() - 1);
        const auto below = static_cast<size_t>(place);
        // The cap keeps the last place inside the vector: with one value, both neighbours are that
        // value and all five figures are equal.
        const size_t above = std::min(below + 1, sorted.size() - 1);
        return sorted[below] + (sorted[above] - sorted[below]) * (place - static_cast<double>(below));
    };
    return std::array<double, 5>{sorted.front(), at(0.25), at(0.5), at(0.75), sorted.back()};
}

// A whole series makes one box, so the slots along the bottom belong to the visible series and not
// to points. All of them share one scale, whatever their axis group.
void Boxes(ChartPainter& painter, const ChartModel& model, const PlotFrame& frame) {
    ScaleBuilder builder(false);
    std::vector<const ChartSeries*> shown;
    for (const ChartSeries& series : model.series) {
        if (!series.visible) continue;
        shown.push_back(&series);
        builder.AddAll(series.Values(ValueKind::kY));
    }
    const ValueScale scale = builder.Build();
    DrawValueAxis(painter, frame, scale, model.valueAxis.numberFormat);
    const gfx::Rect& plot = frame.plot;
    const gfx::Point axis[] = {{plot.left, plot.bottom}, {plot.right, plot.bottom}};
    painter.Polyline(axis, gfx::kBlack, 0);
    // The axes appear even for an empty chart, but the slot width needs at least one series.
    if (shown.empty()) return;
    const double slot = static_cast<double>(plot.Width()) / static_cast<double>(shown.size());
    for (size_t i = 0; i < shown.size(); ++i) {
        const double centre = plot.left + slot * (static_cast<double>(i) + 0.5);
        // The name is drawn before the figures are looked at, so a series without finite values
        // keeps its slot and label and just has no box.
        painter.OrientedText({static_cast<int32_t>(centre), plot.bottom + frame.textHeight / 4}, shown[i]->name,
                             frame.textHeight, gfx::text_align::kCentre | gfx::text_align::kTop, gfx::kBlack,
                             frame.categoryOrientation);
        const auto figures = FiveFigures(shown[i]->Values(ValueKind::kY));
        if (!figures) continue;
        MarkSeries(painter, model, *shown[i]);
        int32_t y[5];
        // Higher figures have smaller y, so y[3], the upper quartile, is the top of the box and
        // y[1] its bottom.
        for (size_t f = 0; f < 5; ++f) y[f] = scale.Map((*figures)[f], plot.bottom, plot.top);
        const auto x = static_cast<int32_t>(centre);
        // A quarter slot to each side makes the box half a slot wide, and the minimum of 1 keeps
        // it visible in crowded plots.
        const auto half = std::max<int32_t>(1, static_cast<int32_t>(slot / 4));
        const gfx::Point whisker[] = {{x, y[0]}, {x, y[4]}};
        painter.Polyline(whisker, gfx::kBlack, 0);
        painter.FillRect({x - half, y[3], x + half, y[1]}, shown[i]->colour, SeriesLineColour(shown[i]->look, gfx::kBlack));
        // The median has to follow the fill, which would cover it. The whisker goes before the
        // fill for the same reason: only its parts outside the box should show.
        const gfx::Point median[] = {{x - half, y[2]}, {x + half, y[2]}};
        painter.Polyline(median, gfx::kBlack, 0);
    }
}

void Stock(ChartPainter& painter, const ChartModel& model, const PlotFrame& frame, PlotMarks& marks) {
    const size_t count = PointCount(model);
    const GroupScales scales = MakeGroupScales(model, [&](int32_t group) {
        ScaleBuilder builder(false);
        for (const ChartSeries& series : model.series) {
            if (!InAxisGroup(series, group)) continue;
            // All five columns count, so a series may carry prices, single values or both and
            // still fit its scale.
            for (const ValueKind kind : {ValueKind::kY, ValueKind::kOpen, ValueKind::kHigh, ValueKind::kLow, ValueKind::kClose}) {
                builder.AddAll(series.Values(kind));
            }
            AddErrorBarEnds(builder, series, series.Values(ValueKind::kClose));
        }
        return builder.Build();
    });
    DrawValueAxes(painter, frame, scales, model.valueAxis.numberFormat);
    size_t points = count;
    // A high column longer than the point count adds slots. With a count of 0 and 20 highs there
    // are 20 slots instead of an empty chart.
    for (const ChartSeries& series : model.series) points = std::max(points, series.Values(ValueKind::kHigh).size());
    DrawCategoryAxis(painter, frame, model, points);
    if (points == 0) return;
    const gfx::Rect& plot = frame.plot;
    const double slot = static_cast<double>(plot.Width()) / static_cast<double>(points);
    const auto half = std::max<int32_t>(1, static_cast<int32_t>(slot / 4));
    marks.plot = plot;
    marks.slot = slot;
    for (size_t index = 0; index < model.series.size(); ++index) {
        const ChartSeries& series = model.series[index];
        if (!series.visible) continue;
        const ValueScale& scale = scales.Of(series);
        SeriesMarks& marked = marks.Add(index, scale);
        // A border draws the high-low line and the box's edge in its colour.
        const gfx::Colour line = SeriesLineColour(series.look, series.colour);
        for (size_t i = 0; i < points; ++i) {
            const auto x = static_cast<int32_t>(plot.left + slot * (static_cast<double>(i) + 0.5));
            MarkSeries(painter, model, series, static_cast<int32_t>(i));
            const double high = Finite(series.Values(ValueKind::kHigh), i);
            const double low = Finite(series.Values(ValueKind::kLow), i);
            // The high-low line and the open-close box are tested separately, so a point lacking
            // one pair still shows the other.
            if (std::isfinite(high) && std::isfinite(low)) {
                const gfx::Point range[] = {{x, scale.Map(high, plot.bottom, plot.top)}, {x, scale.Map(low, plot.bottom, plot.top)}};
                painter.Polyline(range, line, 0);
            }
            const double open = Finite(series.Values(ValueKind::kOpen), i);
            const double close = Finite(series.Values(ValueKind::kClose), i);
            if (std::isfinite(open) && std::isfinite(close)) {
                // Either price may be the higher one, so the box takes the smaller y as its top.
                // The extra pixel at the bottom keeps it visible when open equals close, which
                // counts as a rise.
                const int32_t a = scale.Map(open, plot.bottom, plot.top);
                const int32_t b = scale.Map(close, plot.bottom, plot.top);
                // A rise is hollow, a fall filled.
                painter.FillRect({x - half, std::min(a, b), x + half, std::max(a, b) + 1},
                                 close >= open ? gfx::kWhite : series.colour, line);
            }
            const double single = Finite(series.Values(ValueKind::kY), i);
            if (std::isfinite(single)) {
                Marker(painter, {x, scale.Map(single, plot.bottom, plot.top)}, half / 2, series.colour, SeriesOutline(series.look));
            }
            // A point's value is its close, else its single value.
            const double shown = std::isfinite(close) ? close : single;
            if (std::isfinite(shown)) marked.points.push_back(PointMark{i, {x, scale.Map(shown, plot.bottom, plot.top)}, shown, shown});
        }
    }
}

}  // namespace

void PlotScatter(ChartPainter& painter, const ChartModel& model, ChartKind kind, const PlotFrame& frame,
                 PlotMarks& marks) {
    // X and Z each have one scale for all visible series, while Y has one for each axis group.
    ScaleBuilder xs(false), zs(false);
    for (const ChartSeries& series : model.series) {
        if (!series.visible) continue;
        xs.AddAll(XValues(model, series, kind));
        zs.AddAll(series.Values(ValueKind::kZ));
    }
    const ValueScale xScale = xs.Build(), zScale = zs.Build();
    const GroupScales yScales = MakeGroupScales(model, [&](int32_t group) {
        ScaleBuilder ys(false);
        for (const ChartSeries& series : model.series) {
            if (!InAxisGroup(series, group)) continue;
            ys.AddAll(series.Values(ValueKind::kY));
            AddErrorBarEnds(ys, series, series.Values(ValueKind::kY));
        }
        return ys.Build();
    });
    const bool depth = kind == ChartKind::kScatter3D;
    PlotFrame flat = frame;
    // The depth takes a quarter of the plot's shorter side: 400 by 200 gives 50. The axes then use
    // a plot 50 narrower and 50 lower, and the strip freed at the right and top is where points
    // moved back land.
    const auto reach = depth ? static_cast<int32_t>(std::min(frame.plot.Width(), frame.plot.Height()) / 4) : 0;
    flat.plot.right -= reach;
    flat.plot.top += reach;
    DrawValueAxes(painter, flat, yScales, model.valueAxis.numberFormat);
    // The horizontal axis shows numbers here, yet its format comes from the category axis.
    DrawNumberAxis(painter, flat, xScale, model.categoryAxis.numberFormat);
    const auto size = std::max<int32_t>(1, frame.textHeight / 5);
    marks.plot = flat.plot;
    for (size_t index = 0; index < model.series.size(); ++index) {
        const ChartSeries& series = model.series[index];
        if (!series.visible) continue;
        const ValueScale& yScale = yScales.Of(series);
        SeriesMarks& marked = marks.Add(index, yScale);
        // Points are not spaced by slots here, so the mark needs the X scale to turn an X value
        // into a position.
        marked.xScale = xScale;
        const std::vector<double>& x = XValues(model, series, kind);
        const std::vector<double>& y = series.Values(ValueKind::kY);
        const std::vector<double>& z = series.Values(ValueKind::kZ);
        // Values without a partner in the other column are not drawn.
        for (size_t i = 0; i < std::min(x.size(), y.size()); ++i) {
            if (!std::isfinite(x[i]) || !std::isfinite(y[i])) continue;
            gfx::Point at{xScale.Map(x[i], flat.plot.left, flat.plot.right), yScale.Map(y[i], flat.plot.bottom, flat.plot.top)};
            // With a reach of 50, a Z halfway up its scale moves the point 25 pixels right and 25
            // up.
            const int32_t back = depth ? zScale.Map(Finite(z, i), 0, reach) : 0;
            at = {at.x + back, at.y - back};
            MarkSeries(painter, model, series, static_cast<int32_t>(i));
            Marker(painter, at, size, series.colour, SeriesOutline(series.look));
            marked.points.push_back(PointMark{i, at, y[i], y[i], x[i], back});
        }
    }
}

void PlotSpread(ChartPainter& painter, const ChartModel& model, ChartKind kind, const PlotFrame& frame,
                PlotMarks& marks) {
    if (kind == ChartKind::kBox) {
        Boxes(painter, model, frame);
    } else {
        Stock(painter, model, frame, marks);
    }
}

}  // namespace plat::chart
