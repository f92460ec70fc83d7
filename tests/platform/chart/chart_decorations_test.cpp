#include "platform/chart/chart_decorations.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <memory>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "platform/chart/chart_drawing.h"
#include "platform/gfx/devices.h"
#include "tests/support/pdf_text_boxes.h"
#include "tests/support/temp_folder.h"

namespace plat::chart {
namespace {

constexpr gfx::Colour kDecoRed = gfx::MakeColour(0xFF, 0, 0);
constexpr gfx::Colour kDecoBlue = gfx::MakeColour(0, 0, 0xFF);
constexpr gfx::Rect kDecoBounds{0, 0, 400, 300};

ChartSeries DecoSeries(std::u16string name, gfx::Colour colour, std::vector<double> values) {
    ChartSeries series;
    series.name = std::move(name);
    series.colour = colour;
    series.Values(ValueKind::kY) = std::move(values);
    return series;
}

ChartModel DecoModel(int32_t type, std::vector<ChartSeries> series) {
    ChartModel model;
    model.type = type;
    model.legendVisible = false;
    model.series = std::move(series);
    return model;
}

// The chart drawn on a white bitmap, with its pixels to look at.
class Drawn {
public:
    explicit Drawn(const ChartModel& model) : device_(gfx::CreateBitmapDevice(kDecoBounds, 24, gfx::kWhite)) {
        EXPECT_TRUE(device_ && DrawChart(model, *device_, kDecoBounds));
    }
    gfx::Colour At(int32_t x, int32_t y) const { return device_->Pixels()->ColourAt({x, y}); }
    // The pixels for which `keep` holds, within `box` (the whole chart when none is given).
    std::vector<gfx::Point> Where(const std::function<bool(gfx::Colour)>& keep, gfx::Rect box = kDecoBounds) const {
        std::vector<gfx::Point> found;
        for (int32_t y = box.top; y < box.bottom; ++y) {
            for (int32_t x = box.left; x < box.right; ++x) {
                if (keep(At(x, y))) found.push_back({x, y});
            }
        }
        return found;
    }
    std::vector<gfx::Point> Of(gfx::Colour colour, gfx::Rect box = kDecoBounds) const {
        return Where([&](gfx::Colour c) { return c == colour; }, box);
    }
    // The box around the pixels of a colour (empty when there are none).
    gfx::Rect BoxOf(gfx::Colour colour, gfx::Rect within = kDecoBounds) const {
        const auto points = Of(colour, within);
        if (points.empty()) return {};
        gfx::Rect box{points[0].x, points[0].y, points[0].x + 1, points[0].y + 1};
        for (const gfx::Point p : points) {
            box.left = std::min(box.left, p.x);
            box.right = std::max(box.right, p.x + 1);
            box.top = std::min(box.top, p.y);
            box.bottom = std::max(box.bottom, p.y + 1);
        }
        return box;
    }

private:
    std::unique_ptr<gfx::Device> device_;
};

bool IsDark(gfx::Colour c) { return gfx::RedOf(c) < 0x80 && gfx::GreenOf(c) < 0x80 && gfx::BlueOf(c) < 0x80; }

TEST(ChartDecorationsTest, ValueLabelInksTheBandOverItsBar) {
    // The tallest bar reaches the top of its scale: its label still finds room over it.
    ChartModel model = DecoModel(1, {DecoSeries(u"R", kDecoRed, {10, 4})});
    const auto inkOverBar = [](const ChartModel& drawnModel) {
        const Drawn drawn(drawnModel);
        const gfx::Rect bar = drawn.BoxOf(kDecoRed, {0, 0, 200, 300});
        EXPECT_GT(bar.top, 0);
        return drawn.Where(IsDark, {bar.left, std::max(0, bar.top - 20), bar.right, bar.top}).size();
    };
    EXPECT_EQ(inkOverBar(model), 0u);
    model.series[0].decorations.labelKinds = *DataLabelBit(2042);
    EXPECT_GT(inkOverBar(model), 10u);
}

TEST(ChartDecorationsTest, ALabelStandsPastItsErrorBar) {
    // The topmost ink over the red bar: the error bar's cap alone, then the label above it.
    ChartModel model = DecoModel(1, {DecoSeries(u"R", kDecoRed, {10, 4}), DecoSeries(u"B", kDecoBlue, {30, 30})});
    model.series[0].decorations.errorBars[0] = ErrorBarSet{true, 2056, 5, 1045, 4.0};
    const auto topInk = [](const ChartModel& drawnModel) {
        const Drawn drawn(drawnModel);
        const gfx::Rect bar = drawn.BoxOf(kDecoRed, {0, 0, 200, 300});
        const auto ink = drawn.Where(IsDark, {bar.left, 0, bar.right, bar.top});
        int32_t top = bar.top;
        for (const gfx::Point p : ink) top = std::min(top, p.y);
        return bar.top - top;
    };
    const int32_t capOnly = topInk(model);
    model.series[0].decorations.labelKinds = *DataLabelBit(2042);
    EXPECT_GT(capOnly, 0);
    EXPECT_GT(topInk(model), capOnly + 8);
}

TEST(ChartDecorationsTest, LabelKindsWriteTheirTexts) {
    struct Case {
        int32_t type;
        int32_t kind;
        std::vector<std::string> words;
    } const cases[] = {
        {1, 2042, {"123", "7"}},            // the values
        {3, 2043, {"Rouge"}},               // the series' name
        {1, 2044, {"Alpha", "Beta"}},       // the categories (also on the axis: twice)
        {7, 2056, {"95%", "5%"}},           // a pie's shares of the series
        {2, 2045, {"246", "14"}},           // the totals of the categories
        {2, 2056, {"50%"}},                 // a stack's shares of the category
    };
    if (!test_support::PdfToTextAvailable()) GTEST_SKIP() << "pdftotext is not installed";
    test_support::TempFolder folder("chart-labels");
    for (const Case& c : cases) {
        ChartModel model = DecoModel(c.type, {DecoSeries(u"Rouge", kDecoRed, {123, 7}), DecoSeries(u"Bleu", kDecoBlue, {123, 7})});
        model.categories = {u"Alpha", u"Beta"};
        model.series[0].decorations.labelKinds = *DataLabelBit(c.kind);
        const std::filesystem::path path = folder.Path() / "labels.pdf";
        {
            std::ofstream out(path, std::ios::binary | std::ios::trunc);
            const auto pdf = gfx::PdfDocument::Create(
                [&](std::span<const uint8_t> bytes) {
                    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
                    return true;
                },
                72);
            gfx::Device* device = pdf->StartPage({400, 300});
            ASSERT_NE(device, nullptr);
            ASSERT_TRUE(DrawChart(model, *device, kDecoBounds));
            ASSERT_TRUE(pdf->EndPage());
            ASSERT_TRUE(pdf->Finish());
        }
        std::multiset<std::string> words;
        for (const test_support::PdfWord& word : test_support::ReadPdfWords(path)) words.insert(word.text);
        for (const std::string& word : c.words) {
            const size_t expected = c.kind == 2044 ? 2 : 1;
            EXPECT_GE(words.count(word), expected) << c.type << " " << c.kind << " " << word;
        }
    }
}

// A red bar of 10 with error bars of a type, amount and style beside a blue one of 30 that holds
// the scale: the black ink above the red bar and inside it.
struct BarInk {
    int32_t above = 0, inside = 0;
};
BarInk ErrorBarInk(int32_t type, double amount, int32_t style, std::vector<double> values = {10}) {
    ChartModel model = DecoModel(1, {DecoSeries(u"R", kDecoRed, std::move(values)), DecoSeries(u"B", kDecoBlue, {30, 30})});
    const gfx::Rect bar = Drawn(model).BoxOf(kDecoRed, {0, 0, 200, 300});
    model.series[0].decorations.errorBars[0] = ErrorBarSet{true, type, amount, style, 4.0};
    const Drawn drawn(model);
    BarInk ink;
    for (const gfx::Point p : drawn.Of(gfx::kBlack, {bar.left - 10, 0, bar.right, 300})) {
        (p.y < bar.top ? ink.above : ink.inside) += 1;
    }
    return ink;
}

TEST(ChartDecorationsTest, ErrorBarsReachByStyleAndType) {
    // By style: both ways, above only, below only; a cap adds width at each far end.
    const BarInk both = ErrorBarInk(2056, 5, 1045), above = ErrorBarInk(2056, 5, 1040), below = ErrorBarInk(2056, 5, 1041);
    EXPECT_GT(both.above, 0);
    EXPECT_GT(both.inside, 0);
    EXPECT_NEAR(above.above, both.above, 2);
    EXPECT_EQ(above.inside, 0);
    EXPECT_EQ(below.above, 0);
    EXPECT_NEAR(below.inside, both.inside, 2);
    // By type: 50 percent of 10 reaches as far as a fixed 5, a fixed 2 less far; a type the
    // chart does not know draws nothing.
    EXPECT_NEAR(ErrorBarInk(2041, 50, 1040).above, above.above, 2);
    EXPECT_LT(ErrorBarInk(2056, 2, 1040).above, above.above - 5);
    EXPECT_EQ(ErrorBarInk(7, 5, 1045).above + ErrorBarInk(7, 5, 1045).inside, 0);
    // The standard deviation of 10 and 20 (7.07) reaches further than its standard error (5).
    EXPECT_GT(ErrorBarInk(1, 0, 1040, {10, 20}).above, ErrorBarInk(2, 0, 1040, {10, 20}).above);
}

TEST(ChartDecorationsTest, TheScaleTakesInTheErrorBarsOfAStack) {
    // A stack of 10 and 10 whose upper part has bars of 10 each way: the scale reaches 30, so
    // the upper cap is drawn above the stack, within the chart.
    for (const int32_t type : {1, 2}) {
        ChartModel model = DecoModel(type, {DecoSeries(u"R", kDecoRed, {10}), DecoSeries(u"B", kDecoBlue, {10})});
        model.series[1].decorations.errorBars[0] = ErrorBarSet{true, 2056, 10, 1045, 4.0};
        const Drawn drawn(model);
        const gfx::Rect blue = drawn.BoxOf(kDecoBlue);
        ASSERT_FALSE(blue.IsEmpty()) << type;
        bool cap = false;
        for (int32_t y = 0; y < blue.top && !cap; ++y) cap = drawn.Of(gfx::kBlack, {blue.left, y, blue.right, y + 1}).size() >= 5;
        EXPECT_TRUE(cap) << type;
    }
}

TEST(ChartDecorationsTest, SecondAxisGroupTakesItsOwnScaleOnTheRight) {
    ChartModel model = DecoModel(1, {DecoSeries(u"R", kDecoRed, {10, 5}), DecoSeries(u"B", kDecoBlue, {1000, 500})});
    const gfx::Rect rightStrip{340, 0, 400, 300};
    const size_t redAlone = Drawn(model).Of(kDecoRed).size();
    const size_t rightInk = Drawn(model).Where(IsDark, rightStrip).size();
    model.series[1].decorations.axisGroup = 2;
    const Drawn twoAxes(model);
    // On their own scales both series reach the top: their bars are as tall.
    const gfx::Rect red = twoAxes.BoxOf(kDecoRed), blue = twoAxes.BoxOf(kDecoBlue);
    EXPECT_GT(twoAxes.Of(kDecoRed).size(), 20 * std::max<size_t>(redAlone, 1));
    EXPECT_NEAR(red.top, blue.top, 2);
    EXPECT_NEAR(red.bottom, blue.bottom, 2);
    // The second axis's numbers stand at the right.
    EXPECT_GT(twoAxes.Where(IsDark, rightStrip).size(), rightInk + 20);
}

TEST(ChartDecorationsTest, DropLinesAndThrownSpotsByLineKind) {
    const auto draw = [](int32_t type, uint8_t drops, uint8_t spots) {
        ChartModel model = DecoModel(type, {DecoSeries(u"R", kDecoRed, {5, 10, 5})});
        model.series[0].Values(ValueKind::kX) = {1, 2, 3};
        model.series[0].decorations.dropLineKinds = drops;
        model.series[0].decorations.thrownSpotKinds = spots;
        return Drawn(model).Of(kDropLineColour);
    };
    const auto distinct = [](const std::vector<gfx::Point>& points, bool xs) {
        std::set<int32_t> values;
        for (const gfx::Point p : points) values.insert(xs ? p.x : p.y);
        return values.size();
    };
    for (const int32_t type : {3, 9, 15}) {
        // Kind 1 falls to the floor: three upright lines; kind 2 runs to the value axis: three level ones.
        const auto down = draw(type, *LineKindBit(1), 0), across = draw(type, *LineKindBit(2), 0);
        EXPECT_GT(down.size(), 30u) << type;
        EXPECT_LE(distinct(down, true), 3u) << type;
        EXPECT_GT(across.size(), 30u) << type;
        EXPECT_LE(distinct(across, false), 3u) << type;
        // Thrown spots of kind 1 mark where those drop lines end: in one narrow band at the floor.
        const auto marked = draw(type, 0, *LineKindBit(1));
        EXPECT_FALSE(marked.empty()) << type;
        EXPECT_LE(distinct(marked, false), 20u) << type;
    }
    // Bars take none.
    EXPECT_TRUE(draw(1, kLineKindMask, kLineKindMask).empty());
}

TEST(ChartDecorationsTest, HighLowLinesAndUpDownBarsOfALineChart) {
    ChartModel model = DecoModel(3, {DecoSeries(u"R", kDecoRed, {10, 2}), DecoSeries(u"B", kDecoBlue, {2, 10})});
    model.series[1].decorations.dropLineKinds = *LineKindBit(3);
    const auto lines = Drawn(model).Of(kDropLineColour);
    EXPECT_GT(lines.size(), 30u);
    model.series[1].decorations.dropLineKinds = 0;
    model.series[0].decorations.thrownSpotKinds = *LineKindBit(3);
    // The first category falls (10 to 2): a filled bar; the second rises: a hollow one.
    const Drawn bars(model);
    EXPECT_GT(bars.Of(kFallBarColour, {0, 0, 200, 300}).size(), 20u);
    EXPECT_EQ(bars.Of(kFallBarColour, {200, 0, 400, 300}).size(), 0u);
    EXPECT_GT(bars.Of(kDropLineColour, {200, 0, 400, 300}).size(), 20u);
}

TEST(ChartDecorationsTest, TrendLinesFollowTheSeries) {
    const auto trend = [](std::vector<double> values, int32_t period) {
        ChartModel model = DecoModel(3, {DecoSeries(u"R", kDecoRed, std::move(values))});
        model.series[0].decorations.trendLines[0] = TrendLine{true, period};
        return Drawn(model).BoxOf(TrendLineColour(kDecoRed));
    };
    // A moving average of two over 0, 10, 0, 10 ... is level; it starts at the second point.
    const gfx::Rect level = trend({0, 10, 0, 10, 0, 10}, 2), all = trend({0, 10, 0, 10, 0, 10}, 1);
    EXPECT_LE(level.Height(), 2);
    EXPECT_GT(level.Width(), 150);
    // Period 1 fits a straight line: over rising values it climbs from the first point to the last.
    const ChartModel rising = [] {
        ChartModel model = DecoModel(3, {DecoSeries(u"R", kDecoRed, {1, 2, 3, 4, 5, 6})});
        model.series[0].decorations.trendLines[1] = TrendLine{true, 1};
        return model;
    }();
    const auto fitted = Drawn(rising).Of(TrendLineColour(kDecoRed));
    ASSERT_FALSE(fitted.empty());
    const auto [left, right] = std::minmax_element(fitted.begin(), fitted.end(),
                                                   [](gfx::Point a, gfx::Point b) { return a.x < b.x; });
    EXPECT_GT(left->y, right->y + 100);
    EXPECT_GT(all.Width(), level.Width());
    // A period longer than the series draws nothing.
    EXPECT_TRUE(trend({1, 2, 3}, 4).IsEmpty());
}

TEST(ChartDecorationsTest, EveryKindDrawsEveryDecorationOfOddValues) {
    ChartModel model = DecoModel(1, {DecoSeries(u"R", kDecoRed, {std::numeric_limits<double>::infinity(), -1e308, 1e308,
                                                                  std::nan(""), 0, 3}),
                                     DecoSeries(u"B", kDecoBlue, {1, 2})});
    for (ChartSeries& series : model.series) {
        series.Values(ValueKind::kX) = {1e308, -1e308, 3, 4};
        series.Values(ValueKind::kZ) = {-1e308, 5};
        series.Values(ValueKind::kClose) = {1e308, 2};
        series.decorations.labelKinds = 0x3F;
        series.decorations.dropLineKinds = kLineKindMask;
        series.decorations.thrownSpotKinds = kLineKindMask;
        series.decorations.errorBars = {ErrorBarSet{true, 2041, 1e308, 1045, 1e308}, ErrorBarSet{true, 1, 0, 1040, -3}};
        series.decorations.trendLines = {TrendLine{true, 1}, TrendLine{true, kMaxTrendPeriod}};
    }
    model.series[1].decorations.axisGroup = 2;
    for (int32_t type = 1; type <= 19; ++type) {
        if (!KindOfType(type)) continue;
        model.type = type;
        Drawn drawn(model);
        const auto device = gfx::CreateBitmapDevice(kDecoBounds, 24, gfx::kWhite);
        EXPECT_TRUE(DrawChart(model, *device, {5, 5, 30, 20})) << type;
    }
}

}  // namespace
}  // namespace plat::chart
