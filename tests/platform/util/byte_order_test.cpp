/*
 * Checks integers stored to and loaded from bytes in either order, at widths fixed at compile time
 * or chosen at run time, and then the span-bounded forms, readers, writers and an appender.
 * Expected bytes are written out by hand, so a store and a load that were wrong in the same way
 * would still fail. The readers and writers are driven past their end: the first call that does
 * not fit fails, moves nothing and makes the later calls fail too.
 */
#include "platform/util/byte_order.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <vector>

namespace byte_order_test {

using plat::ByteOrder;
using Bytes = std::vector<uint8_t>;

// Stores and loads one value of each width in both orders; the bytes are spelled out.
struct WidthCase {
    const char* name;
    Bytes big;
    Bytes little;
    // std::function hides the value's type, so cases of different widths fit one array.
    std::function<Bytes(ByteOrder)> store;      // the value's bytes through StoreInt
    std::function<bool(ByteOrder, const Bytes&)> loadsBack;  // LoadInt of the bytes is the value
};

// The little-endian bytes are the big-endian ones reversed: {0x12, 0x34} becomes {0x34, 0x12}.
// Both lambdas hold the value by copy, since they run after this call has returned.
template <class Value>
WidthCase Case(const char* name, Value value, Bytes big) {
    Bytes little(big.rbegin(), big.rend());
    auto store = [value](ByteOrder order) {
        Bytes out(sizeof(Value));
        if (order == ByteOrder::kBig) plat::StoreBig(out.data(), value);
        else plat::StoreLittle(out.data(), value);
        return out;
    };
    auto loadsBack = [value](ByteOrder order, const Bytes& bytes) {
        const Value loaded =
            order == ByteOrder::kBig ? plat::LoadBig<Value>(bytes.data()) : plat::LoadLittle<Value>(bytes.data());
        return loaded == value;
    };
    return {name, std::move(big), std::move(little), store, loadsBack};
}

TEST(ByteOrderTest, EachWidthInBothOrders) {
    // Negative values are expected in two's complement: -0x12345678 is 0xEDCBA987 + 1, hence ED CB
    // A9 88. Bytes that differ make a swapped order show, which -1 alone could not.
    const WidthCase cases[] = {
        Case<uint8_t>("u8", 0xA5, {0xA5}),
        Case<int8_t>("i8", -2, {0xFE}),
        Case<uint16_t>("u16", 0x1234, {0x12, 0x34}),
        Case<int16_t>("i16", -2, {0xFF, 0xFE}),
        Case<char16_t>("char16", u'\u6587', {0x65, 0x87}),
        Case<uint32_t>("u32", 0x89ABCDEF, {0x89, 0xAB, 0xCD, 0xEF}),
        Case<int32_t>("i32", -0x12345678, {0xED, 0xCB, 0xA9, 0x88}),
        Case<uint64_t>("u64", 0x0102030405060708, {1, 2, 3, 4, 5, 6, 7, 8}),
        Case<int64_t>("i64", -1, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}),
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.store(ByteOrder::kBig), c.big);
        EXPECT_EQ(c.store(ByteOrder::kLittle), c.little);
        EXPECT_TRUE(c.loadsBack(ByteOrder::kBig, c.big));
        EXPECT_TRUE(c.loadsBack(ByteOrder::kLittle, c.little));
    }
}

TEST(ByteOrderTest, RunTimeWidths) {
    const uint8_t bytes[] = {0x12, 0x34, 0x56, 0x78};
    // Indexed by width, so entry 0 is a filler for a loop that starts at 1. Three bytes 12 34 56
    // read as 0x123456 big-endian and 0x563412 little-endian.
    const uint32_t big[] = {0, 0x12, 0x1234, 0x123456, 0x12345678};
    const uint32_t little[] = {0, 0x12, 0x3412, 0x563412, 0x78563412};
    for (uint32_t width = 1; width <= 4; ++width) {
        SCOPED_TRACE(width);
        EXPECT_EQ(plat::LoadUnsigned<ByteOrder::kBig>(bytes, width), big[width]);
        EXPECT_EQ(plat::LoadUnsigned<ByteOrder::kLittle>(bytes, width), little[width]);
        uint8_t out[4] = {};
        // Below four bytes the value carries 0xAB in its top byte, above the stored part: at width
        // 2 it is 0xAB001234 and just 12 34 may reach out. At width 4 the factor is 0, as that
        // byte belongs to the value.
        plat::StoreUnsigned<ByteOrder::kBig>(out, big[width] | 0xAB000000u * (width < 4), width);
        EXPECT_TRUE(std::equal(out, out + width, bytes)) << "only the low bytes are stored";
        plat::StoreUnsigned<ByteOrder::kLittle>(out, little[width], width);
        EXPECT_TRUE(std::equal(out, out + width, bytes));
    }
    // One byte per character, the first in the highest place: 'V' is 0x56, '.' 0x2E, '0' 0x30 and
    // '1' 0x31. Checked when the test is compiled.
    static_assert(plat::FourCharTag("V.01") == 0x562E3031);
}

