// Memo fields: their data block with its byte count checked against the units that hold it,
// and the handler that inserts, reads and changes them.

#include <gtest/gtest.h>

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "control/fieldhandlers/memo_field.h"
#include "common/macro_value.h"
#include "control/fieldhandlers/memo_field_handler.h"
#include "control/fieldhandlers/memo_value.h"
#include "tests/control/fieldhandlers/field_text_fixture.h"

namespace vlk::testing {
namespace {

// Checks memo data from the bottom up: the block of 16-bit units, the typed value kept in its
// bytes, and the handler that stores such a block in a field of the body. A block is a mark, a
// name of up to 15 units with its terminator, the byte count, and from unit 19 the bytes, two to a
// unit. Decoding has to distrust all of these, because the units come out of stored text. The
// handler tests insert first, then read or write through a position at or inside the field.
TEST(MemoDataTest, BlocksRoundTripAndKeepTheirLayout) {
    struct Case {
        std::u16string name;
        std::vector<uint8_t> value;
        size_t units;
    };
    const Case cases[] = {
        {u"", {}, 20},
        {u"kind", {0x41}, 20},
        {u"kind", {0x41, 0x42, 0x43}, 21},
        {u"abcdefghijklmno", std::vector<uint8_t>(100, 7), 70},
    };
    for (const Case& c : cases) {
        std::vector<char16_t> units;
        ASSERT_TRUE(memo_data::Encode(c.name, c.value, 0, units));
        EXPECT_EQ(units.size(), c.units);
        EXPECT_EQ(units[0], 1);
        EXPECT_EQ(units[17], c.value.size());
        std::u16string name;
        std::vector<uint8_t> value;
        ASSERT_TRUE(memo_data::Decode(units, name, value));
        EXPECT_EQ(name, c.name);
        EXPECT_EQ(value, c.value);
    }
    std::vector<char16_t> units;
    ASSERT_TRUE(memo_data::Encode(u"a name longer than fifteen", std::vector<uint8_t>{1, 2}, 0, units));
    EXPECT_EQ(units[16], 0) << "the name is cut to 15 units and terminated";
    EXPECT_EQ(units[19], 0x0201) << "two bytes a unit, the lower first";
}

TEST(MemoDataTest, DamagedBlocksAreRefused) {
    std::vector<char16_t> units;
    ASSERT_TRUE(memo_data::Encode(u"k", std::vector<uint8_t>{1, 2, 3, 4}, 0, units));
    std::u16string name;
    std::vector<uint8_t> value;
    // The block is taken by value, so each case damages its own copy. The name and value outputs
    // are shared and hold whatever the last call left.
    auto decode = [&](std::vector<char16_t> block) { return memo_data::Decode(block, name, value); };
    std::vector<char16_t> claimsMore = units;
    // Four bytes make a block of 20 + 4 / 2 = 22 units. The three units from 19 on can hold six
    // bytes, and this claims seven.
    claimsMore[17] = static_cast<char16_t>((units.size() - 19) * 2 + 1);
    EXPECT_FALSE(decode(claimsMore)) << "a byte count beyond the block";
    std::vector<char16_t> huge = units;
    // The count of 4 in unit 17 would still fit, so the decoder has to take unit 18 into account
    // as well.
    huge[18] = 0xFFFF;
    EXPECT_FALSE(decode(huge));
    // Eighteen units end before unit 19, where the bytes begin.
    EXPECT_FALSE(decode(std::vector<char16_t>(units.begin(), units.begin() + 18)));
    std::vector<char16_t> badMark = units;
    badMark[0] = 2;
    EXPECT_FALSE(decode(badMark));
    std::vector<char16_t> unterminated = units;
    // With no terminator in units 1 to 16 the block is still accepted, and the name stops at 15
    // units instead of running on into the count.
    for (size_t i = 1; i <= 16; ++i) unterminated[i] = u'x';
    ASSERT_TRUE(decode(unterminated));
    EXPECT_EQ(name.size(), 15u);
}

TEST(MemoValueTest, StoredBytesThatNoValueWouldLeaveAreRefused) {
    namespace type = kelto::macro_type;
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        bool read;
        uint32_t type;
    };
    // The first byte is the type and the rest its content, low byte first: FE FF FF FF is -2, and
    // 42 30 is the unit 0x3042. The double has all its eight bytes and is still refused, so a
    // fitting length is not enough.
    const Case cases[] = {
        {"no bytes: the empty value", {}, true, type::kEmpty},
        {"a long", {type::kLong, 0xFE, 0xFF, 0xFF, 0xFF}, true, type::kLong},
        {"a string of one unit", {type::kString, 0x42, 0x30}, true, type::kString},
        {"a long cut short", {type::kLong, 1, 2}, false, type::kEmpty},
        {"a long with a byte more", {type::kLong, 1, 2, 3, 4, 5}, false, type::kEmpty},
        {"a string of half a unit", {type::kString, 0x42}, false, type::kEmpty},
        {"a number with a fraction", {type::kDouble, 0, 0, 0, 0, 0, 0, 0xF0, 0x3F}, false, type::kEmpty},
        {"an object", {type::kObject, 0, 0, 0, 0}, false, type::kEmpty},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        kelto::CMacroValue value;
        // The 7 shows that a refused read empties the value instead of leaving the old one in
        // place.
        value.SetLong(7);
        EXPECT_EQ(memo_value::Deserialize(c.bytes, value), c.read);
        EXPECT_EQ(value.GetType(), c.type);
        if (c.type == type::kLong) EXPECT_EQ(value.ToLong(), -2);
    }
}

class MemoFieldHandlerTest : public FieldTextFixture {};

TEST_F(MemoFieldHandlerTest, InsertedMemoReadsBackAndShowsItsCaption) {
    SetBodyText(u"ab");
    CMemoFieldSettings memo{u"メモ", u"note", {1, 2, 3}};
    CMemoFieldHandler inserter(EditRoot(), At(1));
    ASSERT_EQ(inserter.Insert(memo), 1);
    EXPECT_EQ(ShownText(), u"aメモb");
    CMemoFieldSettings read;
    // Three bytes make a block of 20 + 3 / 2 = 21 units, which places the caption. One further is
    // its second character, so a position inside the shown text finds the field.
    CMemoFieldHandler reader(EditRoot(), At(ResultOf(1, 21) + 1));
    ASSERT_EQ(reader.GetMemo(read), 1);
    EXPECT_EQ(read.caption, u"メモ");
    EXPECT_EQ(read.kindName, u"note");
    EXPECT_EQ(read.value, memo.value);
    CMemoFieldHandler outside(EditRoot(), At(0));
    // The earlier read filled these settings, so a failed read has to clear them.
    EXPECT_EQ(outside.GetMemo(read), 0);
    EXPECT_TRUE(read.caption.empty() && read.value.empty());
}

TEST_F(MemoFieldHandlerTest, ARefusedPositionChangesNothing) {
    SetBodyText(u"ab");
    ASSERT_GT(AddField(1, 49, u"XY", 1u << 20), 0);
    const std::u16string before = BodyText();
    CMemoFieldHandler handler(EditRoot(), At(ResultOf(1) + 1));
    EXPECT_EQ(handler.Insert(CMemoFieldSettings{u"c", u"k", {}}), 0);
    EXPECT_EQ(handler.GetRefusal(), 0x01010FEF);
    EXPECT_EQ(BodyText(), before);
}

TEST_F(MemoFieldHandlerTest, ALongerValueGrowsTheBlockAndAShorterOneKeepsIt) {
    SetBodyText(u"ab");
    CMemoFieldHandler inserter(EditRoot(), At(1));
    ASSERT_EQ(inserter.Insert(CMemoFieldSettings{u"c", u"k", std::vector<uint8_t>(10, 1)}), 1);
    // Takes the three shown characters off the unit count, leaving what the field itself needs.
    // The measure holds while the caption is one character long.
    auto blockUnits = [&] { return Body()->GetCount() - 1 - static_cast<int32_t>(std::u16string(u"abc").size()); };
    const int32_t before = blockUnits();
    CMemoFieldHandler writer(EditRoot(), At(1));  // at the field's start
    ASSERT_EQ(writer.SetMemo(CMemoFieldSettings{u"", u"", std::vector<uint8_t>(30, 2)}, CMemoFieldHandler::kSetValue), 1);
    // Ten bytes need 25 units and thirty need 35.
    EXPECT_EQ(blockUnits(), before + 10);
    ASSERT_EQ(writer.SetMemo(CMemoFieldSettings{u"", u"", std::vector<uint8_t>(4, 3)}, CMemoFieldHandler::kSetValue), 1);
    // Four bytes would fit in 22 units, but the block stays at 35. The byte count, not the block
    // size, therefore says how long the value is.
    EXPECT_EQ(blockUnits(), before + 10);
    // The flags choose which members are used: the empty value here does not erase the stored one,
    // just as the empty caption and name were ignored above.
    ASSERT_EQ(writer.SetMemo(CMemoFieldSettings{u"新しい", u"kind2", {}}, CMemoFieldHandler::kSetCaption |
                                                                          CMemoFieldHandler::kSetKindName), 1);
    CMemoFieldSettings read;
    ASSERT_EQ(writer.GetMemo(read), 1);
    EXPECT_EQ(read.caption, u"新しい");
    EXPECT_EQ(read.kindName, u"kind2");
    EXPECT_EQ(read.value, std::vector<uint8_t>(4, 3));
    EXPECT_EQ(ShownText(), u"a新しいb");
}

}  // namespace
}  // namespace vlk::testing
