#include "platform/chart/element_drawing.h"

#include <gtest/gtest.h>

#include "platform/chart/chart_drawing.h"
#include "platform/gfx/devices.h"

namespace plat::chart {
namespace {

constexpr gfx::Rect kLookBounds{0, 0, 400, 300};
constexpr gfx::Colour kLookGreen = gfx::MakeColour(0, 0xFF, 0);
constexpr gfx::Colour kLookPurple = gfx::MakeColour(0x80, 0, 0x80);

int CountOf(gfx::Device& device, gfx::Colour colour) {
    int count = 0;
    for (int32_t y = 0; y < kLookBounds.bottom; ++y) {
        for (int32_t x = 0; x < kLookBounds.right; ++x) count += device.Pixels()->ColourAt({x, y}) == colour ? 1 : 0;
    }
    return count;
}

int DrawnCount(const ChartModel& model, gfx::Colour colour) {
    const auto device = gfx::CreateBitmapDevice(kLookBounds, 24, gfx::kWhite);
    EXPECT_TRUE(device && DrawChart(model, *device, kLookBounds));
    return device ? CountOf(*device, colour) : 0;
}

TEST(ElementDrawingTest, TheLooksFillTheirElementsAndTheSeries) {
    const ChartModel plain = SampleChartModel();
    EXPECT_EQ(DrawnCount(plain, kLookGreen), 0);

    // The plot area in a solid pattern covers much of the chart.
    ChartModel plot = plain;
    ElementLook& area = plot.elementLooks[static_cast<size_t>(LookElement::kPlotArea)];
    area.interior.interiorType = kInteriorPattern;
    area.pattern.colour = static_cast<int32_t>(kLookGreen);
    EXPECT_GT(DrawnCount(plot, kLookGreen), 400 * 300 / 5);

    // A gradation from green edges has green at the top of the chart area.
    ChartModel graded = plain;
    ElementLook& chart = graded.elementLooks[static_cast<size_t>(LookElement::kChartArea)];
    chart.interior.interiorType = kInteriorGradation;
    chart.gradation.borderColor = static_cast<int32_t>(kLookGreen);
    chart.gradation.centerY = 100;
    EXPECT_GT(DrawnCount(graded, kLookGreen), 400);

    // A series in a pattern is drawn in the pattern's colour instead of its own.
    ChartModel series = plain;
    series.series[0].look.interior.interiorType = kInteriorPattern;
    series.series[0].look.pattern.colour = static_cast<int32_t>(kLookPurple);
    EXPECT_EQ(DrawnCount(plain, kLookPurple), 0);
    EXPECT_GT(DrawnCount(series, kLookPurple), 100);
    EXPECT_EQ(DrawnCount(series, plain.series[0].colour) < DrawnCount(plain, plain.series[0].colour), true);
}

TEST(ElementDrawingTest, TheTitlesTakeTheirLineAndFill) {
    ChartModel model = SampleChartModel();
    model.title = {u"タイトル", true};
    model.subTitle = {u"副", true};
    EXPECT_EQ(DrawnCount(model, kLookGreen), 0);
    // A filled title: green about its text; a bordered subtitle: a purple outline.
    ElementLook& title = model.elementLooks[static_cast<size_t>(LookElement::kTitle)];
    title.interior.interiorType = kInteriorPattern;
    title.pattern.colour = static_cast<int32_t>(kLookGreen);
    ElementLook& sub = model.elementLooks[static_cast<size_t>(LookElement::kSubTitle)];
    sub.border.colour = static_cast<int32_t>(kLookPurple);
    sub.border.weight = 0.2;
    EXPECT_GT(DrawnCount(model, kLookGreen), 400);
    const int outline = DrawnCount(model, kLookPurple);
    EXPECT_GT(outline, 40);
    // Hidden titles draw neither.
    model.title.visible = model.subTitle.visible = false;
    EXPECT_EQ(DrawnCount(model, kLookGreen), 0);
    EXPECT_EQ(DrawnCount(model, kLookPurple), 0);
}

TEST(ElementDrawingTest, ASeriesBorderOutlinesEveryKindWithAnOutline) {
    // Bars, stacked bars, 3-D bars, areas, 3-D areas, 3-D lines, pies, multiple pies, stock,
    // box and scatter charts outline the series' shapes in the border's colour; lines, steps
    // and the radar chart take it as the line.
    for (const int32_t type : {1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 13, 16, 17, 18}) {
        ChartModel model = SampleChartModel();
        model.type = type;
        for (ChartSeries& series : model.series) {
            series.Values(ValueKind::kX) = {1, 2, 3};
            series.Values(ValueKind::kOpen) = {2, 3, 3};
            series.Values(ValueKind::kHigh) = {5, 6, 7};
            series.Values(ValueKind::kLow) = {1, 1, 2};
            series.Values(ValueKind::kClose) = {3, 2, 4};
        }
        EXPECT_EQ(DrawnCount(model, kLookPurple), 0) << type;
        for (ChartSeries& series : model.series) {
            series.look.border.colour = static_cast<int32_t>(kLookPurple);
            series.look.border.weight = 0.5;
        }
        EXPECT_GT(DrawnCount(model, kLookPurple), 20) << type;
    }
}

}  // namespace
}  // namespace plat::chart
