/*
 * Rounds the range of a plot's data out to even steps, places values on it in pixels and draws the
 * axes with their numbers. Values go into a ScaleBuilder through Add, and Build turns the lowest
 * and highest into a ValueScale. The drawing functions then walk that scale from step 0 to
 * `steps`, with Map giving the pixel and AxisNumber the text. Map divides by the scale's range, so
 * high must stay above low; Build sees to that.
 */
#include "platform/chart/chart_axes.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace plat::chart {
namespace {

constexpr gfx::Colour kAxisColour = gfx::MakeColour(0x40, 0x40, 0x40);
constexpr gfx::Colour kGridColour = gfx::MakeColour(0xD8, 0xD8, 0xD8);

double Shown(double value) { return std::clamp(value, -kLargestShownValue, kLargestShownValue); }

// 1, 2 or 5 times a power of ten, at least `rough`.
double EvenStep(double rough) {
    // Needs `rough` above 0, as its logarithm is taken. For 0.25 the power is 0.1; 0.1 and 0.2
    // fall short, so the step is 0.5.
    const double power = std::pow(10.0, std::floor(std::log10(rough)));
    for (const double factor : {1.0, 2.0, 5.0, 10.0}) {
        if (factor * power >= rough) return factor * power;
    }
    return 10 * power;
}

std::u16string Widen(const char* text) {
    std::u16string out;
    for (; *text != 0; ++text) out.push_back(static_cast<char16_t>(static_cast<unsigned char>(*text)));
    return out;
}

// Inserts a comma between every three digits of the integer part.
std::u16string Grouped(std::u16string digits) {
    // A minus sign is not counted as a digit, else -123 would become -,123.
    const size_t start = !digits.empty() && digits[0] == u'-' ? 1 : 0;
    size_t end = digits.find(u'.');
    if (end == std::u16string::npos) end = digits.size();
    // From the right, so that an insertion does not shift the places still to come: 1234567
    // becomes 1234,567, then 1,234,567.
    for (size_t at = end; at > start + 3; at -= 3) digits.insert(at - 3, 1, u',');
    return digits;
}

}  // namespace

int32_t ValueScale::Map(double value, int32_t from, int32_t to) const {
    // A NaN would pass through the clamp below and has no pixel, so it goes to the low end.
    if (std::isnan(value)) value = low;
    // With a range of 0 to 10 on pixels 200 to 100, the value 25 gives 2.5, held at 2, and so
    // pixel 0.
    const double t = std::clamp((Shown(value) - low) / (high - low), -1.0, 2.0);
    return static_cast<int32_t>(std::lround(from + t * (static_cast<double>(to) - from)));
}

// With includeZero the builder starts as if a 0 had already been added, so any_ is true from the
// outset.
ScaleBuilder::ScaleBuilder(bool includeZero) : low_(0), high_(0), any_(includeZero) {}

void ScaleBuilder::Add(double value) {
    // Infinities are dropped before Shown can hold them, or a single one would stretch the range
    // to 1e300.
    if (!std::isfinite(value)) return;
    value = Shown(value);
    if (!any_) {
        low_ = high_ = value;
        any_ = true;
        return;
    }
    low_ = std::min(low_, value);
    high_ = std::max(high_, value);
}

void ScaleBuilder::AddAll(std::span<const double> values) {
    for (const double value : values) Add(value);
}

