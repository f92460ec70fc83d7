/*
 * Checks that a ChartLook survives a round trip through bytes and through a memory storage.
 * Loading from a storage that holds no look reports S_FALSE and keeps the caller's look, and bytes
 * that break a rule are refused without changing the target. The bad cases are made by altering
 * one good encoding, so their offsets depend on the order in which the fields are written.
 */
#include "platform/chart/chart_look_storage.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/storage/memory_storage.h"
#include "platform/storage/storage_result.h"

namespace plat::chart {
namespace {

ChartLook FullLook() {
    ChartLook look;
    look.displayBlanksAs = kBlanksInterpolated;
    look.defaultColor = 7;
    look.kanjiFont = u"ＭＳ 明朝";
    look.alphabetFont = u"Century";
    look.alphabetFollowsKanji = true;
    look.orientation = 2;
    look.plotArea = {50, 60, 900, 800, false};
    look.display2DTo3D = true;
    look.depthPercent = 250;
    look.percentage = true;
    look.medianType = 2;
    look.boxStyle = 3;
    return look;
}

// Attach takes over the reference CreateMemoryStorage hands out without adding one. The check is
// EXPECT_EQ because ASSERT_EQ cannot be used in a function that returns a value.
ComPtr<IStorage> LookStorage() {
    IStorage* made = nullptr;
    EXPECT_EQ(CreateMemoryStorage(&made), S_OK);
    return ComPtr<IStorage>::Attach(made);
}

TEST(ChartLookStorageTest, TheLookIsKeptAndAStorageWithoutItLeavesTheLookAlone) {
    const ChartLook look = FullLook();
    ChartLook back;
    ASSERT_TRUE(DecodeLook(EncodeLook(look), back));
    EXPECT_EQ(back, look);

    const auto storage = LookStorage();
    ChartLook untouched = FullLook();
    // S_FALSE counts as success in COM, so a caller has to compare with S_OK to learn whether a
    // look was read.
    EXPECT_EQ(LoadLook(*storage, untouched), S_FALSE);
    EXPECT_EQ(untouched, look);
    ASSERT_EQ(SaveLook(*storage, look), S_OK);
    ChartLook loaded;
    ASSERT_EQ(LoadLook(*storage, loaded), S_OK);
    EXPECT_EQ(loaded, look);
}

TEST(ChartLookStorageTest, BadBytesAreRefusedAndChangeNothing) {
    const std::vector<uint8_t> good = EncodeLook(FullLook());
    // Offsets: mark 0, version 4, blanks 6, colour 10, orientation 14, kanji count 18.
    const auto withLong = [&](size_t at, uint32_t value) {
        std::vector<uint8_t> bytes = good;
        // The lowest byte goes first: 0x12345678 is stored as 78 56 34 12.
        for (size_t i = 0; i < 4; ++i) bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
        return bytes;
    };
    std::vector<std::vector<uint8_t>> bad = {
        std::vector<uint8_t>(good.begin(), good.end() - 1),  // cut
        withLong(0, 0x12345678),                            // mark
        withLong(6, 4),                                     // blanks past the bound
        withLong(10, 0),                                    // no colour set
        withLong(14, 3),                                    // orientation
        withLong(18, 0x7FFFFFFF),                           // a name longer than the bytes
    };
    // A complete look followed by one more byte is refused too, so the decoder has to end exactly
    // at the last byte.
    std::vector<uint8_t> extra = good;
    extra.push_back(0);
    bad.push_back(extra);
    std::vector<uint8_t> wide = good;  // the plot area's width past its right edge
    // The width is the fifth four-byte value from the end, so a field added behind it moves this
    // offset. FullLook's left edge is 50, and 50 + 951 = 1001, one past 1000.
    const size_t widthAt = good.size() - 5 * 4;
    for (size_t i = 0; i < 4; ++i) wide[widthAt + i] = static_cast<uint8_t>(951u >> (8 * i));
    bad.push_back(wide);
    for (size_t k = 0; k < bad.size(); ++k) {
        ChartLook out;
        EXPECT_FALSE(DecodeLook(bad[k], out)) << k;
        EXPECT_EQ(out, ChartLook()) << k;
    }
}

}  // namespace
}  // namespace plat::chart
