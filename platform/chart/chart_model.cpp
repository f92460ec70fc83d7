/*
 * Supplies the chart model's defaults: the colours new series take, the choice of a label's number
 * format, and a small sample chart.
 */
#include "platform/chart/chart_model.h"

namespace plat::chart {
namespace {

constexpr std::array<gfx::Colour, 16> kSeriesColours{
    gfx::MakeColour(0x1F, 0x5F, 0xBF), gfx::MakeColour(0xD9, 0x3A, 0x2B), gfx::MakeColour(0x2E, 0x9E, 0x44),
    gfx::MakeColour(0xF2, 0xA2, 0x0C), gfx::MakeColour(0x7B, 0x3F, 0xA0), gfx::MakeColour(0x1A, 0xA6, 0xB7),
    gfx::MakeColour(0x8C, 0x56, 0x2E), gfx::MakeColour(0xE3, 0x6B, 0xAE), gfx::MakeColour(0x66, 0x66, 0x66),
    gfx::MakeColour(0xA6, 0xC8, 0x3A), gfx::MakeColour(0x0B, 0x3D, 0x6E), gfx::MakeColour(0xF5, 0xD0, 0x2A),
    gfx::MakeColour(0x99, 0x1F, 0x1F), gfx::MakeColour(0x4D, 0xB8, 0x8C), gfx::MakeColour(0xB0, 0x8C, 0xD9),
    gfx::MakeColour(0x33, 0x33, 0x99),
};

}  // namespace

// The remainder keeps every index in range: 15 takes the last colour and 16 the first again.
gfx::Colour DefaultSeriesColour(size_t index) { return kSeriesColours[index % kSeriesColours.size()]; }

// Returns a reference into the model or the series, so it holds only while those strings stay in
// place. The list of point formats may be shorter than the points, hence the size test; an empty
// format passes the choice on to the next level.
const std::u16string& PointLabelFormat(const ChartModel& model, const ChartSeries& series, size_t point) {
    if (point < series.pointFormats.size() && !series.pointFormats[point].numberFormat.empty()) {
        return series.pointFormats[point].numberFormat;
    }
    return series.format.numberFormat.empty() ? model.labelFormat : series.format.numberFormat;
}

ChartModel SampleChartModel() {
    ChartModel model;
    model.categories = {u"1", u"2", u"3"};
    // A row is a series and a column a category: A gets 3, 5, 4 and B gets 2, 4, 6.
    const double values[2][3] = {{3, 5, 4}, {2, 4, 6}};
    for (size_t i = 0; i < 2; ++i) {
        ChartSeries series;
        series.name = i == 0 ? u"A" : u"B";
        series.colour = DefaultSeriesColour(i);
        series.Values(ValueKind::kY).assign(std::begin(values[i]), std::end(values[i]));
        model.series.push_back(std::move(series));
    }
    return model;
}

}  // namespace plat::chart
