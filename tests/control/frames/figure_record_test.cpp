/*
 * Checks the stored form of a figure entry in its two layouts, chosen by the last argument: the
 * current twelve bytes, and an older 38 that also hold the rectangle. Records are appended to a
 * chunk buffer and taken from one.
 */
#include "control/frames/figure_record.h"

#include <gtest/gtest.h>

#include <vector>

namespace vlk {
namespace {

CFigureEntry SampleEntry() {
    CFigureEntry entry;
    entry.destination.kind = 1;
    entry.destination.id = 7;
    entry.destination.page = 1;
    entry.number = 3;
    entry.inUse = 1;
    entry.mark = 1;
    entry.left = 100;
    entry.top = 200;
    entry.width = 300;
    entry.height = 400;
    return entry;
}

TEST(FigureRecordTest, CurrentFormatIsTwelveBytesAndRoundTrips) {
    CChunkBuffer chunk;
    AppendFigureRecord(chunk, SampleEntry(), true);
    // A copy, because the same buffer is refilled from it for reading.
    const std::vector<uint8_t> body(chunk.GetBody().begin(), chunk.GetBody().end());
    // Numbers are stored high byte first: the id takes four bytes, the kind two from byte 4, and
    // the number two from byte 8.
    EXPECT_EQ(body, (std::vector<uint8_t>{0, 0, 0, 7, 0, 1, 0, 1, 0, 3, 1, 1}));
    chunk.Assign(body);
    CFigureEntry read;
    ASSERT_TRUE(TakeFigureRecord(chunk, read, true));
    EXPECT_EQ(read.destination.kind, 1);
    EXPECT_EQ(read.destination.id, 7);
    EXPECT_EQ(read.number, 3);
    EXPECT_EQ(read.mark, 1);
    EXPECT_EQ(read.width, 0);  // not stored in this format
}

TEST(FigureRecordTest, OlderFormatKeepsTheRectangle) {
    CChunkBuffer chunk;
    AppendFigureRecord(chunk, SampleEntry(), false);
    ASSERT_EQ(chunk.GetLength(), 38u);
    chunk.Assign(std::vector<uint8_t>(chunk.GetBody().begin(), chunk.GetBody().end()));
    CFigureEntry read;
    ASSERT_TRUE(TakeFigureRecord(chunk, read, false));
    EXPECT_EQ(read.left, 100);
    EXPECT_EQ(read.height, 400);
    EXPECT_EQ(read.destination.id, 7);
}

TEST(FigureRecordTest, ShortBodiesAndUnstoredKindsFail) {
    const std::vector<std::vector<uint8_t>> bad = {
        {},
        {0, 0, 0, 7, 0, 1, 0, 1, 0, 3, 1},     // one byte short
        {0, 0, 0, 0, 0, 3, 0, 1, 0, 0, 1, 0},  // kind 3 is never stored
    };
    for (size_t i = 0; i < bad.size(); ++i) {
        CChunkBuffer chunk;
        chunk.Assign(bad[i]);
        // The entry starts filled in, so finding number 3 afterwards shows that a failed read
        // leaves it unchanged.
        CFigureEntry entry = SampleEntry();
        EXPECT_FALSE(TakeFigureRecord(chunk, entry, true)) << "case " << i;
        EXPECT_EQ(entry.number, 3) << "case " << i;
    }
}

}  // namespace
}  // namespace vlk
