// A chart's text drawn in each orientation: the box it takes, where its ink lies and which way its
// characters are turned, a press on it finding it, and the room titles, labels and the legend take.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/chart/chart_drawing.h"
#include "platform/chart/chart_hit_test.h"
#include "platform/chart/chart_painter.h"
#include "platform/chart/chart_plot.h"
#include "platform/gfx/devices.h"

namespace plat::chart {
namespace {

constexpr gfx::Rect kBounds{0, 0, 720, 540};
constexpr int32_t kEm = 30;  // the chart's text height in these bounds
// The additional text: a triangle pointing up, then a space, so that only the first character's
// cell has ink. It stands at (360, 162).
constexpr char16_t kText[] = u"▲ ";
constexpr gfx::Point kAt{360, 162};

ChartModel WithText(int32_t orientation) {
    ChartModel model;
    model.legendVisible = false;
    model.parts.texts = {{kText, true, 500, 300, orientation}};
    return model;
}

// The black pixels within the box (and a little about it): their bounds and how many lie in
// each half of those bounds.
struct Ink {
    gfx::Rect bounds{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
    int left = 0, right = 0, top = 0, bottom = 0;
};

Ink InkIn(gfx::Device& device, const gfx::Rect& box) {
    Ink ink;
    const auto black = [&](int32_t x, int32_t y) { return device.Pixels()->ColourAt({x, y}) == gfx::kBlack; };
    for (int32_t y = box.top - 2; y < box.bottom + 2; ++y) {
        for (int32_t x = box.left - 2; x < box.right + 2; ++x) {
            if (!black(x, y)) continue;
            ink.bounds = {std::min(ink.bounds.left, x), std::min(ink.bounds.top, y), std::max(ink.bounds.right, x + 1),
                          std::max(ink.bounds.bottom, y + 1)};
        }
    }
    const int64_t middleX = ink.bounds.left + ink.bounds.Width() / 2, middleY = ink.bounds.top + ink.bounds.Height() / 2;
    for (int32_t y = ink.bounds.top; y < ink.bounds.bottom; ++y) {
        for (int32_t x = ink.bounds.left; x < ink.bounds.right; ++x) {
            if (!black(x, y)) continue;
            ++(x < middleX ? ink.left : ink.right);
            ++(y < middleY ? ink.top : ink.bottom);
        }
    }
    return ink;
}

enum class Start { kLeft, kTop, kBottom };
enum class Base { kBottom, kLeft, kRight };  // the side the triangle's broad base faces

TEST(ChartTextOrientationTest, EachOrientationTakesItsBoxAndTurnsItsCharacters) {
    const struct Case {
        int32_t orientation;
        bool column;  // the box one em wide and one em a character long, else one em high
        Start start;  // where the first character's cell lies in the box
        Base base;
    } cases[] = {
        {kTextHorizontal, false, Start::kLeft, Base::kBottom},
        {kTextStacked, true, Start::kTop, Base::kBottom},
        {kTextFalling, true, Start::kTop, Base::kLeft},     // turned clockwise, read downwards
        {kTextRising, true, Start::kBottom, Base::kRight},  // turned counter-clockwise, read upwards
        {kTextLyingUp, false, Start::kLeft, Base::kRight},  // each character turned counter-clockwise
        {2005, false, Start::kLeft, Base::kBottom},         // not known: horizontal
    };
    for (const Case& c : cases) {
        const ChartModel model = WithText(c.orientation);
        const gfx::Rect box = OrientedTextBox(kAt, kText, kEm, 0, c.orientation);
        EXPECT_EQ(box.left, kAt.x) << c.orientation;
        EXPECT_EQ(box.top, kAt.y) << c.orientation;
        EXPECT_EQ(box.Width(), c.column ? kEm : 2 * kEm) << c.orientation;
        EXPECT_EQ(box.Height(), c.column ? 2 * kEm : kEm) << c.orientation;

        const auto device = gfx::CreateBitmapDevice(kBounds, 24, gfx::kWhite);
        ASSERT_TRUE(device);
        ASSERT_TRUE(DrawChart(model, *device, kBounds)) << c.orientation;
        const Ink ink = InkIn(*device, box);
        ASSERT_FALSE(ink.bounds.IsEmpty()) << c.orientation;
        // The ink stays within the box, in the first character's cell.
        EXPECT_GE(ink.bounds.left, box.left - 1) << c.orientation;
        EXPECT_LE(ink.bounds.right, box.right + 1) << c.orientation;
        EXPECT_GE(ink.bounds.top, box.top - 1) << c.orientation;
        EXPECT_LE(ink.bounds.bottom, box.bottom + 1) << c.orientation;
        switch (c.start) {
            case Start::kLeft: EXPECT_LE(ink.bounds.right, box.left + kEm + 1) << c.orientation; break;
            case Start::kTop: EXPECT_LE(ink.bounds.bottom, box.top + kEm + 1) << c.orientation; break;
            case Start::kBottom: EXPECT_GE(ink.bounds.top, box.bottom - kEm - 1) << c.orientation; break;
        }
        switch (c.base) {
            case Base::kBottom: EXPECT_GT(ink.bottom, 2 * ink.top) << c.orientation; break;
            case Base::kLeft: EXPECT_GT(ink.left, 2 * ink.right) << c.orientation; break;
            case Base::kRight: EXPECT_GT(ink.right, 2 * ink.left) << c.orientation; break;
        }
        // A press on the text's second cell, where no ink is, finds it.
        const gfx::Point second = c.column ? gfx::Point{box.left + kEm / 2, box.top + kEm * 3 / 2}
                                           : gfx::Point{box.left + kEm * 3 / 2, box.top + kEm / 2};
        EXPECT_EQ(HitTestChart(model, kBounds, second), (ChartElement{ChartElementKind::kAdditionalText, 0})) << c.orientation;
    }
}

TEST(ChartTextOrientationTest, ATitleInAColumnTakesItsLengthOffThePlotAndAValueAxisTitleItsWidth) {
    ChartModel model = SampleChartModel();
    model.legendVisible = false;
    const auto plotTop = [&] {
        for (int32_t y = 0; y < kBounds.bottom; ++y) {
            if (HitTestChart(model, kBounds, {400, y}).kind == ChartElementKind::kPlotArea) return y;
        }
        return -1;
    };
    const int32_t untitled = plotTop();
    model.title = {u"売上高", true, kTextHorizontal};
    const int32_t titled = plotTop();
    model.title.orientation = kTextStacked;
    // Three characters of one and a half em each (the title's size) where one row stood.
    EXPECT_EQ(plotTop() - titled, 2 * (kEm * 3 / 2));
    EXPECT_GT(titled, untitled);

    // The value axis's title in a column: at the chart's left, the axis's numbers moved right.
    model.title.visible = false;
    model.valueAxis.title = {u"金額", true, kTextRising};
    const ChartElement atLeft = HitTestChart(model, kBounds, {kEm, untitled + kEm});
    EXPECT_EQ(atLeft.kind, ChartElementKind::kValueAxisTitle);
    EXPECT_EQ(plotTop(), untitled);  // no row above the plot
}

TEST(ChartTextOrientationTest, AColumnOfDataLabelsStandsOnItsBar) {
    ChartModel model = SampleChartModel();
    model.legendVisible = false;
    ChartSeries& second = model.series[1];
    second.name = u"長い系列の名前";
    second.decorations.labelKinds = 2;  // the series' name
    const auto device = gfx::CreateBitmapDevice(kBounds, 24, gfx::kWhite);
    ASSERT_TRUE(device);
    PlotMarks marks;
    {
        ChartPainter painter(*device);
        ASSERT_TRUE(DrawChartWith(painter, model, kBounds, &marks));
    }
    ASSERT_EQ(marks.series.size(), 2u);
    ASSERT_EQ(marks.series[1].series, 1u);
    // The top of the second series' first bar, its smallest.
    const gfx::Point bar = marks.series[1].points[0].at;
    const int32_t label = kEm * 4 / 5;  // the labels' height
    const gfx::Point near{bar.x, bar.y - label}, far{bar.x, bar.y - 4 * label};
    EXPECT_EQ(HitTestChart(model, kBounds, near).kind, ChartElementKind::kDataLabels);
    EXPECT_EQ(HitTestChart(model, kBounds, far).kind, ChartElementKind::kPlotArea);
    // Stacked, the label's seven characters reach far up from the bar.
    second.decorations.labelOrientation = kTextStacked;
    EXPECT_EQ(HitTestChart(model, kBounds, near).kind, ChartElementKind::kDataLabels);
    EXPECT_EQ(HitTestChart(model, kBounds, far).kind, ChartElementKind::kDataLabels);
}

TEST(ChartTextOrientationTest, CategoryLabelsInColumnsDeepenTheirStrip) {
    ChartModel model = SampleChartModel();
    model.legendVisible = false;
    model.categories = {u"一月", u"二月", u"三月"};
    // Two ems above the chart's bottom margin (18): the strip under the plot is a row of one and
    // a half ems, or two ems and a half for labels of two characters standing in a column.
    const gfx::Point above{kBounds.right / 2, kBounds.bottom - 18 - kEm * 2};
    EXPECT_NE(HitTestChart(model, kBounds, above).kind, ChartElementKind::kCategoryAxis);
    for (const int32_t orientation : {kTextStacked, kTextFalling, kTextRising}) {
        model.parts.categoryLabels.orientation = orientation;
        EXPECT_EQ(HitTestChart(model, kBounds, above).kind, ChartElementKind::kCategoryAxis) << orientation;
    }
    model.parts.categoryLabels.orientation = kTextLyingUp;
    EXPECT_NE(HitTestChart(model, kBounds, above).kind, ChartElementKind::kCategoryAxis);
}

TEST(ChartTextOrientationTest, LegendEntriesInColumnsStandSideBySideInABoxAsWideAsThey) {
    ChartModel model = SampleChartModel();
    model.series[0].name = u"東京都";
    model.series[1].name = u"大阪府";
    // The legend stands at the right of the area within the margins (18), from its top.
    constexpr int32_t kRight = kBounds.right - 18, kTop = 18, kLine = kEm * 3 / 2;
    const auto legendLeft = [&] {
        int32_t x = kRight - 1;
        while (x > 0 && HitTestChart(model, kBounds, {x - 1, kTop + 2}).kind == ChartElementKind::kLegend) --x;
        return x;
    };
    const struct Case {
        int32_t orientation;
        int32_t width;  // rows: a fifth of the area; columns: two of one and a half em, the last one em
    } cases[] = {
        {kTextHorizontal, (kRight - 18) / 5},
        {kTextLyingUp, (kRight - 18) / 5},
        {kTextStacked, kLine + kEm},
        {kTextFalling, kLine + kEm},
        {kTextRising, kLine + kEm},
    };
    for (const Case& c : cases) {
        model.parts.legendOrientation = c.orientation;
        const int32_t left = legendLeft();
        EXPECT_EQ(left, kRight - c.width) << c.orientation;
        if (!StandsInColumn(c.orientation)) continue;
        // The first entry's name stands under its swatch, three characters long.
        const auto device = gfx::CreateBitmapDevice(kBounds, 24, gfx::kWhite);
        ASSERT_TRUE(device);
        ASSERT_TRUE(DrawChart(model, *device, kBounds)) << c.orientation;
        const Ink ink = InkIn(*device, {left + 3, kTop + kLine, left + kEm - 2, kTop + kLine + 3 * kEm});
        ASSERT_FALSE(ink.bounds.IsEmpty()) << c.orientation;
        EXPECT_GT(ink.bounds.Height(), 2 * kEm) << c.orientation;
    }
}

}  // namespace
}  // namespace plat::chart
