/*
 * Checks that the fixed-size headers of stored items, paragraphs, results and parameters convert
 * between little-endian bytes and structs. A parse or format call returns the number of bytes it
 * handled, and a parse of too few bytes returns 0. Most tests parse known bytes or format known
 * fields, then compare with the other form, so masks and fixed bytes show up on both sides.
 */
#include "control/records/stored_item_headers.h"

#include <gtest/gtest.h>

#include <array>
#include <span>
#include <vector>

namespace vlk {
namespace {

TEST(StoredItemHeaders, ItemHeaderIsLittleEndianAndKeepsOnlyItsFlagBits) {
    // The length bytes 34 12 read as 0x1234 and the kind bytes 0A 01 as 0x010A. Flag bytes of all
    // ones make the mask itself visible in the parsed value.
    const std::array<uint8_t, 12> stored = {0x1E, 0x07, 0x34, 0x12, 0x02, 0x00, 0x0A, 0x01, 0xFF, 0xFF, 0xFF, 0xFF};
    StoredItemHeader header;
    ASSERT_EQ(ParseItemHeader(stored, header), 12u);
    EXPECT_EQ(header.lead, 0x1E);
    EXPECT_EQ(header.itemByte, 0x07);
    EXPECT_EQ(header.length, 0x1234);
    EXPECT_EQ(header.width, 2);
    EXPECT_EQ(header.kind, 0x010A);
    EXPECT_EQ(header.flags, 0x001FFF3Fu);  // bits 6, 7 and 21-31 dropped

    // The mask must hold on writing too: all ones set in the struct come out as 3F FF 1F 00, the
    // same 0x001FFF3F.
    header.flags = 0xFFFFFFFF;
    std::array<uint8_t, 12> written{};
    ASSERT_EQ(FormatItemHeader(header, written), 12u);
    const std::array<uint8_t, 12> expected = {0x1E, 0x07, 0x34, 0x12, 0x02, 0x00, 0x0A, 0x01, 0x3F, 0xFF, 0x1F, 0x00};
    EXPECT_EQ(written, expected);
}

TEST(StoredItemHeaders, ExtendedHeaderRoundTripsWithItsSecondFlagMask) {
    StoredItemHeaderEx header;
    header.header.length = 30;
    header.header.kind = 0x20;
    header.header.flags = 0x00000101;
    header.flags2 = 0xFFFFFFFF;
    header.extra1 = 5;
    header.extra2 = 6;
    header.values = {1, 0x0203, 3, 4, 5, 0xFFFF};
    std::array<uint8_t, 30> bytes{};
    ASSERT_EQ(FormatItemHeaderEx(header, bytes), 30u);
    // The second flags start at byte 12, right after the plain header, and all ones are cut to
    // 0x003F1F7F. The two extra bytes follow at 16 and 17, then six words from 18, which gives 18
    // + 12 = 30 bytes.
    EXPECT_EQ((std::vector<uint8_t>(bytes.begin() + 12, bytes.begin() + 22)),
              (std::vector<uint8_t>{0x7F, 0x1F, 0x3F, 0x00, 5, 6, 1, 0, 0x03, 0x02}));

    StoredItemHeaderEx back;
    ASSERT_EQ(ParseItemHeaderEx(bytes, back), 30u);
    EXPECT_EQ(back.header.length, 30);
    EXPECT_EQ(back.header.flags, 0x00000101u);
    EXPECT_EQ(back.flags2, 0x003F1F7Fu);
    EXPECT_EQ(back.values, header.values);
}

TEST(StoredItemHeaders, ShortBuffersParseNothingAndLeaveTheOutputAlone) {
    // One byte short of the 30 needed. The nonzero filler would show in the output if a parse
    // stored fields before checking the size.
    const std::vector<uint8_t> bytes(29, 0xAB);
    StoredItemHeaderEx ex;
    ex.extra1 = 9;
    EXPECT_EQ(ParseItemHeaderEx(bytes, ex), 0u);
    EXPECT_EQ(ex.extra1, 9);
    EXPECT_EQ(ex.header.lead, kStoredItemLead);

    StoredItemHeader item;
    StoredResultHeader result;
    StoredParagraphHeader paragraph;
    EXPECT_EQ(ParseItemHeader(std::span(bytes).first(11), item), 0u);
    EXPECT_EQ(ParseResultHeader(std::span(bytes).first(11), result), 0u);
    EXPECT_EQ(ParseParagraphHeader(std::span(bytes).first(3), paragraph), 0u);
    EXPECT_EQ(item.length, 0);
    EXPECT_EQ(result.values[0], 0);
    EXPECT_EQ(paragraph.length, 0);
}

TEST(StoredItemHeaders, SmallBlocksKeepTheirFixedBytes) {
    StoredParagraphHeader paragraph;
    // The 0x55 in byte 1 is accepted on reading but not kept, so this block does not round trip
    // byte for byte.
    const std::array<uint8_t, 4> storedParagraph = {0x1F, 0x55, 0x10, 0x02};
    ASSERT_EQ(ParseParagraphHeader(storedParagraph, paragraph), 4u);
    EXPECT_EQ(paragraph.length, 0x0210);
    std::array<uint8_t, 4> paragraphBytes{};
    ASSERT_EQ(FormatParagraphHeader(paragraph, paragraphBytes), 4u);
    EXPECT_EQ(paragraphBytes, (std::array<uint8_t, 4>{0x1F, 0x00, 0x10, 0x02}));  // byte 1 written as 0

    StoredResultHeader result;
    // Five words start at byte 2, so 2 + 5 * 2 = 12; the last pair 05 80 reads as 0x8005.
    const std::array<uint8_t, 12> storedResult = {1, 2, 1, 0, 2, 0, 3, 0, 4, 0, 0x05, 0x80};
    ASSERT_EQ(ParseResultHeader(storedResult, result), 12u);
    EXPECT_EQ(result.values, (std::array<uint16_t, 5>{1, 2, 3, 4, 0x8005}));
    std::array<uint8_t, 12> resultBytes{};
    ASSERT_EQ(FormatResultHeader(result, resultBytes), 12u);
    EXPECT_EQ(resultBytes, storedResult);

    // The flag 0x4000 has a low byte of 0, so a plain cut to one byte would lose it. It is written
    // as 1 because it is nonzero.
    const StoredItemParam8 param{7, 8, 0x0102, 0x0304, 0x4000};
    std::array<uint8_t, 8> paramBytes{};
    ASSERT_EQ(FormatItemParam8(param, paramBytes), 8u);
    EXPECT_EQ(paramBytes, (std::array<uint8_t, 8>{7, 8, 0x02, 0x01, 0x04, 0x03, 1, 0}));

    // Read back: the flag byte as 0 or 1; fewer than eight bytes read nothing.
    StoredItemParam8 read;
    ASSERT_EQ(ParseItemParam8(paramBytes, read), 8u);
    EXPECT_EQ(read.byte1, 7);
    EXPECT_EQ(read.byte2, 8);
    EXPECT_EQ(read.value1, 0x0102);
    EXPECT_EQ(read.value2, 0x0304);
    EXPECT_EQ(read.flag, 1);
    EXPECT_EQ(ParseItemParam8(std::span<const uint8_t>(paramBytes).first(7), read), 0u);
}

}  // namespace
}  // namespace vlk
