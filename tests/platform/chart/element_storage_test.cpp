#include "platform/chart/element_storage.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstddef>
#include <limits>
#include <vector>

#include "platform/storage/memory_storage.h"
#include "platform/storage/storage_result.h"

namespace plat::chart {
namespace {

ChartModel ElementsModel() {
    ChartModel model = SampleChartModel();
    ElementLook& area = model.elementLooks[static_cast<size_t>(LookElement::kChartArea)];
    area.border = {0x0000FF, 2, 1.5};
    area.interior.interiorType = kInteriorGradation;
    area.gradation.transitions = {{10, 0x00FF00}, {90, 0xFF0000}};
    model.series[0].look.pattern.patternStyle = 3;
    model.series[1].look.interior.interiorType = kInteriorPicture;
    model.series[1].look.picture = {u"VLC_PIC.TBL", 4};
    model.series[0].sources.name = u"R2C1";
    model.series[0].sources.values[static_cast<size_t>(ValueKind::kY)] = {u"R2C2", u"", u"R2C4"};
    model.categorySources = {u"R1C2", u"R1C3", u"R1C4"};
    model.series[0].format = {u"#,##0.0", true};
    model.series[1].pointFormats = {{}, {u"0%", false}};
    return model;
}

ComPtr<IStorage> ElementsStorage() {
    IStorage* made = nullptr;
    EXPECT_EQ(CreateMemoryStorage(&made), S_OK);
    return ComPtr<IStorage>::Attach(made);
}

TEST(ElementStorageTest, LooksAndSourcesAreKeptAndAnOlderChartKeepsItsDefaults) {
    const ChartModel model = ElementsModel();
    const auto storage = ElementsStorage();
    ChartModel older = SampleChartModel();
    EXPECT_EQ(LoadElements(*storage, older), S_FALSE);
    EXPECT_EQ(older, SampleChartModel());

    ASSERT_EQ(SaveElements(*storage, model), S_OK);
    ChartModel loaded = SampleChartModel();
    ASSERT_EQ(LoadElements(*storage, loaded), S_OK);
    EXPECT_EQ(loaded, model);
}

TEST(ElementStorageTest, BadBytesAreRefusedAndChangeNothing) {
    const ChartModel model = ElementsModel();
    const std::vector<uint8_t> good = EncodeElements(model);
    // The first look's weight sits after mark (4), version (2), colour and line style (8).
    const auto withDouble = [&](double weight) {
        std::vector<uint8_t> bytes = good;
        const uint64_t bits = std::bit_cast<uint64_t>(weight);
        for (size_t i = 0; i < 8; ++i) bytes[14 + i] = static_cast<uint8_t>(bits >> (8 * i));
        return bytes;
    };
    std::vector<uint8_t> truncated(good.begin(), good.end() - 1);
    std::vector<uint8_t> extra = good;
    extra.push_back(0);
    const std::vector<std::vector<uint8_t>> bad = {truncated, extra, withDouble(11.0), withDouble(-1.0),
                                                   withDouble(std::numeric_limits<double>::quiet_NaN()), {}};
    for (const std::vector<uint8_t>& bytes : bad) {
        ChartModel target = SampleChartModel();
        EXPECT_FALSE(DecodeElements(bytes, target));
        EXPECT_EQ(target, SampleChartModel());
    }
    // A record of another number of series than the chart's.
    ChartModel fewer = SampleChartModel();
    fewer.series.pop_back();
    const ChartModel before = fewer;
    EXPECT_FALSE(DecodeElements(good, fewer));
    EXPECT_EQ(fewer, before);
}

TEST(ElementStorageTest, ValueFormatsAreReadAsUntrustedAndAnEarlierRecordHasNone) {
    // The sample's record: its series have no sources or formats, so each series ends with an
    // empty format text, its flag and no point formats (9 bytes) after its look and 32 bytes of
    // empty sources.
    ChartModel empty = SampleChartModel();
    empty.series.clear();
    const size_t look = (EncodeElements(empty).size() - 14) / 5;
    const std::vector<uint8_t> current = EncodeElements(SampleChartModel());
    const size_t first = 6 + 5 * look + 4 + look + 32;
    const size_t second = first + 9 + look + 32;
    ASSERT_EQ(current.size(), second + 9 + 4);
    // An earlier record (version 1) has no formats: it loads with none.
    std::vector<uint8_t> earlier;
    earlier.insert(earlier.end(), current.begin(), current.begin() + static_cast<std::ptrdiff_t>(first));
    earlier.insert(earlier.end(), current.begin() + static_cast<std::ptrdiff_t>(first + 9),
                   current.begin() + static_cast<std::ptrdiff_t>(second));
    earlier.insert(earlier.end(), current.begin() + static_cast<std::ptrdiff_t>(second + 9), current.end());
    earlier[4] = 1;
    ChartModel formatted = SampleChartModel();
    formatted.series[0].format = {u"0.0", true};
    ASSERT_TRUE(DecodeElements(earlier, formatted));
    EXPECT_EQ(formatted, SampleChartModel());
    // A link flag other than 0 or 1, a point count past the bytes, a later version: refused.
    std::vector<uint8_t> flag = current;
    flag[first + 4] = 2;
    std::vector<uint8_t> count = current;
    count[first + 5] = 0xFF;
    std::vector<uint8_t> later = current;
    later[4] = 3;
    for (const std::vector<uint8_t>& bytes : {flag, count, later}) {
        ChartModel target = ElementsModel();
        EXPECT_FALSE(DecodeElements(bytes, target));
        EXPECT_EQ(target, ElementsModel());
    }
}

TEST(ElementStorageTest, APointsLabelTakesItsOwnFormatElseItsSeriesElseTheCharts) {
    ChartModel model = SampleChartModel();
    model.labelFormat = u"0.00";
    const ChartSeries& series = model.series[0];
    EXPECT_EQ(PointLabelFormat(model, series, 1), u"0.00");
    model.series[0].format.numberFormat = u"#,##0";
    EXPECT_EQ(PointLabelFormat(model, model.series[0], 1), u"#,##0");
    model.series[0].pointFormats = {{}, {u"0%", false}};
    EXPECT_EQ(PointLabelFormat(model, model.series[0], 0), u"#,##0");
    EXPECT_EQ(PointLabelFormat(model, model.series[0], 1), u"0%");
    EXPECT_EQ(PointLabelFormat(model, model.series[0], 7), u"#,##0");
}

}  // namespace
}  // namespace plat::chart
