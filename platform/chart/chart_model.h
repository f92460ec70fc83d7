#pragma once
// The chart model: the chart's type number, its categories and series with their values, the
// titles, the legend and the axes, and the number formats kept as display-format strings. The
// model is plain data; chart_storage.h keeps it, chart_drawing.h draws it.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/chart/chart_figures.h"
#include "platform/chart/chart_look.h"
#include "platform/chart/element_look.h"
#include "platform/chart/chart_parts.h"
#include "platform/chart/series_decorations.h"
#include "platform/gfx/colour.h"

namespace plat::chart {

// The bounds every model keeps to (a put past them is refused, a stream past them is bad).
inline constexpr size_t kMaxSeries = 255;
inline constexpr size_t kMaxCategories = 4000;
inline constexpr size_t kMaxPoints = 32000;  // values of one kind in one series
inline constexpr size_t kMaxTextUnits = 1024;

// The kinds of value a series holds. Charts of one value per category use kY alone; scatter
// charts kX and kY, the 3-D scatter chart kZ as well, stock charts the four prices.
enum class ValueKind : int32_t { kX = 0, kY, kZ, kOpen, kHigh, kLow, kClose };
inline constexpr size_t kValueKinds = 7;

// Where a series' name and values came from: the reference texts of the cells of a data sheet or
// a pasted range ("" for a typed name or value). A value's source is at its point's position; a
// series whose values were all typed has no value sources.
struct SeriesSources {
    std::u16string name;
    std::array<std::vector<std::u16string>, kValueKinds> values;
    bool operator==(const SeriesSources&) const = default;
};

// The display format a series' or a point's data labels write its values in (empty: the
// chart's label format, or for a point its series') and whether the values take their cells'
// formats.
struct ValueFormat {
    std::u16string numberFormat;  // at most kMaxTextUnits
    bool cellFormatLinked = false;
    bool operator==(const ValueFormat&) const = default;
};

struct ChartSeries {
    std::u16string name;
    gfx::Colour colour = gfx::kBlack;
    bool visible = true;
    // By ValueKind; a value that is not finite is a missing one (drawn as nothing).
    std::array<std::vector<double>, kValueKinds> values;
    SeriesDecorations decorations;
    ElementLook look = DefaultSeriesLook();
    SeriesSources sources;
    ValueFormat format;
    std::vector<ValueFormat> pointFormats;  // by point, as far as one was given (at most kMaxPoints)

    std::vector<double>& Values(ValueKind kind) { return values[static_cast<size_t>(kind)]; }
    const std::vector<double>& Values(ValueKind kind) const { return values[static_cast<size_t>(kind)]; }
    bool operator==(const ChartSeries&) const = default;
};

struct ChartAxis {
    ChartText title;
    std::u16string numberFormat;  // a display-format string; empty: general
    bool operator==(const ChartAxis&) const = default;
};

struct ChartModel {
    int32_t type = 1;  // the chart type number (chart_kinds.h)
    ChartText title;
    ChartText subTitle;
    bool legendVisible = true;
    ChartAxis categoryAxis;
    ChartAxis valueAxis;
    std::u16string labelFormat;  // the data labels' display format
    std::vector<std::u16string> categories;
    std::vector<std::u16string> categorySources;  // as a series' value sources
    std::vector<ChartSeries> series;
    ChartLook look;
    ChartParts parts;  // chart_parts.h
    std::vector<ChartFigure> figures;  // chart_figures.h
    std::array<ElementLook, kLookElements> elementLooks = DefaultElementLooks();  // by ChartElement
    bool operator==(const ChartModel&) const = default;
};

// The display format of point `point`'s data label: the point's own, else its series', else the
// chart's label format.
const std::u16string& PointLabelFormat(const ChartModel& model, const ChartSeries& series, size_t point);

// The colour a new series at `index` takes (a cycle of sixteen).
gfx::Colour DefaultSeriesColour(size_t index);

// A model of `type` with three categories and two series of small values, as a new chart shows.
ChartModel SampleChartModel();

}  // namespace plat::chart