ValueScale ScaleBuilder::Build() const {
    double low = any_ ? low_ : 0;
    double high = any_ ? high_ : 1;
    // A flat range would give a step of 0. Values all at 50 are spread to 45 to 55; values all at
    // 0 keep 0 as the low end and get 1 as the high.
    if (high - low <= std::abs(high) * 1e-12) {
        const double spread = high == 0 ? 1 : std::abs(high) / 10;
        low -= low == 0 ? 0 : spread;
        high += spread;
    }
    ValueScale scale;
    // Halved first, so that a range of the largest shown values does not overflow.
    scale.step = EvenStep((high / 2 - low / 2) / 4);
    // Rounding outwards keeps the gathered values inside. For 0 to 87 the rough step is 10.875 and
    // the even one 20, so the range becomes 0 to 100 in 5 steps.
    scale.low = std::floor(low / scale.step) * scale.step;
    scale.high = std::ceil(high / scale.step) * scale.step;
    if (!(scale.high > scale.low)) scale.high = scale.low + scale.step;
    // Rounded to the nearest whole number, since the division may come out just under it, and
    // bounded because the axes loop over the steps.
    scale.steps = static_cast<int32_t>(std::clamp(std::lround((scale.high - scale.low) / scale.step), 1L, 20L));
    return scale;
}

std::u16string AxisNumber(double value, std::u16string_view format) {
    const bool percent = format.find(u'%') != std::u16string_view::npos;
    const bool grouping = format.find(u",#") != std::u16string_view::npos || format.find(u"#,") != std::u16string_view::npos;
    const size_t point = format.find(u'.');
    // Stays -1, the general form, when the format has neither a point nor a 0.
    int decimals = -1;
    if (point != std::u16string_view::npos) {
        decimals = 0;
        while (point + 1 + decimals < format.size() &&
               (format[point + 1 + decimals] == u'0' || format[point + 1 + decimals] == u'#') && decimals < 10) {
            ++decimals;
        }
    } else if (format.find(u'0') != std::u16string_view::npos) {
        decimals = 0;
    }
    if (percent) value *= 100;
    char buffer[64];
    if (decimals < 0) {
        std::snprintf(buffer, sizeof buffer, "%.10g", value);
    } else {
        std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
    }
    std::u16string text = Widen(buffer);
    // A value such as -0.3 rounds to -0 without decimals. The test comes before the percent sign
    // is added, which would keep it from matching.
    if (text == u"-0") text = u"0";
    if (grouping && std::isfinite(value)) text = Grouped(std::move(text));
    if (percent) text.push_back(u'%');
    return text;
}

size_t PointCount(const ChartModel& model) {
    // The larger count wins, so points past the last category still get a place; hidden series are
    // left out.
    size_t count = model.categories.size();
    for (const ChartSeries& series : model.series) {
        if (series.visible) count = std::max(count, series.Values(ValueKind::kY).size());
    }
    return count;
}

std::u16string CategoryLabel(const ChartModel& model, size_t index) {
    if (index < model.categories.size()) return model.categories[index];
    return Widen(std::to_string(index + 1).c_str());
}

void DrawValueAxis(ChartPainter& painter, const PlotFrame& frame, const ValueScale& scale, std::u16string_view format) {
    const gfx::Rect& plot = frame.plot;
    for (int32_t i = 0; i <= scale.steps; ++i) {
        // Multiplied out each time, so that rounding errors do not add up along the axis.
        const double value = scale.low + i * scale.step;
        const int32_t y = scale.Map(value, plot.bottom, plot.top);
        const gfx::Point grid[] = {{plot.left, y}, {plot.right, y}};
        painter.Polyline(grid, i == 0 ? kAxisColour : kGridColour, 0);
        if (!frame.valueLabels) continue;
        painter.OrientedText({plot.left - frame.textHeight / 3, y}, AxisNumber(value, format), frame.textHeight,
                             gfx::text_align::kRight | gfx::text_align::kMiddle, kAxisColour, frame.valueOrientation);
    }
    const gfx::Point axis[] = {{plot.left, plot.top}, {plot.left, plot.bottom}};
    painter.Polyline(axis, kAxisColour, 0);
}

bool UsesSecondAxis(const ChartModel& model) {
    return std::any_of(model.series.begin(), model.series.end(),
                       [](const ChartSeries& series) { return InAxisGroup(series, 2); });
}

bool InAxisGroup(const ChartSeries& series, int32_t group) {
    // A group number other than 2 counts as the main axis, so a shown series is in exactly one of
    // groups 1 and 2.
    return series.visible && (series.decorations.axisGroup == 2) == (group == 2);
}

