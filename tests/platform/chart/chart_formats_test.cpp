/*
 * Takes formats out of charts, sends them through bytes and through a file, and applies one to
 * another chart. Applying changes the kind and the looks while the chart keeps its own values and
 * number of series. Decoding and reading replace the caller's list on success and leave it as it
 * was when the bytes are refused.
 */
#include "platform/chart/chart_formats.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

namespace plat::chart {
namespace {

// The first format differs from the sample chart in its type and looks. Its name is four UTF-16
// units long, and the offset of the type in the bad bytes below counts on that.
std::vector<ChartFormat> TwoFormats() {
    ChartModel model = SampleChartModel();
    model.type = 7;
    model.look.defaultColor = 5;
    model.elementLooks[static_cast<size_t>(LookElement::kPlotArea)].interior.interiorType = kInteriorPattern;
    model.series[1].look.border.colour = 0x00FF00;
    ChartModel plain = SampleChartModel();
    return {FormatOfChart(model, u"円の書式"), FormatOfChart(plain, u"plain")};
}

TEST(ChartFormatsTest, AFormatCarriesTheKindAndLooksOntoAnotherChart) {
    const std::vector<ChartFormat> formats = TwoFormats();
    std::vector<ChartFormat> back;
    ASSERT_TRUE(DecodeFormats(EncodeFormats(formats), back));
    EXPECT_EQ(back, formats);

    ChartModel other = SampleChartModel();
    other.series.pop_back();  // fewer series than the format keeps
    // A copy, so that a change made by ApplyFormat would show in the comparison.
    const std::vector<double> values = other.series[0].Values(ValueKind::kY);
    ApplyFormat(back[0], other);
    EXPECT_EQ(other.type, 7);
    EXPECT_EQ(other.look.defaultColor, 5);
    EXPECT_EQ(other.elementLooks[static_cast<size_t>(LookElement::kPlotArea)].interior.interiorType, kInteriorPattern);
    EXPECT_EQ(other.series.size(), 1u);
    EXPECT_EQ(other.series[0].Values(ValueKind::kY), values);
}

TEST(ChartFormatsTest, BadFilesAreRefusedAndAMissingFileHoldsNoFormats) {
    const std::vector<uint8_t> good = EncodeFormats(TwoFormats());
    std::vector<uint8_t> badType = good;
    // The first format's type follows mark, version, count and its name (4 + 4 units).
    badType[4 + 2 + 4 + 4 + 8] = 99;
    std::vector<uint8_t> hugeCount = good;
    // Bytes 6 and 7 belong to the count, which now claims far more than the two formats present.
    hugeCount[6] = 0xFF;
    hugeCount[7] = 0xFF;
    const std::vector<std::vector<uint8_t>> bad = {std::vector<uint8_t>(good.begin(), good.end() - 1), badType, hugeCount, {}};
    for (const std::vector<uint8_t>& bytes : bad) {
        std::vector<ChartFormat> out = TwoFormats();
        EXPECT_FALSE(DecodeFormats(bytes, out));
        EXPECT_EQ(out, TwoFormats());
    }

    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "chart_formats_test";
    std::filesystem::create_directories(folder);
    const std::string path = (folder / "formats.kcf").string();
    // A file left by an earlier run would hide the missing-file case.
    std::filesystem::remove(path);
    std::vector<ChartFormat> read = TwoFormats();
    // A missing file is no error: the result is 0 and the two formats held before are cleared.
    EXPECT_EQ(ReadFormatsFile(path, read), 0);
    EXPECT_TRUE(read.empty());
    ASSERT_EQ(WriteFormatsFile(path, TwoFormats()), 0);
    EXPECT_EQ(ReadFormatsFile(path, read), 0);
    EXPECT_EQ(read, TwoFormats());
    // The temporary stream is closed at the end of this statement, so the text is on disk before
    // the next read.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << "not formats";
    EXPECT_EQ(ReadFormatsFile(path, read), EILSEQ);
    EXPECT_EQ(read, TwoFormats());
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace plat::chart
