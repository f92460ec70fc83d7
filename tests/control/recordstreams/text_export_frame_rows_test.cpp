/*
 * Checks how frames are written as rows of stored text. WriteFrameRows puts each frame in the row
 * where its top falls, reserves its columns with placeholders, asks the pass to store the frame
 * and then replaces the placeholders with an item. Columns that no frame holds become spaces, and
 * a frame the pass refuses has its columns turned back into spaces. Frames that cannot be fitted
 * raise an error whose code stays in the context.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "control/records/stored_item_headers.h"
#include "control/records/stored_text_buffers.h"
#include "control/recordstreams/cell_row_frames.h"
#include "control/recordstreams/stored_frame_lines.h"
#include "control/recordstreams/text_export_context.h"
#include "platform/base/exceptions.h"

namespace vlk {
namespace {

// Frames given as rows of the stored text: placeholders over their columns, then the items the
// load makes the frames from.
class TextExportFrameRows : public ::testing::Test {
protected:
    TextExportFrameRows() { EXPECT_TRUE(text.Prepare()); }

    // Flushing comes first so that Tell and the read cover all the output.
    std::vector<uint8_t> Bytes(CTextExportContext& context) {
        context.Writer().Flush();
        std::vector<uint8_t> bytes(context.Writer().Tell());
        context.Writer().ReadBytesAt(0, bytes);
        return bytes;
    }
    // The offset and width are in layout units and turn into columns of 10: offset 40 and width 30
    // mean three columns starting at column 4. The fixed height of 250 is two and a half stored
    // lines and counts as three.
    static FrameLineBox Box(int32_t frame, int32_t top, int32_t hOffset, int32_t width) {
        FrameLineBox box;
        box.frame = frame;
        box.top = top;
        box.height = 250;
        box.hOffset = hOffset;
        box.left = hOffset;
        box.width = width;
        box.textAlign = 3;
        return box;
    }

    StoredTextBuffers text;
    // Ten columns of 10 units, a stored line every 100 units.
    const FrameRowMetrics metrics{100, 10, 10, 100};
};

TEST_F(TextExportFrameRows, FramesTakeTheirColumnsInTheRowOfTheirTopAndBecomeItems) {
    struct Stored {
        int32_t frame;
        int32_t columnWidth;
        int32_t lineWidth;
    };
    std::vector<Stored> stored;
    StoredTextPass pass;
    // The pass fills in the entry, and the entry decides the item: a layout box gives kind 35 in
    // 58 bytes, an object frame kind 32 in 50 bytes. The index set here, frame + 4, comes back as
    // the item's values[4], 5 and 6 below.
    pass.storeFrame = [&stored](FrameTableEntry& entry, int32_t columnWidth, int32_t lineWidth, int32_t frame) {
        stored.push_back({frame, columnWidth, lineWidth});
        entry.item.storedKind = frame == 1 ? stored_frame_kind::kLayoutBox : stored_frame_kind::kObjectFrame;
        entry.item.index = static_cast<uint16_t>(frame + 4);
        return true;
    };
    CTextExportContext context(pass, 4, 0);
    ASSERT_TRUE(context.Writer().Attach(text.bytes.get(), text.words.get()));
    // Frame 2 stands right of frame 1 and a row lower; nothing begins in the third row.
    const std::vector<FrameLineBox> boxes = {Box(1, 100, 0, 20), Box(2, 200, 40, 30)};
    context.WriteFrameRows(boxes, 3, metrics);
    const std::vector<uint8_t> bytes = Bytes(context);

    const std::vector<uint8_t> rowHeader = {0x1F, 0, 7, 0, 1, 1, 2};
    const std::vector<uint8_t> coveredRow = {0x1F, 0, 7, 0, 1, 1, 3, 0xFE, 'G'};
    // The first row is a 7-byte header, the 58-byte item over two columns, eight spaces and a
    // two-byte end. The second is the header, four spaces, the 50-byte item over three columns,
    // three spaces and the end. With the nine bytes of the covered row this makes 75 + 66 + 9 =
    // 150. In both frame rows the item widths and spaces add up to ten columns.
    ASSERT_EQ(bytes.size(), 7 + 58 + 8 + 2 + 7 + 4 + 50 + 3 + 2 + coveredRow.size());
    EXPECT_TRUE(std::equal(rowHeader.begin(), rowHeader.end(), bytes.begin()));
    StoredItemHeaderEx first;
    ASSERT_EQ(ParseItemHeaderEx(std::span(bytes).subspan(7), first), kStoredItemHeaderExSize);
    EXPECT_EQ(first.header.kind, 35) << "a layout box";
    EXPECT_EQ(first.header.length, 58) << "with the frame's place";
    EXPECT_EQ(first.header.width, 2);
    EXPECT_EQ(first.header.flags, 1u << 17);
    EXPECT_EQ(first.values[2], 3) << "rows of 100 units under a height of 250";
    EXPECT_EQ(first.values[3], 0);
    EXPECT_EQ(first.values[4], 5);
    EXPECT_EQ(first.values[5], 16);
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 7 + 58, bytes.begin() + 7 + 58 + 10),
              (std::vector<uint8_t>{' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', 0xFE, 'F'}));

    // Offset of the second row, 75: the header, the item, eight spaces and the two-byte end of the
    // first.
    const size_t second = 7 + 58 + 10;
    EXPECT_TRUE(std::equal(rowHeader.begin(), rowHeader.end(), bytes.begin() + static_cast<std::ptrdiff_t>(second)));
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + second + 7, bytes.begin() + second + 11),
              (std::vector<uint8_t>{' ', ' ', ' ', ' '}));
    StoredItemHeaderEx object;
    ASSERT_EQ(ParseItemHeaderEx(std::span(bytes).subspan(second + 11), object), kStoredItemHeaderExSize);
    EXPECT_EQ(object.header.kind, 32);
    EXPECT_EQ(object.header.length, 50);
    EXPECT_EQ(object.header.width, 3);
    EXPECT_EQ(object.values[4], 6);
    EXPECT_EQ(std::vector<uint8_t>(bytes.end() - static_cast<std::ptrdiff_t>(coveredRow.size()), bytes.end()),
              coveredRow);

    // The pass is asked once for each frame, in row order. The line width of 40 is ten columns of
    // 4.
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(stored[0].lineWidth, 40) << "stored units";
    EXPECT_EQ(stored[0].columnWidth, 4);
    EXPECT_EQ(context.DroppedFrameCount(), 0);
}

TEST_F(TextExportFrameRows, AFrameThePassRefusesGivesItsColumnsBackAndIsCounted) {
    StoredTextPass pass;
    // Returning false for frame 2 refuses it; the save goes on without an exception.
    pass.storeFrame = [](FrameTableEntry&, int32_t, int32_t, int32_t frame) { return frame != 2; };
    CTextExportContext context(pass, 4, 0);
    ASSERT_TRUE(context.Writer().Attach(text.bytes.get(), text.words.get()));
    const std::vector<FrameLineBox> boxes = {Box(1, 100, 0, 20), Box(2, 100, 40, 30)};
    context.WriteFrameRows(boxes, 1, metrics);
    const std::vector<uint8_t> bytes = Bytes(context);
    // Frame 1's item covers columns 0 and 1. The eight spaces after it are the gap at 2 and 3, the
    // refused frame's columns 4 to 6, and the rest up to column 9.
    ASSERT_EQ(bytes.size(), 7 + 50 + 8 + 2);
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 57, bytes.end()),
              (std::vector<uint8_t>{' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', 0xFE, 'F'}));
    EXPECT_EQ(context.DroppedFrameCount(), 1);
}

TEST_F(TextExportFrameRows, FramesTheRowCannotHoldStopTheSave) {
    struct Case {
        std::vector<FrameLineBox> boxes;
        int32_t code;
    };
    // In columns, the first pair covers 0 to 1 and 1 to 2 and so shares column 1. The second case
    // starts at column 9 and would end one past the tenth. In the third, a width of 5 is less than
    // one column of 10.
    const std::vector<Case> cases = {
        {{Box(1, 100, 0, 20), Box(2, 100, 10, 20)}, -162},  // overlapping
        {{Box(1, 100, 90, 20)}, -198},                      // beyond the line
        {{Box(1, 100, 0, 5)}, -3},                          // no whole column
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        // Each case gets a new context, since the result code stays in the context after a
        // failure.
        CTextExportContext context(StoredTextPass{}, 4, 0);
        ASSERT_TRUE(context.Writer().Attach(text.bytes.get(), text.words.get()));
        EXPECT_THROW(context.WriteFrameRows(cases[i].boxes, 1, metrics), plat::CException) << i;
        EXPECT_EQ(context.Result(), cases[i].code) << i;
    }
}

// The text holds nothing but spaces, so there is no placeholder to replace and the call throws
// instead of overwriting ordinary text.
TEST_F(TextExportFrameRows, AFrameItemNeedsAPlaceholderToReplace) {
    CTextExportContext context(StoredTextPass{}, 4, 0);
    ASSERT_TRUE(context.Writer().Attach(text.bytes.get(), text.words.get()));
    context.Writer().PutBytesZeroWords(std::vector<uint8_t>(20, ' '));
    EXPECT_THROW(context.WriteFrameItem(2, 1, FrameTableEntry{}, 2, 1), plat::CMemoryException);
}

}  // namespace
}  // namespace vlk