const ValueScale& GroupScales::Of(const ChartSeries& series) const {
    // Without a second scale a series of group 2 falls back to the main one. The reference points
    // into this object, which must outlive its use.
    return second && series.decorations.axisGroup == 2 ? *second : main;
}

GroupScales MakeGroupScales(const ChartModel& model, const std::function<ValueScale(int32_t group)>& scaleOf) {
    // Group 1 is asked for even when the shown series all lie on the second axis, as DrawValueAxes
    // draws the main axis regardless.
    GroupScales scales{scaleOf(1), std::nullopt};
    if (UsesSecondAxis(model)) scales.second = scaleOf(2);
    return scales;
}

void DrawValueAxes(ChartPainter& painter, const PlotFrame& frame, const GroupScales& scales, std::u16string_view format) {
    DrawValueAxis(painter, frame, scales.main, format);
    if (!scales.second) return;
    const gfx::Rect& plot = frame.plot;
    const ValueScale& scale = *scales.second;
    for (int32_t i = 0; i <= scale.steps; ++i) {
        const double value = scale.low + i * scale.step;
        const int32_t y = scale.Map(value, plot.bottom, plot.top);
        const gfx::Point tick[] = {{plot.right, y}, {plot.right + frame.textHeight / 4, y}};
        painter.Polyline(tick, kAxisColour, 0);
        painter.OrientedText({plot.right + frame.textHeight / 3, y}, AxisNumber(value, format), frame.textHeight,
                             gfx::text_align::kMiddle, kAxisColour, frame.valueOrientation);
    }
    const gfx::Point axis[] = {{plot.right, plot.top}, {plot.right, plot.bottom}};
    painter.Polyline(axis, kAxisColour, 0);
}

void DrawCategoryAxis(ChartPainter& painter, const PlotFrame& frame, const ChartModel& model, size_t count) {
    const gfx::Rect& plot = frame.plot;
    const gfx::Point axis[] = {{plot.left, plot.bottom}, {plot.right, plot.bottom}};
    painter.Polyline(axis, kAxisColour, 0);
    if (count == 0 || !frame.categoryLabels) return;
    // A label takes about four text heights of width.
    const double slot = static_cast<double>(plot.Width()) / static_cast<double>(count);
    // With 40 points on 400 pixels a slot is 10 wide; text 12 high needs 48, so every fifth label
    // is drawn. The lower bound on the slot keeps a plot without width from dividing by 0.
    const size_t every = std::max<size_t>(1, static_cast<size_t>(std::ceil(4.0 * frame.textHeight / std::max(slot, 1e-9))));
    for (size_t i = 0; i < count; i += every) {
        const auto x = static_cast<int32_t>(plot.left + slot * (static_cast<double>(i) + 0.5));
        painter.OrientedText({x, plot.bottom + frame.textHeight / 4}, CategoryLabel(model, i), frame.textHeight,
                             gfx::text_align::kCentre | gfx::text_align::kTop, kAxisColour, frame.categoryOrientation);
    }
}

void DrawNumberAxis(ChartPainter& painter, const PlotFrame& frame, const ValueScale& scale, std::u16string_view format) {
    const gfx::Rect& plot = frame.plot;
    const gfx::Point axis[] = {{plot.left, plot.bottom}, {plot.right, plot.bottom}};
    painter.Polyline(axis, kAxisColour, 0);
    // Hiding the labels leaves just the axis line.
    for (int32_t i = 0; frame.categoryLabels && i <= scale.steps; ++i) {
        const double value = scale.low + i * scale.step;
        const int32_t x = scale.Map(value, plot.left, plot.right);
        painter.OrientedText({x, plot.bottom + frame.textHeight / 4}, AxisNumber(value, format), frame.textHeight,
                             gfx::text_align::kCentre | gfx::text_align::kTop, kAxisColour, frame.categoryOrientation);
    }
}

}  // namespace plat::chart
