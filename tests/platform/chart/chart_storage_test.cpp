#include "platform/chart/chart_storage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "platform/storage/memory_storage.h"
#include "platform/storage/storage_result.h"
#include "platform/util/byte_order.h"

namespace plat::chart {
namespace {

ChartModel FullModel() {
    ChartModel model = SampleChartModel();
    model.type = 15;
    model.title = {u"売上", true};
    model.subTitle = {u"四半期", false};
    model.legendVisible = false;
    model.valueAxis.numberFormat = u"#,##0";
    model.categoryAxis.title = {u"月", true};
    model.labelFormat = u"0.0%";
    model.series[1].visible = false;
    model.series[0].Values(ValueKind::kHigh) = {9, std::numeric_limits<double>::infinity()};
    return model;
}

TEST(ChartStorageTest, BytesAndStreamKeepTheModel) {
    const ChartModel model = FullModel();
    ChartModel back;
    ASSERT_TRUE(DecodeChart(EncodeChart(model), back));
    EXPECT_EQ(back, model);

    IStorage* made = nullptr;
    ASSERT_EQ(CreateMemoryStorage(&made), S_OK);
    const auto storage = ComPtr<IStorage>::Attach(made);
    ASSERT_EQ(SaveChart(*storage, model), S_OK);
    ChartModel loaded;
    ASSERT_EQ(LoadChart(*storage, loaded), S_OK);
    EXPECT_EQ(loaded, model);
}

// Offsets into the bytes of FullModel: the type, the title's count, the categories' count.
constexpr size_t kTypeAt = 6;
constexpr size_t kTitleCountAt = 11;

TEST(ChartStorageTest, BadBytesAreRefusedAndLeaveTheModel) {
    const std::vector<uint8_t> good = EncodeChart(FullModel());
    const auto with = [&](size_t at, uint32_t value) {
        std::vector<uint8_t> bytes = good;
        StoreLittle<uint32_t>(bytes.data() + at, value);
        return bytes;
    };
    std::vector<uint8_t> longer = good;
    longer.push_back(0);
    const std::vector<std::vector<uint8_t>> bad = {
        {},
        std::vector<uint8_t>(good.begin(), good.end() - 1),  // cut short
        longer,                                              // bytes left over
        with(0, 0x12345678),                                 // another mark
        with(kTypeAt, 12),                                   // a type that names no kind
        with(kTitleCountAt, 0xFFFFFFFF),                     // a count past everything
        with(kTitleCountAt, static_cast<uint32_t>(kMaxTextUnits + 1)),
        with(kTitleCountAt, 400),  // within the bounds, past the bytes
    };
    for (size_t i = 0; i < bad.size(); ++i) {
        ChartModel model = SampleChartModel();
        EXPECT_FALSE(DecodeChart(bad[i], model)) << i;
        EXPECT_EQ(model, SampleChartModel()) << i;
    }
}

TEST(ChartStorageTest, SeriesCountsAreCheckedAgainstTheBytes) {
    // A header with no texts, no categories and a series count of the bound with no series.
    std::vector<uint8_t> bytes;
    ByteAppender<ByteOrder::kLittle> out(bytes);
    out.Append(kChartMark);
    out.Append(kChartVersion);
    out.Append(int32_t{1});
    out.Append(uint8_t{0});
    for (int i = 0; i < 7; ++i) out.Append(uint32_t{0});
    out.Append(uint32_t{0});
    out.Append(static_cast<uint32_t>(kMaxSeries));
    ChartModel model;
    EXPECT_FALSE(DecodeChart(bytes, model));
    // A series whose value count claims more doubles than the bytes hold.
    bytes.resize(bytes.size() - 4);
    out.Append(uint32_t{1});
    out.Append(uint32_t{0});           // name
    out.Append(uint32_t{0});           // colour
    out.Append(uint8_t{1});            // visible
    out.Append(uint32_t{kMaxPoints});  // X values
    for (int i = 0; i < 100; ++i) out.Append(uint64_t{0});
    EXPECT_FALSE(DecodeChart(bytes, model));
}

TEST(ChartStorageTest, StorageWithoutTheStreamOrWithBadBytes) {
    IStorage* made = nullptr;
    ASSERT_EQ(CreateMemoryStorage(&made), S_OK);
    const auto storage = ComPtr<IStorage>::Attach(made);
    ChartModel model = SampleChartModel();
    EXPECT_TRUE(Failed(LoadChart(*storage, model)));
    IStream* stream = nullptr;
    ASSERT_EQ(storage->CreateStream(kChartStreamName, STGM_READWRITE | STGM_SHARE_EXCLUSIVE | STGM_CREATE, &stream), S_OK);
    const uint8_t junk[] = {'K', 'C', 'H', 'T', 1};
    uint32_t written = 0;
    ASSERT_EQ(stream->Write(junk, sizeof junk, &written), S_OK);
    stream->Release();
    EXPECT_EQ(LoadChart(*storage, model), STG_E_DOCFILECORRUPT);
    EXPECT_EQ(model, SampleChartModel());
}

}  // namespace
}  // namespace plat::chart
