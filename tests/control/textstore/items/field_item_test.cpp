/*
 * Checks CFieldItem against the exact units it leaves in the store. Create, Open and the searches
 * set the position the object works at, and ReadData, SetParam, FindParam and Delete then act on
 * the field there. Expected texts are put together from FieldItem, Param and Item, so lengths and
 * positions can be counted by hand: a field item takes 12 units plus its data, a parameter 7 units
 * before its text and 5 behind it.
 */
#include <gtest/gtest.h>

#include "control/textstore/field_item.h"
#include "item_test_text.h"

namespace vlk {
namespace {

using namespace item_test;

class FieldItemTest : public StoreTest {
protected:
    CFieldItem field{&store};
};

TEST_F(FieldItemTest, CreateWithoutDataWritesTwelveUnits) {
    Fill(u"ab");
    int32_t length = 0;
    ASSERT_EQ(field.Create(1, 15, 0x300D87, 0, 0, nullptr, nullptr, length), 1);
    EXPECT_EQ(length, 12);
    EXPECT_EQ(Text(), u"a" + FieldItem(15, 0x300D87, u"", 0) + u"b");
    // A second object on the same store shows that the values come from the stored units and not
    // from what Create left in field.
    CFieldItem reopened(&store);
    ASSERT_EQ(reopened.Open(1), 1);
    EXPECT_EQ(reopened.Kind(), 15);
    EXPECT_EQ(reopened.Word(), 0);
    EXPECT_EQ(reopened.Flags(), 0x300D87u);
    EXPECT_EQ(reopened.DataLength(), 0);
    // Position 0 holds the letter "a"; the failed Open also drops the attachment made at 1.
    EXPECT_EQ(reopened.Open(0), 0);
    EXPECT_FALSE(reopened.IsAttached());
}

TEST_F(FieldItemTest, DataIsReadWithinItsLength) {
    int32_t length = 0;
    const char16_t data[3] = {0x1234, 0x0005, 9};
    ASSERT_EQ(field.Create(0, 25, 0x84, 3, 3, data, nullptr, length), 1);
    EXPECT_EQ(length, 15);
    char16_t read[3] = {};
    EXPECT_EQ(field.ReadData(1, 2, read, nullptr), 1);
    EXPECT_EQ(read[0], 5);
    // Index 2 plus 2 units ends at 4, past the 3 units of data, so the read fails.
    EXPECT_EQ(field.ReadData(2, 2, read, nullptr), 0);
    EXPECT_EQ(field.ReadData(-1, 1, read, nullptr), 0);
    // The first two data units form one integer, low unit first: 0x0005 * 0x10000 + 0x1234 =
    // 0x51234. Position 1 is inside the item, not at its start, and gives -1.
    EXPECT_EQ(CFieldItem::ReadFieldDataInt(&store, 0), 0x51234);
    EXPECT_EQ(CFieldItem::ReadFieldDataInt(&store, 1), -1);
}

TEST_F(FieldItemTest, ParametersStayInKeyOrder) {
    int32_t length = 0;
    ASSERT_EQ(field.Create(0, 15, 0x84, 0, 0, nullptr, nullptr, length), 1);
    int32_t delta = 0;
    // Keys are set in the order 4, 0, 2, so both later ones must go in front of key 4. The delta
    // is the change in text length, here 12 + 3 = 15.
    ASSERT_EQ(field.SetParam(4, 1, 3, u"fff", nullptr, delta), 1);
    EXPECT_EQ(delta, 15);
    ASSERT_EQ(field.SetParam(0, 1, 4, u"Note", nullptr, delta), 1);
    ASSERT_EQ(field.SetParam(2, 0, 1, u"m", nullptr, delta), 1);
    EXPECT_EQ(Text(), FieldItem(15, 0x84, u"", 0) + Param(0, 1, u"Note") + Param(2, 0, u"m") + Param(4, 1, u"fff"));

    int32_t pos = 0;
    EXPECT_EQ(field.FindParam(2, pos), 1);
    EXPECT_EQ(pos, 12 + 16);
    EXPECT_EQ(field.FindParam(3, pos), 0);
    EXPECT_EQ(pos, 12 + 16 + 13);  // where key 3 belongs

    // A text of 0 units leaves an empty parameter; other flags rewrite the header.
    ASSERT_EQ(field.SetParam(0, 3, 0, nullptr, nullptr, delta), 1);
    EXPECT_EQ(delta, -4);
    ASSERT_EQ(field.SetParam(4, 1, 2, u"gg", nullptr, delta), 1);
    EXPECT_EQ(delta, -1);
    EXPECT_EQ(Text(), FieldItem(15, 0x84, u"", 0) + Param(0, 3, u"") + Param(2, 0, u"m") + Param(4, 1, u"gg"));
}

TEST_F(FieldItemTest, DeleteTakesNestedFieldsWithTheCode) {
    const std::u16string nested = FieldItem(7, 0x5) + Param(0, 1, u"in");
    Fill(u"<" + FieldItem(5, 0x5) + Param(0, 1, u"a" + nested + u"b") + Param(1, 0, u"c") + u">");
    ASSERT_EQ(field.Open(1), 1);
    // The end is the position of ">", just behind the last parameter. The end mark of the nested
    // field must not be taken for that of the outer parameter 0.
    EXPECT_EQ(field.EndOfParams(), static_cast<int32_t>(Text().size()) - 1);
    int32_t length = 0;
    ASSERT_EQ(field.Delete(length), 1);
    EXPECT_EQ(Text(), u"<>");
    EXPECT_FALSE(field.IsAttached());
}

TEST_F(FieldItemTest, FindNextStepsOverItemsAndHonoursTheStart) {
    const std::u16string first = FieldItem(48, 0x100107, Joined(7)) + Param(0, 1, u"\x0002");
    const std::u16string nested = FieldItem(48, 0x100107, Joined(8)) + Param(0, 1, u"\x0002");
    const std::u16string block = Item(16, Units({1, 2, 0x1C, 0, 0xFFFF, 0}));
    Fill(first + block + u"x" + FieldItem(9, 0x5) + Param(0, 1, nested));
    const int32_t tab = static_cast<int32_t>(first.size() + block.size()) + 1;
    const int32_t inner = tab + 12 + 7;

    ASSERT_EQ(field.FindNext(0, -1, 1), 1);
    EXPECT_EQ(field.Position(), 0);
    // A last argument of 1 accepts a field at the start itself, 0 does not. The search must also
    // pass the block, whose values 0x1C, 0 look like the start of a field item.
    ASSERT_EQ(field.FindNext(0, -1, 0), 1);
    EXPECT_EQ(field.Position(), tab);
    ASSERT_EQ(field.FindNextOfKind(0, -1, 48, 0), 1);
    EXPECT_EQ(field.Position(), inner);
    EXPECT_EQ(field.FindNextOfKind(inner, -1, 48, 0), 0);
    EXPECT_EQ(field.FindNext(inner + 1, -1, 1), 0);
}

TEST_F(FieldItemTest, FindNextLooksNoFurtherThanTheChunkThatReachesTheEnd) {
    std::u16string text(300, u'.');
    const std::u16string marker = FieldItem(48, 0x100107, Joined(1)) + Param(0, 1, u"\x0002");
    text.replace(200, marker.size(), marker);
    Fill(text);
    EXPECT_EQ(field.FindNext(0, 100, 1), 0);  // the first chunk of 128 ends the search
    // With chunks of 128 units, 150 falls in the second one, which also covers 200. The end picks
    // the last chunk and is no limit on the position found.
    ASSERT_EQ(field.FindNext(0, 150, 1), 1);  // found in the chunk that reaches the end
    EXPECT_EQ(field.Position(), 200);
}

TEST_F(FieldItemTest, DamagedItemsEndTheSearch) {
    // A block of length 0 before a field: the search neither steps in place nor finds the field.
    Fill(Units({0x1C, 16, 0, 0, 0xFFFF, 0, 0, 0, 16, 0x1F}) + FieldItem(9, 0x5) + Param(0, 1, u"t"));
    EXPECT_EQ(field.FindNext(0, -1, 1), 0);
    // The field at 10 is intact, so the 0 above comes from stopping at the block.
    EXPECT_EQ(field.Open(10), 1);
    store.Clear();
    Fill(Units({0x1C, 0, 3, 0, 9, 0, 5, 0, 3, 0, 0, 0x1F}));
    EXPECT_EQ(field.Open(0), 0);
    EXPECT_EQ(field.FindNext(0, -1, 1), 0);
}

}  // namespace
}  // namespace vlk
