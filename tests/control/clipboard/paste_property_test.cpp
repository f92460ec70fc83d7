#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "control/clipboard/paste_property.h"
#include "control/clipboard/transfer_error.h"

namespace vlk {
namespace {

std::vector<uint8_t> Units(std::initializer_list<uint16_t> units) {
    std::vector<uint8_t> bytes;
    for (const uint16_t unit : units) {
        bytes.push_back(static_cast<uint8_t>(unit >> 8));
        bytes.push_back(static_cast<uint8_t>(unit));
    }
    return bytes;
}

// The three layouts, big-endian: 13 units for text ranges, 9 for frame lists, and for a
// rectangle 10 + 10 a row + 2 a frame tied to a row.
TEST(PastePropertyTest, LayoutsAreWrittenUnitByUnit) {
    CPasteProperty text;
    text.rangeType = 3;
    text.sourceSerial = 0x00020001;
    text.sourceProcess = 0x12345678;
    text.paraEnd = 1;
    text.type2Frames = true;
    EXPECT_EQ(EncodePasteProperty(text), Units({3, 1, 2, 0x5678, 0x1234, 1, 1, 0, 0, 0, 1, 0, 0}));

    CPasteProperty frames;
    frames.rangeType = paste_property::kFrameList;
    frames.type1Frames = true;
    frames.otherFrames = true;
    EXPECT_EQ(EncodePasteProperty(frames), Units({32, 0, 0, 0, 0, 1, 0, 1, 1}));

    CPasteProperty block;
    block.rangeType = paste_property::kRectangle;
    block.editState = -92;
    block.widestRow = 8;
    block.rows = {{.width = 8, .textUnits = 6, .rightAdjust = -1, .frameCount = 2}, {.width = 4, .onRules = true}};
    block.rowFrames = {0x10001, 7};
    const std::vector<uint8_t> bytes = EncodePasteProperty(block);
    EXPECT_EQ(bytes, Units({5, 0, 0, 0, 0, 0xFFA4, 2, 8, 0, 0,  //
                            8, 6, 0, 0xFFFF, 0, 2, 0, 0, 0, 0,  //
                            4, 0, 0, 0, 0, 0, 0, 0, 0, 1,       //
                            1, 1, 7, 0}));
    CPasteProperty read;
    ASSERT_EQ(DecodePasteProperty(bytes, read), transfer_code::kOk);
    EXPECT_EQ(EncodePasteProperty(read), bytes);
    EXPECT_EQ(read.rows[0].rightAdjust, -1);
    EXPECT_EQ(read.editState, -92);

    block.rowFrames.pop_back();  // the rows count one frame more than there is
    EXPECT_TRUE(EncodePasteProperty(block).empty());
}

// Bytes that are not exactly one layout are bad data.
TEST(PastePropertyTest, DamagedBytesAreRefused) {
    const std::vector<std::vector<uint8_t>> damaged = {
        {},
        Units({0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0}),        // a text range one unit short
        Units({0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0}),  // and one too long
        Units({32, 0, 0, 0, 0, 1, 0, 0, 0, 0}),             // a frame list too long
        Units({8, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0}),     // an unknown range type
        Units({5, 0, 0, 0, 0, 1, 0xFFFF, 8, 0, 0}),         // rows claimed, none there
        Units({5, 0, 0, 0, 0, 1, 1, 8, 0, 0, 8, 8, 0, 0, 0, 3, 0, 0, 0, 0, 1, 0}),  // 3 frames claimed, 1 there
        {0, 0, 0},
    };
    for (const std::vector<uint8_t>& bytes : damaged) {
        CPasteProperty property;
        EXPECT_EQ(DecodePasteProperty(bytes, property), transfer_code::kBadData) << bytes.size();
    }
}

}  // namespace
}  // namespace vlk
