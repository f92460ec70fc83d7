/*
 * Turns a series' error-bar settings into bar lengths, and uses them in two places.
 * AddErrorBarEnds hands the ends of the value bars to the scale builder, so that the scale takes
 * them in, and DrawErrorBars later strokes the bars on the laid-out plot. Both paths go through
 * SpreadOf, Reach and EndsOf, so a change to one of these affects the scale and the drawing
 * together. Set 0 runs along the value axis and set 1 along X, the latter only for a series that
 * has an X scale.
 */
#include <algorithm>
#include <cmath>
#include <optional>
#include <span>
#include <vector>

#include "platform/chart/chart_decorations.h"

namespace plat::chart {
namespace {

// These four are compared with a set's type; a set of another type gets no bars.
constexpr int32_t kFixedAmount = 2056;
constexpr int32_t kPercentOfValue = 2041;
constexpr int32_t kStandardDeviation = 1;
constexpr int32_t kStandardError = 2;
// These two are compared with a set's style; with another style the bar reaches both ways.
constexpr int32_t kAboveOnly = 1040;
constexpr int32_t kBelowOnly = 1041;

// The spread of a series' finite values, for the bars that show it.
struct Spread {
    double deviation = 0;  // the standard deviation of a sample
    double error = 0;      // the standard error of the mean
};

// Values beyond this magnitude count as at it, so that the sums of squares stay finite.
constexpr double kLargestSpreadValue = 1e150;

Spread SpreadOf(std::span<const double> values) {
    std::vector<double> held;
    for (const double value : values) {
        if (std::isfinite(value)) held.push_back(std::clamp(value, -kLargestSpreadValue, kLargestSpreadValue));
    }
    // A sample deviation divides by count - 1, so one value alone would divide by zero. The zero
    // spread returned here still yields bars, of length zero. For 2, 4 and 6 the mean is 4 and the
    // squares sum to 8, which gives a deviation of 2 and an error of about 1.15.
    if (held.size() < 2) return {};
    const auto count = static_cast<double>(held.size());
    double sum = 0;
    for (const double value : held) sum += value;
    const double mean = sum / count;
    double squares = 0;
    for (const double value : held) squares += (value - mean) * (value - mean);
    const double deviation = std::sqrt(squares / (count - 1));
    return {deviation, deviation / std::sqrt(count)};
}

// How far a bar of the set reaches from `value`; none for a type drawn as nothing.
std::optional<double> Reach(const ErrorBarSet& bars, double value, const Spread& spread) {
    double reach = 0;
    switch (bars.type) {
        case kFixedAmount: reach = bars.amount; break;
        case kPercentOfValue: reach = value / 100 * bars.amount; break;
        case kStandardDeviation: reach = spread.deviation; break;
        case kStandardError: reach = spread.error; break;
        default: return std::nullopt;
    }
    // A negative value or amount would turn the bar round: 10 percent of -50 is -5 and must reach
    // 5 both ways, with low below high.
    reach = std::abs(reach);
    // This must come before the limit below, since std::min would let a NaN through and cut an
    // infinite reach to a finite one.
    if (!std::isfinite(reach)) return std::nullopt;
    return std::min(reach, kLargestShownValue);
}

// The ends of a bar from `value` by the set's style: the far one(s) and the near one.
struct Ends {
    double low, high;
};
Ends EndsOf(const ErrorBarSet& bars, double value, double reach) {
    const double high = std::clamp(value + reach, -kLargestShownValue, kLargestShownValue);
    const double low = std::clamp(value - reach, -kLargestShownValue, kLargestShownValue);
    // A one-sided bar has the value itself as its near end, which is how BarPen::Bar can tell that
    // this end takes no cap.
    if (bars.style == kAboveOnly) return {value, high};
    if (bars.style == kBelowOnly) return {low, value};
    return {low, high};
}

// Strokes the bars of one set with a common cap. The cap is the length to each side of the bar, so
// the whole cross stroke is twice as long. The painter is only referred to and must outlive the
// pen.
class BarPen {
public:
    BarPen(ChartPainter& painter, int32_t cap) : painter_(painter), cap_(cap) {}
    // A bar from `from` to `to` with a cap across each end that is not the point itself.
    void Bar(gfx::Point from, gfx::Point to, gfx::Point point, bool upright) {
        const gfx::Point line[] = {from, to};
        painter_.Polyline(line, kErrorBarColour, 0);
        if (cap_ <= 0) return;
        for (const gfx::Point end : {from, to}) {
            // The comparison is exact, in whole units, so an end that falls on the point after
            // mapping loses its cap too.
            if (end == point) continue;
            // The cap lies across the bar: an upright bar ending at (100, 40) with a cap of 6 gets
            // a stroke from (94, 40) to (106, 40).
            const gfx::Point across[] = {upright ? gfx::Point{end.x - cap_, end.y} : gfx::Point{end.x, end.y - cap_},
                                         upright ? gfx::Point{end.x + cap_, end.y} : gfx::Point{end.x, end.y + cap_}};
            painter_.Polyline(across, kErrorBarColour, 0);
        }
    }

private:
    ChartPainter& painter_;
    int32_t cap_;
};

}  // namespace

// Length comes from the value but position from the level, which differ in a stack: a value of 20
// ending at level 50 with 10 percent bars adds 48 and 52. Without levels the values serve as their
// own.
void AddErrorBarEnds(ScaleBuilder& builder, const ChartSeries& series, std::span<const double> values,
                     std::span<const double> levels) {
    const ErrorBarSet& bars = series.decorations.errorBars[0];
    if (!bars.present) return;
    if (levels.empty()) levels = values;
    const Spread spread = SpreadOf(values);
    for (size_t i = 0; i < values.size() && i < levels.size(); ++i) {
        if (!std::isfinite(values[i]) || !std::isfinite(levels[i])) continue;
        const std::optional<double> reach = Reach(bars, std::clamp(values[i], -kLargestShownValue, kLargestShownValue), spread);
        if (!reach) continue;
        const Ends ends = EndsOf(bars, std::clamp(levels[i], -kLargestShownValue, kLargestShownValue), *reach);
        builder.Add(ends.low);
        builder.Add(ends.high);
    }
}

// The result keeps one entry for each point, in the order of series.points, so that the caller can
// use the same index for both; an entry without a bar stays empty.
std::vector<std::optional<BarSpan>> ValueErrorBarSpans(const ChartModel& model, const SeriesMarks& series,
                                                       const gfx::Rect& plot) {
    std::vector<std::optional<BarSpan>> spans(series.points.size());
    const ErrorBarSet& bars = model.series[series.series].decorations.errorBars[0];
    if (!bars.present) return spans;
    std::vector<double> values;
    for (const PointMark& mark : series.points) values.push_back(mark.value);
    const Spread spread = SpreadOf(values);
    for (size_t i = 0; i < series.points.size(); ++i) {
        const PointMark& mark = series.points[i];
        const std::optional<double> reach = Reach(bars, mark.value, spread);
        // A fixed amount or a spread gives a reach without looking at the value, so a point that
        // has no finite value must be ruled out separately.
        if (!reach || !std::isfinite(mark.value)) continue;
        // The bar stands on the point's level (a stack's end).
        const Ends ends = EndsOf(bars, mark.level, *reach);
        spans[i] = BarSpan{series.LevelY(ends.high, mark, plot), series.LevelY(ends.low, mark, plot)};
    }
    return spans;
}

void DrawErrorBars(ChartPainter& painter, const ChartModel& model, const PlotMarks& marks, int32_t textHeight) {
    const gfx::Rect& plot = marks.plot;
    for (const SeriesMarks& series : marks.series) {
        const ChartSeries& drawn = model.series[series.series];
        const auto& sets = drawn.decorations.errorBars;
        // Set 1 counts only with an X scale, since its ends could not be mapped without one.
        if (!sets[0].present && !(sets[1].present && series.xScale)) continue;
        // Taken over the X values of the whole series, whereas the spread for the value bars is
        // taken over the values of its marks.
        const Spread xSpread = series.xScale ? SpreadOf(drawn.Values(ValueKind::kX)) : Spread();
        const std::vector<std::optional<BarSpan>> spans = ValueErrorBarSpans(model, series, plot);
        for (size_t set = 0; set < sets.size(); ++set) {
            const ErrorBarSet& bars = sets[set];
            const bool alongX = set == 1;
            if (!bars.present || (alongX && !series.xScale)) continue;
            // The cap width counts eighths of the label height each side, within half a category.
            double cap = std::clamp(bars.capWidth, 0.0, 100.0) * textHeight / 8;
            // With a width of 4 and labels 16 high the cap is 4 * 16 / 8 = 8, which a slot of 10
            // cuts to 5. A slot of zero sets no limit.
            if (marks.slot > 0) cap = std::min(cap, marks.slot / 2);
            // The cast drops the fraction, so a cap shorter than one unit becomes 0 and the pen
            // draws none.
            BarPen pen(painter, static_cast<int32_t>(cap));
            // Marked before the set's first stroke so that the bars are traced to this set. The
            // point stays -1: a bar leads to its set, not to a single point.
            painter.Mark({ChartElementKind::kErrorBars, static_cast<int32_t>(series.series), -1, static_cast<int32_t>(set)});
            for (size_t i = 0; i < series.points.size(); ++i) {
                const PointMark& mark = series.points[i];
                if (!alongX) {
                    if (spans[i]) pen.Bar({mark.at.x, spans[i]->bottom}, {mark.at.x, spans[i]->top}, mark.at, true);
                    continue;
                }
                const std::optional<double> reach = Reach(bars, mark.x, xSpread);
                // As with the value bars, a reach alone does not prove that the point has a finite
                // X.
                if (!reach || !std::isfinite(mark.x)) continue;
                const Ends ends = EndsOf(bars, mark.x, *reach);
                const auto x = [&](double v) { return series.xScale->Map(v, plot.left, plot.right) + mark.back; };
                pen.Bar({x(ends.low), mark.at.y}, {x(ends.high), mark.at.y}, mark.at, false);
            }
        }
    }
}

}  // namespace plat::chart