TEST(ByteOrderTest, RandomAccessStaysInsideTheSpan) {
    std::array<uint8_t, 6> bytes{};
    EXPECT_TRUE(plat::StoreAt<ByteOrder::kLittle>(std::span(bytes), 2, uint32_t{0x11223344}));
    EXPECT_EQ(bytes, (std::array<uint8_t, 6>{0, 0, 0x44, 0x33, 0x22, 0x11}));
    const std::array<uint8_t, 6> before = bytes;
    // Four bytes at 3 would end at 7 of 6; 6 is the end itself and 7 lies beyond it. SIZE_MAX
    // catches a check that adds, since SIZE_MAX + 4 wraps to 3 and would seem to fit.
    for (const size_t offset : {size_t{3}, size_t{6}, size_t{7}, SIZE_MAX}) {
        SCOPED_TRACE(offset);
        EXPECT_FALSE(plat::StoreAt<ByteOrder::kBig>(std::span(bytes), offset, uint32_t{0xFFFFFFFF}));
        uint32_t value = 7;
        EXPECT_FALSE(plat::LoadAt<ByteOrder::kBig>(std::span<const uint8_t>(bytes), offset, value));
        EXPECT_EQ(value, 7u);
    }
    EXPECT_EQ(bytes, before);
    uint16_t last = 0;
    // Two bytes at 4 end exactly at 6, so this last place is still allowed.
    EXPECT_TRUE(plat::LoadAt<ByteOrder::kBig>(std::span<const uint8_t>(bytes), 4, last));
    EXPECT_EQ(last, 0x2211);
}

TEST(ByteOrderTest, ReaderFailsAtTheEndAndStaysFailed) {
    const uint8_t bytes[] = {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07};
    plat::BigEndianReader reader{std::span<const uint8_t>(bytes)};
    EXPECT_EQ(reader.U16(), 0x0102);
    EXPECT_EQ(reader.I32(), 0x03040506);
    EXPECT_EQ(reader.U16(), 0) << "one byte left";
    EXPECT_FALSE(reader.Ok());
    EXPECT_EQ(reader.Position(), 6u) << "a failed read consumes nothing";
    EXPECT_EQ(reader.U8(), 0) << "the byte is there, but the reader has failed";
    uint8_t out[1] = {0xEE};
    EXPECT_FALSE(reader.ReadBytes(out));
    EXPECT_FALSE(reader.ReadInts(std::span<uint8_t>(out)));
    EXPECT_EQ(out[0], 0xEE);
    EXPECT_FALSE(reader.Skip(0));
    EXPECT_FALSE(reader.Ok());
}

TEST(ByteOrderTest, ReaderArraysAndSkips) {
    const uint8_t bytes[] = {0x00, 0x41, 0x30, 0x42, 0xAA, 0xBB, 0xCC};
    plat::LittleEndianReader reader{std::span<const uint8_t>(bytes)};
    char16_t units[2] = {};
    ASSERT_TRUE(reader.ReadInts(std::span<char16_t>(units)));
    EXPECT_EQ(units[0], u'\u4100');
    EXPECT_EQ(units[1], u'\u4230');
    ASSERT_TRUE(reader.Skip(2));
    EXPECT_EQ(reader.Remaining(), 1u);
    EXPECT_FALSE(reader.ReadInts(std::span<char16_t>(units, 1))) << "one byte left for a two-byte unit";
    EXPECT_EQ(units[0], u'\u4100');
    EXPECT_FALSE(reader.Skip(0));
}

TEST(ByteOrderTest, WriterWritesNothingThatDoesNotFit) {
    std::array<uint8_t, 7> bytes{};
    bytes.fill(0xEE);
    plat::LittleEndianWriter writer{std::span<uint8_t>(bytes)};
    writer.Write(uint16_t{0x0102});
    writer.Write(int32_t{-1});
    EXPECT_TRUE(writer.Ok());
    writer.Write(uint16_t{0x0304});  // one byte left
    EXPECT_FALSE(writer.Ok());
    writer.Write(uint8_t{0x05});  // would fit, but the writer has failed
    const uint8_t one[] = {0x06};
    writer.WriteInts(std::span<const uint8_t>(one));
    writer.WriteBytes(one);
    EXPECT_EQ(bytes, (std::array<uint8_t, 7>{0x02, 0x01, 0xFF, 0xFF, 0xFF, 0xFF, 0xEE}));
    EXPECT_EQ(writer.Position(), 6u);

    std::array<uint8_t, 3> small{};
    plat::BigEndianWriter arrays{std::span<uint8_t>(small)};
    const uint16_t two[] = {0x1122, 0x3344};
    // Two units need four bytes of three. The first would fit, yet neither is stored: an array
    // goes in whole or not at all.
    arrays.WriteInts(std::span<const uint16_t>(two));
    EXPECT_FALSE(arrays.Ok());
    EXPECT_EQ(small, (std::array<uint8_t, 3>{}));
}

TEST(ByteOrderTest, AppenderGrowsTheVector) {
    // The 0x99 already there must stay in front of what is appended.
    Bytes bytes = {0x99};
    plat::BigEndianAppender appender(bytes);
    appender.Append(uint16_t{0x0102});
    const uint32_t words[] = {0x03040506};
    appender.AppendInts(std::span<const uint32_t>(words));
    const uint8_t tail[] = {0x07};
    appender.AppendBytes(tail);
    EXPECT_EQ(bytes, (Bytes{0x99, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07}));
}

}  // namespace byte_order_test
