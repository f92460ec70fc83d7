#include "platform/chart/chart_hit_test.h"

#include <gtest/gtest.h>

#include "platform/chart/chart_drawing.h"
#include "platform/chart/series_decorations.h"

namespace plat::chart {
namespace {

using Kind = ChartElementKind;

// The sample chart (two series of bars over three categories) with a title, drawn into
// 640 x 480: the title across the top, the legend at the right, the value axis's numbers at
// the left, the labels under the plot, the bars of category 2 at x 256-298 (series A) and
// 298-340 (series B).
ChartModel TitledSample() {
    ChartModel model = SampleChartModel();
    model.title = {u"タイトル", true};
    return model;
}

constexpr gfx::Rect kHitBounds{0, 0, 640, 480};

TEST(ChartHitTestTest, APointFindsThePartDrawnUnderIt) {
    const struct Case {
        gfx::Point at;
        ChartElement expected;
    } cases[] = {
        {{320, 30}, {Kind::kTitle}},
        {{600, 300}, {Kind::kLegend}},
        {{60, 200}, {Kind::kValueAxis}},
        {{300, 440}, {Kind::kCategoryAxis}},
        {{240, 100}, {Kind::kPlotArea}},          // between two categories' bars
        {{277, 400}, {Kind::kSeries, 0, 1}},      // A's bar of category 2
        {{319, 400}, {Kind::kSeries, 1, 1}},      // B's bar of category 2
        {{5, 5}, {}},                             // the chart's margin: the chart itself
        {{10, 470}, {}},
        {{700, 100}, {}},                         // outside the chart
        {{-1, 0}, {}},
    };
    const ChartModel model = TitledSample();
    for (const Case& c : cases) {
        const ChartElement hit = HitTestChart(model, kHitBounds, c.at);
        EXPECT_EQ(hit, c.expected) << c.at.x << "," << c.at.y << ": " << static_cast<int>(hit.kind);
    }
}

TEST(ChartHitTestTest, TheDrawnOrderAndTheKindDecideWhatIsHit) {
    // Series drawn in another order are still named by their place in the model.
    ChartModel reordered = TitledSample();
    MovePlotOrder(reordered, 1, 0);
    EXPECT_EQ(HitTestChart(reordered, kHitBounds, {277, 400}), (ChartElement{Kind::kSeries, 1, 1}));

    // A text placed on the chart lies over the bars.
    ChartModel noted = TitledSample();
    noted.parts.texts.push_back({u"メモ", true, 450, 830});
    EXPECT_EQ(HitTestChart(noted, kHitBounds, {300, 410}), (ChartElement{Kind::kAdditionalText, 0}));
    noted.parts.texts[0].visible = false;
    EXPECT_EQ(HitTestChart(noted, kHitBounds, {300, 410}).kind, Kind::kSeries);

    // The value axis's unit label stands at the right of a row above the plot.
    ChartModel unit = TitledSample();
    unit.parts.valueLabels.unit = {u"千円", true};
    EXPECT_EQ(HitTestChart(unit, kHitBounds, {460, 75}).kind, Kind::kValueUnitLabel);
    EXPECT_EQ(HitTestChart(unit, kHitBounds, {300, 75}), ChartElement{});  // the rest of the row
    EXPECT_EQ(HitTestChart(unit, kHitBounds, {240, 120}).kind, Kind::kPlotArea);

    // A pie's slices are the first series' points; a pie has no axes.
    ChartModel pie = TitledSample();
    pie.type = 7;
    const ChartElement slice = HitTestChart(pie, kHitBounds, {250, 260});
    EXPECT_EQ(slice.kind, Kind::kSeries);
    EXPECT_EQ(slice.index, 0);
    EXPECT_GE(slice.point, 0);
    EXPECT_NE(HitTestChart(pie, kHitBounds, {60, 200}).kind, Kind::kValueAxis);

    // A type that names no kind, or an empty rectangle, has nothing to hit.
    ChartModel unknown = TitledSample();
    unknown.type = 12;
    EXPECT_EQ(HitTestChart(unknown, kHitBounds, {277, 400}), ChartElement{});
    EXPECT_EQ(HitTestChart(TitledSample(), {10, 10, 10, 90}, {10, 20}), ChartElement{});
}

}  // namespace
}  // namespace plat::chart
