// The figures drawn inside a chart: kept in the chart's bytes (a stream written before figures
// were kept still reads, figures past their bounds are refused), in bytes of their own for the
// clipboard, and drawn over the chart.
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "platform/chart/chart_drawing.h"
#include "platform/chart/chart_figure_bytes.h"
#include "platform/chart/chart_storage.h"
#include "platform/gfx/devices.h"
#include "platform/util/byte_order.h"

namespace plat::chart {
namespace {

constexpr gfx::Colour kGreen = gfx::MakeColour(0, 0xC0, 0);
constexpr gfx::Rect kFigureBounds{0, 0, 400, 300};

ChartFigure Arrow() {
    ChartFigure figure;
    figure.points = {{1000, 9000}, {9000, 9000}};
    figure.lineColour = kGreen;
    figure.weight = 1.0;
    figure.arrowSide = ArrowSide::kEnd;
    return figure;
}

ChartModel WithFigures() {
    ChartModel model = SampleChartModel();
    model.figures.push_back(Arrow());
    ChartFigure box;
    box.kind = FigureKind::kEllipse;
    box.points = {{100, 100}, {3000, 2000}};
    box.filled = true;
    box.fillColour = gfx::MakeColour(0x10, 0x20, 0x30);
    model.figures.push_back(box);
    return model;
}

TEST(ChartFiguresTest, FiguresAreKeptAndAChartWithoutThemWritesTheEarlierBytes) {
    const ChartModel model = WithFigures();
    ChartModel back;
    ASSERT_TRUE(DecodeChart(EncodeChart(model), back));
    EXPECT_EQ(back, model);

    ChartModel plain = model;
    plain.figures.clear();
    const std::vector<uint8_t> withFigures = EncodeChart(model);
    const std::vector<uint8_t> without = EncodeChart(plain);
    ASSERT_LT(without.size(), withFigures.size());
    EXPECT_TRUE(std::equal(without.begin(), without.end(), withFigures.begin()));
    ASSERT_TRUE(DecodeChart(without, back));
    EXPECT_TRUE(back.figures.empty());
}

TEST(ChartFiguresTest, BadFiguresAreRefusedAndLeaveTheModel) {
    const size_t start = EncodeChart(SampleChartModel()).size();  // where the figures' section starts
    const std::vector<uint8_t> good = EncodeChart(WithFigures());
    const auto with = [&](size_t at, uint32_t value) {
        std::vector<uint8_t> bytes = good;
        StoreLittle<uint32_t>(bytes.data() + at, value);
        return bytes;
    };
    const size_t count = start + 4;
    const size_t kind = count + 4;
    const size_t weight = kind + 12;
    const size_t points = kind + 29;
    const size_t firstX = points + 4;
    const std::vector<std::vector<uint8_t>> bad = {
        with(start, 0x12345678),                                  // another mark
        with(count, static_cast<uint32_t>(kMaxFigures + 1)),      // past the bound
        with(count, 3),                                           // past the bytes
        with(kind, 9),                                            // a kind that is none
        with(weight + 4, 0x7FF80000),                             // a weight that is NaN
        with(points, 1),                                          // one point
        with(points, static_cast<uint32_t>(kMaxFigurePoints + 1)),
        with(firstX, static_cast<uint32_t>(kFigureSpan + 1)),     // outside the figure space
        std::vector<uint8_t>(good.begin(), good.end() - 1),
    };
    for (size_t i = 0; i < bad.size(); ++i) {
        ChartModel model = SampleChartModel();
        EXPECT_FALSE(DecodeChart(bad[i], model)) << i;
        EXPECT_EQ(model, SampleChartModel()) << i;
    }
}

TEST(ChartFiguresTest, FiguresAloneComeBackAndBadBytesLeaveTheFiguresHeld) {
    const std::vector<ChartFigure> figures = WithFigures().figures;
    const std::vector<uint8_t> good = EncodeFigures(figures);
    std::vector<ChartFigure> back;
    ASSERT_TRUE(DecodeFigures(good, back));
    EXPECT_EQ(back, figures);
    ASSERT_TRUE(DecodeFigures(EncodeFigures({}), back));
    EXPECT_TRUE(back.empty());

    const auto with = [&](size_t at, uint32_t value) {
        std::vector<uint8_t> bytes = good;
        StoreLittle<uint32_t>(bytes.data() + at, value);
        return bytes;
    };
    std::vector<uint8_t> longer = good;
    longer.push_back(0);
    const std::vector<std::vector<uint8_t>> bad = {
        {},
        EncodeChart(SampleChartModel()),                           // a chart, not figures
        with(4, 3),                                                // a count past the bytes
        with(4, 0xFFFFFFFF),                                       // and past the bound
        with(8, 0),                                                // a kind that is none
        std::vector<uint8_t>(good.begin(), good.end() - 1),        // cut short
        longer,                                                    // bytes left over
    };
    const std::vector<ChartFigure> held = {Arrow()};
    for (size_t i = 0; i < bad.size(); ++i) {
        std::vector<ChartFigure> out = held;
        EXPECT_FALSE(DecodeFigures(bad[i], out)) << i;
        EXPECT_EQ(out, held) << i;
    }
}

TEST(ChartFiguresTest, AnArrowIsDrawnOverTheChartWithItsHead) {
    ChartModel model = SampleChartModel();
    model.legendVisible = false;
    model.figures.push_back(Arrow());
    const auto device = gfx::CreateBitmapDevice(kFigureBounds, 24, gfx::kWhite);
    ASSERT_TRUE(device);
    ASSERT_TRUE(DrawChart(model, *device, kFigureBounds));
    // The line runs at 90 % of the height from 10 % to 90 % of the width; the head is wider
    // than the line near its end.
    const int32_t y = kFigureBounds.bottom * 9 / 10;
    const auto green = [&](int32_t x, int32_t dy) { return device->Pixels()->ColourAt({x, y + dy}) == kGreen; };
    EXPECT_TRUE(green(kFigureBounds.right / 2, 0));
    EXPECT_FALSE(green(kFigureBounds.right / 2, 4));
    EXPECT_TRUE(green(kFigureBounds.right * 9 / 10 - 12, 4));
    EXPECT_FALSE(green(kFigureBounds.right / 20, 0));

    // Figures shrunk to a point draw without failing the chart.
    for (const FigureKind kind : {FigureKind::kLine, FigureKind::kRectangle, FigureKind::kEllipse}) {
        ChartFigure point = Arrow();
        point.kind = kind;
        point.points = {{5000, 5000}, {5000, 5000}};
        point.filled = true;
        model.figures = {point};
        EXPECT_TRUE(DrawChart(model, *device, kFigureBounds)) << static_cast<int>(kind);
    }
}

}  // namespace
}  // namespace plat::chart
