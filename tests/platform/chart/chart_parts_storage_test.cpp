#include "platform/chart/chart_parts_storage.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/storage/memory_storage.h"
#include "platform/storage/storage_result.h"

namespace plat::chart {
namespace {

ChartModel WithParts() {
    ChartModel model = SampleChartModel();
    model.parts.titlePosition = u"上";
    model.parts.subTitlePosition = u"下";
    model.parts.subGroupType = 4;
    model.parts.texts = {{u"メモ", true, 10, 20, kTextRising}, {u"", false, 1000, 0, kTextLyingUp}};
    model.parts.categoryLabels = {false, {}, 2, 3, true, false, kTextRising};
    model.parts.valueLabels = {true, {u"千円", true, kTextFalling}, 1, 0, false, true};
    // The titles' texts are the chart data's; their orientations are kept with the parts.
    model.title.orientation = kTextStacked;
    model.valueAxis.title.orientation = kTextRising;
    model.series[1].decorations.chartGroup = 2;
    model.series[0].decorations.labelOrientation = kTextFalling;
    model.parts.legendOrientation = kTextStacked;
    return model;
}

// The orientations kept at the end: the six titles and labels and the two axes' tick labels, one
// for each of the two texts and one for each of the two series' labels (since version 2), then
// the legend's (since version 3).
constexpr size_t kLegendOrientationBytes = 4;
constexpr size_t kOrientationBytes = 4 * (8 + 2 + 2) + kLegendOrientationBytes;

TEST(ChartPartsStorageTest, ThePartsAndGroupsAreKeptAndAStorageWithoutThemLeavesTheModel) {
    const ChartModel model = WithParts();
    ChartModel back = SampleChartModel();
    ASSERT_TRUE(DecodeParts(EncodeParts(model), back));
    EXPECT_EQ(back, model);

    IStorage* made = nullptr;
    ASSERT_EQ(CreateMemoryStorage(&made), S_OK);
    const auto storage = ComPtr<IStorage>::Attach(made);
    ChartModel untouched = SampleChartModel();
    EXPECT_EQ(LoadParts(*storage, untouched), S_FALSE);
    EXPECT_EQ(untouched, SampleChartModel());
    ASSERT_EQ(SaveParts(*storage, model), S_OK);
    ChartModel loaded = SampleChartModel();
    ASSERT_EQ(LoadParts(*storage, loaded), S_OK);
    EXPECT_EQ(loaded, model);
}

// The model WithParts gives, with the orientations an earlier version does not keep horizontal.
ChartModel WithoutOrientationsOf(uint8_t version) {
    ChartModel model = WithParts();
    model.parts.legendOrientation = kTextHorizontal;
    if (version >= 2) return model;
    for (ChartText* text : {&model.title, &model.valueAxis.title, &model.parts.valueLabels.unit}) {
        text->orientation = kTextHorizontal;
    }
    for (AdditionalText& text : model.parts.texts) text.orientation = kTextHorizontal;
    model.parts.categoryLabels.orientation = kTextHorizontal;
    model.series[0].decorations.labelOrientation = kTextHorizontal;
    return model;
}

TEST(ChartPartsStorageTest, PartsOfEarlierVersionsLoadWithTheTextsTheyLackHorizontal) {
    const struct Case {
        uint8_t version;
        size_t missing;  // the bytes at the end that version has not
    } cases[] = {{1, kOrientationBytes}, {2, kLegendOrientationBytes}};
    for (const Case& c : cases) {
        std::vector<uint8_t> earlier = EncodeParts(WithParts());
        earlier.resize(earlier.size() - c.missing);
        earlier[4] = c.version;
        ChartModel loaded = SampleChartModel();
        ASSERT_TRUE(DecodeParts(earlier, loaded)) << int{c.version};
        EXPECT_EQ(loaded, WithoutOrientationsOf(c.version)) << int{c.version};
    }
}

TEST(ChartPartsStorageTest, BadBytesAreRefusedAndChangeNothing) {
    const std::vector<uint8_t> good = EncodeParts(WithParts());
    // Offsets: mark 0, version 4, title position count 6 (1 unit), subtitle count 12 (1 unit),
    // sub group type 18, series count 22, groups 26 and 27, text count 28.
    const auto withLong = [&](size_t at, uint32_t value) {
        std::vector<uint8_t> bytes = good;
        for (size_t i = 0; i < 4; ++i) bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
        return bytes;
    };
    const auto withByte = [&](size_t at, uint8_t value) {
        std::vector<uint8_t> bytes = good;
        bytes[at] = value;
        return bytes;
    };
    std::vector<std::vector<uint8_t>> bad = {
        std::vector<uint8_t>(good.begin(), good.end() - 1),  // cut
        withLong(0, 0x12345678),                            // mark
        withLong(6, 0x7FFFFFFF),                            // a position longer than the bytes
        withLong(18, 12),                                   // a sub group type that names no kind
        withLong(22, 3),                                    // not the model's series count
        withByte(27, 3),                                    // a group that is neither 1 nor 2
        withLong(28, 65),                                   // more texts than the bound
        withLong(28, 0x7FFFFFFF),
    };
    std::vector<uint8_t> extra = good;
    extra.push_back(0);
    bad.push_back(extra);
    const size_t orientationsAt = good.size() - kOrientationBytes;
    std::vector<uint8_t> farType = good;  // the value labels' class type past 255
    farType[orientationsAt - 3] = 1;
    bad.push_back(farType);
    // Orientations outside the known ones: the title's, the last text's, the last series' labels',
    // the legend's.
    for (const uint32_t orientation : {0u, 3u, 2005u, 2009u, 0xFFFFFFFFu}) {
        bad.push_back(withLong(orientationsAt, orientation));
        bad.push_back(withLong(good.size() - 16, orientation));
        bad.push_back(withLong(good.size() - 8, orientation));
        bad.push_back(withLong(good.size() - 4, orientation));
    }
    bad.push_back(withByte(4, 4));  // a later version
    bad.push_back(withByte(4, 0));
    for (size_t k = 0; k < bad.size(); ++k) {
        ChartModel out = SampleChartModel();
        EXPECT_FALSE(DecodeParts(bad[k], out)) << k;
        EXPECT_EQ(out, SampleChartModel()) << k;
    }
}

}  // namespace
}  // namespace plat::chart
