// A series' decorations found under a press, the squares that mark a selected element, and the
// sub group's series drawn in the sub group's kind.
#include "platform/chart/chart_selection_mark.h"

#include <gtest/gtest.h>

#include <functional>

#include "platform/chart/chart_drawing.h"
#include "platform/chart/chart_hit_test.h"
#include "platform/chart/chart_plot.h"
#include "platform/chart/series_decorations.h"
#include "platform/gfx/devices.h"

namespace plat::chart {
namespace {

using Kind = ChartElementKind;

constexpr gfx::Rect kMarkBounds{0, 0, 640, 480};

// Where the plot put the points of the model drawn into kMarkBounds.
PlotMarks MarksOf(const ChartModel& model) {
    gfx::TraceDevice device(gfx::Size{640, 480});
    ChartPainter painter(device);
    PlotMarks marks;
    EXPECT_TRUE(DrawChartWith(painter, model, kMarkBounds, &marks));
    return marks;
}

const PointMark& MarkOf(const PlotMarks& marks, size_t series, size_t point) {
    for (const SeriesMarks& one : marks.series) {
        if (one.series == series) return one.points.at(point);
    }
    ADD_FAILURE() << "no marks of series " << series;
    return marks.series.at(0).points.at(0);
}

TEST(ChartSelectionMarkTest, APressFindsASeriesDecoration) {
    const struct Case {
        const char* name;
        int32_t type;
        std::function<void(SeriesDecorations&)> decorate;
        // The press, from the marks of series A's point 2 (and point 1).
        std::function<gfx::Point(const PlotMarks&)> press;
        ChartElement expected;
    } cases[] = {
        {"value labels over a bar", 1, [](SeriesDecorations& d) { d.labelKinds = *DataLabelBit(2042); },
         [](const PlotMarks& m) { const PointMark& p = MarkOf(m, 0, 1); return gfx::Point{p.at.x, p.at.y - 12}; },
         {Kind::kDataLabels, 0, 1}},  // the label of point 2
        {"error bars above a bar's end", 1,
         [](SeriesDecorations& d) { d.errorBars[0] = {true, 2056, 1.0, 1, 0.0}; },
         [](const PlotMarks& m) { const PointMark& p = MarkOf(m, 0, 1); return gfx::Point{p.at.x, p.at.y - 6}; },
         {Kind::kErrorBars, 0, -1, 0}},
        {"a moving average", 1, [](SeriesDecorations& d) { d.trendLines[1] = {true, 2}; },
         [](const PlotMarks& m) {
             const PointMark& a = MarkOf(m, 0, 0);
             const PointMark& b = MarkOf(m, 0, 1);
             return gfx::Point{b.at.x, (a.at.y + b.at.y) / 2};
         },
         {Kind::kTrendLine, 0, -1, 1}},
        {"drop lines of a line chart", 3, [](SeriesDecorations& d) { d.dropLineKinds = *LineKindBit(1); },
         [](const PlotMarks& m) { const PointMark& p = MarkOf(m, 0, 1); return gfx::Point{p.at.x, (p.at.y + m.plot.bottom) / 2}; },
         {Kind::kDropLines, 0, -1, 1}},
        {"a bar without decorations", 1, [](SeriesDecorations&) {},
         [](const PlotMarks& m) { const PointMark& p = MarkOf(m, 0, 1); return gfx::Point{p.at.x, p.at.y + 6}; },
         {Kind::kSeries, 0, 1}},
    };
    for (const Case& c : cases) {
        ChartModel model = SampleChartModel();
        model.type = c.type;
        c.decorate(model.series[0].decorations);
        const gfx::Point press = c.press(MarksOf(model));
        EXPECT_EQ(HitTestChart(model, kMarkBounds, press), c.expected) << c.name;
    }
    // A decorated series drawn second in the plot order is still named by its place.
    ChartModel reordered = SampleChartModel();
    reordered.series[0].decorations.errorBars[0] = {true, 2056, 1.0, 1, 0.0};
    MovePlotOrder(reordered, 1, 0);
    const PointMark mark = MarkOf(MarksOf(*DrawnModel(reordered)), 1, 1);
    EXPECT_EQ(HitTestChart(reordered, kMarkBounds, {mark.at.x, mark.at.y - 6}), (ChartElement{Kind::kErrorBars, 0, -1, 0}));
}

TEST(ChartSelectionMarkTest, TheMarkStandsAroundTheElementOrAtTheSeriesPoints) {
    ChartModel model = SampleChartModel();
    model.title = {u"タイトル", true};
    const PlotMarks marks = MarksOf(model);
    // A series: a square at each of its points; a point: one at it.
    const std::vector<gfx::Rect> series = SelectionHandles(model, {Kind::kSeries, 1}, kMarkBounds);
    ASSERT_EQ(series.size(), 3u);
    for (size_t i = 0; i < series.size(); ++i) {
        const gfx::Point at = MarkOf(marks, 1, i).at;
        EXPECT_TRUE(at.x >= series[i].left && at.x < series[i].right && at.y >= series[i].top && at.y < series[i].bottom) << i;
    }
    EXPECT_EQ(SelectionHandles(model, {Kind::kPoint, 1, 2}, kMarkBounds), std::vector<gfx::Rect>{series[2]});
    // The title: eight squares on the corners and sides of its box, across the chart's middle.
    const std::vector<gfx::Rect> title = SelectionHandles(model, {Kind::kTitle}, kMarkBounds);
    ASSERT_EQ(title.size(), 8u);
    EXPECT_LT(title[0].left, 320);
    EXPECT_GT(title[2].right, 320);
    EXPECT_EQ(title[0].top, title[2].top);
    EXPECT_LT(title[0].bottom, 80);
    // Nothing for no selection, an element not drawn, an unknown type or an empty place.
    EXPECT_TRUE(SelectionHandles(model, {}, kMarkBounds).empty());
    EXPECT_TRUE(SelectionHandles(model, {Kind::kSubTitle}, kMarkBounds).empty());
    EXPECT_TRUE(SelectionHandles(model, {Kind::kErrorBars, 0, -1, 0}, kMarkBounds).empty());
    EXPECT_TRUE(SelectionHandles(model, {Kind::kSeries, 7}, kMarkBounds).empty());
    EXPECT_TRUE(SelectionHandles(model, {Kind::kTitle}, gfx::Rect{}).empty());
    ChartModel unknown = model;
    unknown.type = 12;
    EXPECT_TRUE(SelectionHandles(unknown, {Kind::kTitle}, kMarkBounds).empty());

    // Drawn, the squares are black on the device.
    const auto device = gfx::CreateBitmapDevice(kMarkBounds, 24, gfx::kWhite);
    EXPECT_TRUE(DrawSelectionMark(model, {Kind::kTitle}, *device, kMarkBounds));
    const gfx::Rect& corner = title[4];
    EXPECT_EQ(device->Pixels()->ColourAt({corner.left + (corner.right - corner.left) / 2, corner.top + (corner.bottom - corner.top) / 2}),
              gfx::kBlack);
}

TEST(ChartSelectionMarkTest, TheSubGroupIsDrawnInItsOwnKind) {
    const struct Case {
        int32_t main, sub;
        bool combined;
    } kinds[] = {{1, 3, true}, {3, 1, true}, {2, 5, true}, {1, 1, false}, {7, 3, false}, {1, 16, false}, {1, 12, false}};
    for (const Case& c : kinds) {
        ChartModel model = SampleChartModel();
        model.type = c.main;
        model.parts.subGroupType = c.sub;
        model.series[1].decorations.chartGroup = 2;
        EXPECT_EQ(SubGroupKind(model, static_cast<ChartKind>(c.main)).has_value(), c.combined) << c.main << "/" << c.sub;
        model.series[1].visible = false;
        EXPECT_FALSE(SubGroupKind(model, static_cast<ChartKind>(c.main)).has_value());
    }

    // Bars with series B as a line in the sub group: A's bars take the whole group width, B's
    // points stand over the categories' middles, and both read on one scale (B's 6 is the top).
    ChartModel model = SampleChartModel();
    model.parts.subGroupType = 3;
    model.series[1].decorations.chartGroup = 2;
    const PlotMarks marks = MarksOf(model);
    ASSERT_EQ(marks.series.size(), 2u);
    for (size_t i = 0; i < 3; ++i) {
        const int32_t middle = static_cast<int32_t>(marks.plot.left + marks.slot * (static_cast<double>(i) + 0.5));
        EXPECT_NEAR(MarkOf(marks, 0, i).at.x, middle, 1) << i;
        EXPECT_NEAR(MarkOf(marks, 1, i).at.x, middle, 1) << i;
    }
    EXPECT_EQ(marks.series[0].scale.high, marks.series[1].scale.high);
    EXPECT_GE(marks.series[1].scale.high, 6);
    const auto device = gfx::CreateBitmapDevice(kMarkBounds, 24, gfx::kWhite);
    ASSERT_TRUE(DrawChart(model, *device, kMarkBounds));
    // Under B's line, halfway down to the axis at category 3, lies A's bar or the plot, never B's colour.
    const PointMark& top = MarkOf(marks, 1, 2);
    const gfx::Colour colour = model.series[1].colour;
    EXPECT_NE(device->Pixels()->ColourAt({top.at.x + 2, (top.at.y + marks.plot.bottom) / 2}), colour);
    // B's line is drawn in its colour through its points.
    EXPECT_EQ(device->Pixels()->ColourAt(MarkOf(marks, 1, 1).at), colour);
    // A press on B's line finds series B.
    EXPECT_EQ(HitTestChart(model, kMarkBounds, MarkOf(marks, 1, 1).at).kind, Kind::kSeries);
    EXPECT_EQ(HitTestChart(model, kMarkBounds, MarkOf(marks, 1, 1).at).index, 1);
}

}  // namespace
}  // namespace plat::chart
