// A series' decorations and plot order: kept in the chart's bytes, read from streams of the
// first version with their defaults, refused when out of range; the plot order moved.
#include "platform/chart/series_decorations.h"

#include <gtest/gtest.h>

#include <bit>
#include <limits>
#include <vector>

#include "platform/chart/chart_storage.h"
#include "platform/util/byte_order.h"

namespace plat::chart {
namespace {

ChartModel DecoratedModel() {
    ChartModel model = SampleChartModel();
    SeriesDecorations& first = model.series[0].decorations;
    first.labelKinds = *DataLabelBit(2044) | *DataLabelBit(2057);
    first.errorBars[1] = {true, 2056, 2.5, 3, 0.75};
    first.dropLineKinds = *LineKindBit(4) | *LineKindBit(6);
    first.thrownSpotKinds = *LineKindBit(1);
    first.trendLines[1] = {true, 7};
    first.axisGroup = 2;
    MovePlotOrder(model, 0, 1);
    return model;
}

// The decoration record of the last series starts this many bytes before the end.
constexpr size_t kRecordBytes = 66;

TEST(SeriesDecorationsTest, KeptThroughTheBytes) {
    const ChartModel model = DecoratedModel();
    ChartModel back;
    ASSERT_TRUE(DecodeChart(EncodeChart(model), back));
    EXPECT_EQ(back, model);
    EXPECT_EQ(back.series[0].decorations.plotRank, 2);
    EXPECT_EQ(back.series[1].decorations.plotRank, 1);
}

TEST(SeriesDecorationsTest, AStreamOfTheFirstVersionReadsWithTheDefaults) {
    ChartModel plain = SampleChartModel();
    std::vector<uint8_t> bytes = EncodeChart(plain);
    bytes.resize(bytes.size() - kRecordBytes * plain.series.size());
    bytes[4] = static_cast<uint8_t>(kChartVersionWithoutDecorations);
    ChartModel back;
    ASSERT_TRUE(DecodeChart(bytes, back));
    EXPECT_EQ(back, plain);
    // The second version without its records is cut short.
    bytes[4] = static_cast<uint8_t>(kChartVersion);
    EXPECT_FALSE(DecodeChart(bytes, back));
}

TEST(SeriesDecorationsTest, RecordsOutOfRangeAreRefused) {
    const std::vector<uint8_t> good = EncodeChart(DecoratedModel());
    const size_t record = good.size() - kRecordBytes;  // the last series'
    struct Case {
        size_t offset;
        std::vector<uint8_t> bytes;
    };
    const auto f64 = [](double value) {
        std::vector<uint8_t> out;
        ByteAppender<ByteOrder::kLittle>(out).Append(std::bit_cast<uint64_t>(value));
        return out;
    };
    const std::vector<Case> cases = {
        {0, {0x40}},                                           // a label kind past the six
        {1, {2}},                                              // a present flag neither 0 nor 1
        {6, f64(std::numeric_limits<double>::infinity())},     // an amount not finite
        {18, f64(std::numeric_limits<double>::quiet_NaN())},   // a cap width not finite
        {51, {0x01}},                                          // drop-line kind 0
        {52, {0x80}},                                          // thrown-spot kind 7
        {54, {0, 0, 0, 0}},                                    // trend period 0
        {63, {3}},                                             // axis group 3
        {64, {3, 0}},                                          // plot rank past the count
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes = good;
        std::copy(c.bytes.begin(), c.bytes.end(), bytes.begin() + static_cast<std::ptrdiff_t>(record + c.offset));
        ChartModel model = SampleChartModel();
        EXPECT_FALSE(DecodeChart(bytes, model)) << c.offset;
        EXPECT_EQ(model, SampleChartModel()) << c.offset;
    }
}

TEST(SeriesDecorationsTest, MovingThePlotOrderKeepsTheOthersInTheirOrder) {
    ChartModel model = SampleChartModel();
    model.series.resize(4);
    for (size_t i = 0; i < 4; ++i) model.series[i].name = std::u16string(1, static_cast<char16_t>(u'A' + i));
    EXPECT_EQ(PlotSequence(model), (std::vector<size_t>{0, 1, 2, 3}));
    MovePlotOrder(model, 3, 0);
    EXPECT_EQ(PlotSequence(model), (std::vector<size_t>{3, 0, 1, 2}));
    MovePlotOrder(model, 0, 3);
    EXPECT_EQ(PlotSequence(model), (std::vector<size_t>{3, 1, 2, 0}));
    // A series added later, unranked, comes last.
    model.series.emplace_back();
    EXPECT_EQ(PlotSequence(model).back(), 4u);
    const ChartModel drawn = InPlotOrder(model);
    EXPECT_EQ(drawn.series[0].name, u"D");
    EXPECT_EQ(drawn.series[3].name, u"A");
}

}  // namespace
}  // namespace plat::chart
