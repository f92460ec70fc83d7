/*
 * Checks how trailing pages without figures are cut from drawing data, which is a page count of
 * four bytes, a table of fixed-size page entries, and the page data. PagesToKeep works out from
 * the table how many pages stay, and TrimDrawingData writes a shorter copy with a new count or
 * says why it did not.
 */
#include "control/frames/drawing_data_trim.h"

#include <gtest/gtest.h>

#include <vector>

namespace vlk {
namespace {

// Drawing data of count pages whose entries are {page, page, page, ...} and whose page data is
// the bytes 0xA0 .. 0xA3.
std::vector<uint8_t> Data(uint8_t count) {
    // The count is stored high byte first, so a value below 256 sits in the fourth byte.
    std::vector<uint8_t> data{0, 0, 0, count};
    for (uint8_t page = 0; page < count; ++page) data.insert(data.end(), kDrawingPageEntrySize, page);
    data.insert(data.end(), {0xA0, 0xA1, 0xA2, 0xA3});
    return data;
}

TEST(DrawingDataTrimTest, TwoEmptyLastPagesGoWithTheirEntries) {
    std::vector<uint8_t> out;
    ASSERT_EQ(TrimDrawingData(Data(4), 2, out), DrawingTrim::kTrimmed);
    // Four bytes of count, two entries of six bytes, then the four data bytes unchanged: 20 bytes
    // where the input had 32.
    std::vector<uint8_t> expected{0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 0xA0, 0xA1, 0xA2, 0xA3};
    EXPECT_EQ(out, expected);
    uint32_t count = 0;
    ASSERT_TRUE(ReadDrawingPageCount(out, count));
    EXPECT_EQ(count, 2u);
}

TEST(DrawingDataTrimTest, PagesAfterTheLastWithFiguresAreNotKept) {
    // Builds a table whose figure counts sit in the second byte of each entry. For 0, 5, 0, 0 the
    // last page with figures is the second, so two pages stay, the empty first one among them.
    const auto table = [](std::vector<uint8_t> counts) {
        std::vector<uint8_t> data{0, 0, 0, static_cast<uint8_t>(counts.size())};
        for (uint8_t count : counts) data.insert(data.end(), {0, count, 0, 0, 0, 0});
        return data;
    };
    EXPECT_EQ(PagesToKeep(table({0, 5, 0, 0}), 4), 2u);
    EXPECT_EQ(PagesToKeep(table({0, 0}), 2), 0u);
    EXPECT_EQ(PagesToKeep(table({1, 0}), 3), 3u);  // a table shorter than its count drops nothing
}

TEST(DrawingDataTrimTest, BadDataIsRefusedOrKeptWhole) {
    std::vector<uint8_t> tooMany{0, 0, 0x08, 0x01};  // 2049 pages
    // Claims three pages but is cut to two entries.
    std::vector<uint8_t> shortTable = Data(3);
    shortTable.resize(4 + 2 * kDrawingPageEntrySize);
    const struct {
        std::vector<uint8_t> data;
        uint32_t keep;
        DrawingTrim result;
    } cases[] = {
        {{}, 0, DrawingTrim::kRefused},
        {{0, 0, 1}, 0, DrawingTrim::kRefused},
        {tooMany, 0, DrawingTrim::kRefused},
        {shortTable, 1, DrawingTrim::kKeepWhole},
        {Data(2), 3, DrawingTrim::kKeepWhole},  // more pages kept than there are
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        std::vector<uint8_t> out{9};
        EXPECT_EQ(TrimDrawingData(cases[i].data, cases[i].keep, out), cases[i].result) << "case " << i;
    }
    uint32_t count = 0;
    // 0x0800 is 2048, the highest count accepted, one below the refused case above. The count is
    // read without asking for the entries to be there.
    EXPECT_TRUE(ReadDrawingPageCount(std::vector<uint8_t>{0, 0, 0x08, 0x00}, count));
    EXPECT_EQ(count, kMaxDrawingPages);
}

}  // namespace
}  // namespace vlk
