/*
 * Builds items with code 32 and code 48 in a store and compares the whole text, unit by unit,
 * after each edit. An item is framed by its code and its length at both ends, which costs 8 units,
 * and four fixed words bring the least item to 12. CCode32Item is attached to one item by Open,
 * and its reads and its deletion then work on that item, while CCode48Item is given the position
 * in each call. The calls report failure in different ways, so the exact return values matter.
 */
#include <gtest/gtest.h>

#include "control/textstore/code32_item.h"
#include "control/textstore/code48_item.h"
#include "item_test_text.h"

namespace vlk {
namespace {

using namespace item_test;

using Code32ItemTest = StoreTest;
using Code48ItemTest = StoreTest;

TEST_F(Code32ItemTest, InsertsOpensAndDeletesTheItem) {
    Fill(u"ab");
    CCode32Item item(&store);
    int32_t length = 0;
    // The length is 8 frame units, 4 words and 2 payload units, 14 in all. The 32-bit value is
    // stored low half first. Insert leaves the object unattached, so Open must follow before the
    // item can be read.
    ASSERT_EQ(item.Insert(1, 7, 0x12345678, 9, u"pq", 2, length), 1);
    EXPECT_EQ(length, 14);
    EXPECT_FALSE(item.IsAttached());
    EXPECT_EQ(Text(), u"a" + Item(32, Units({7, 0x5678, 0x1234, 9}) + u"pq") + u"b");

    ASSERT_EQ(item.Open(1), 1);
    Code32Header header;
    ASSERT_EQ(item.GetHeader(header), 1);
    EXPECT_EQ(header.firstWord, 7);
    EXPECT_EQ(header.value, 0x12345678u);
    EXPECT_EQ(header.secondWord, 9);
    EXPECT_EQ(header.payloadLength, 2);
    char16_t payload[2] = {};
    EXPECT_EQ(item.ReadPayload(1, 1, payload), 1);
    EXPECT_EQ(payload[0], u'q');
    // Two units from 1 would end at 3 in a payload of 2; such a read is refused and not shortened.
    EXPECT_EQ(item.ReadPayload(1, 2, payload), 0);
    EXPECT_EQ(item.ReadPayload(-1, 1, payload), 0);
    ASSERT_EQ(item.Delete(length), 1);
    EXPECT_EQ(length, 14);
    EXPECT_EQ(Text(), u"ab");
    EXPECT_EQ(item.Position(), 1);
    // Position 1 is kept after the deletion, but a failed Open leaves no item to read, and after
    // Release there is no store to open one in.
    EXPECT_EQ(item.Open(0), 0);
    EXPECT_EQ(item.GetHeader(header), 0);
    EXPECT_EQ(item.Release(), &store);
    EXPECT_EQ(item.Open(0), 0);
}

TEST_F(Code32ItemTest, EmptyPayloadAndRefusedInsertions) {
    CCode32Item item(&store);
    int32_t length = 0;
    ASSERT_EQ(item.Insert(0, 1, 2, 3, nullptr, 0, length), 1);
    EXPECT_EQ(length, 12);
    ASSERT_EQ(item.BindAndOpen(&store, 0), 1);
    char16_t payload[1] = {};
    // Reading nothing from an empty payload succeeds, unlike a read outside the payload.
    EXPECT_EQ(item.ReadPayload(0, 0, payload), 1);
    const std::u16string before = Text();
    EXPECT_EQ(item.Insert(0, 1, 2, 3, nullptr, 4, length), 0);  // payload missing
    EXPECT_EQ(item.Insert(99, 1, 2, 3, u"x", 1, length), 0);     // position past the text
    EXPECT_EQ(Text(), before);
}

TEST_F(Code32ItemTest, InsertWithBreakKeepsTheLowHalfOfTheValue) {
    // Returns 13, the 12 units of the item and the break. With the value 0 the first word is 1;
    // with 0x12345 it is 0 and only 0x2345 is stored.
    EXPECT_EQ(CCode32Item::InsertWithBreak(0, &store, 0), 13);
    EXPECT_EQ(CCode32Item::InsertWithBreak(13, &store, 0x12345), 13);
    EXPECT_EQ(Text(), Item(32, Units({1, 0, 0, 0})) + u"\n" + Item(32, Units({0, 0x2345, 0, 0})) + u"\n");
    EXPECT_EQ(CCode32Item::InsertWithBreak(0, nullptr, 1), 0);
}

// Stored lengths that no item can have: 0, with the sign bit set, below the least item.
TEST_F(Code32ItemTest, DamagedItemsAreNotOpened) {
    for (const std::u16string& damaged : {Units({0x1C, 32, 0, 0, 1, 2, 3, 4, 0, 0, 32, 0x1F}),
                                          Units({0x1C, 32, 0xFFFF, 0xFFFF, 1, 2, 3, 4, 0, 0, 32, 0x1F}),
                                          Units({0x1C, 32, 9, 0, 1, 2, 3, 4, 9, 0, 32, 0x1F})}) {
        store.Clear();
        Fill(damaged);
        CCode32Item item(&store);
        EXPECT_EQ(item.Open(0), 0);
        CCode48Item items(&store);
        EXPECT_FALSE(items.IsCode48At(0));
    }
    store.Clear();
    Fill(Units({0x1C, 48, 11, 0, 1, 2, 3, 0, 11, 0, 48, 0x1F}));
    CCode48Item items(&store);
    EXPECT_EQ(items.GetLength(0), -1);
    EXPECT_EQ(items.GetValue1(0), 0xFFFF);
    EXPECT_EQ(items.Delete(0), 1);
    // Nothing was deleted: the count is the 12 units put in and the store's own end unit.
    EXPECT_EQ(store.GetCount(), 13);
}

TEST_F(Code48ItemTest, TheTextBitFollowsTheText) {
    Fill(u"z");
    CCode48Item items(&store);
    // Bit 0 of the flag word is set from the text and not from the caller: 3 without text is
    // stored as 2, and 0 with text as 1.
    EXPECT_EQ(items.Insert(0, 1, 2, 3, 0x0003, 0, nullptr, nullptr), 12);
    EXPECT_EQ(items.GetFlags(0), 0x0002);
    EXPECT_EQ(items.Insert(12, 4, 5, 6, 0, 3, u"abc", nullptr), 16);
    EXPECT_EQ(items.GetFlags(12), 0x0001);
    EXPECT_EQ(Text(), Item(48, Units({1, 2, 3, 2})) + Item(48, Units({4, 5, 6, 1, 3}) + u"abc") + u"z");

    EXPECT_EQ(items.GetValue1(12), 4);
    EXPECT_EQ(items.GetValue3(12), 6);
    EXPECT_EQ(items.GetValue2(28), 0xFFFF);
    EXPECT_EQ(items.GetTextLength(12), 3);
    EXPECT_EQ(items.GetTextLength(28), 0xFFFF);
    char16_t text[3] = {};
    EXPECT_EQ(items.GetText(12, text, 3), 3);
    EXPECT_EQ(std::u16string(text, 3), u"abc");
    EXPECT_EQ(items.GetText(12, text, 2), 0);
    EXPECT_EQ(items.GetText(0, text, 3), 0);
    EXPECT_EQ(items.SetValue1(0, 9), 1);
    // SetValue3 answers 0xFFFF where there is no item, but SetValue2 answers 0, so callers cannot
    // check both in the same way.
    EXPECT_EQ(items.SetValue3(28, 9), 0xFFFF);
    EXPECT_EQ(items.SetValue2(28, 9), 0);
}

TEST_F(Code48ItemTest, TextLengthIsZeroWithoutTheTextBit) {
    // Unit 8 holds a number but the flag word says there is no text.
    Fill(Item(48, Units({1, 2, 3, 0, 7})));
    CCode48Item items(&store);
    EXPECT_EQ(items.GetTextLength(0), 0);
}

TEST_F(Code48ItemTest, SetTextRebuildsTheItemAroundItsValues) {
    CTextAttrRecord record = CTextAttrRecord::Blank();
    record.CharSize = 500;
    CCode48Item items(&store);
    ASSERT_EQ(items.Insert(0, 1, 2, 3, 0x10, 2, u"ab", &record), 15);
    // SetText returns the change in length. Two units for two give 0, which is also the answer
    // when there is no item; removing the text gives -3, for its two units and the count unit.
    EXPECT_EQ(items.SetText(0, 2, u"cd"), 0);
    EXPECT_EQ(items.GetLength(0), 15);
    EXPECT_EQ(items.SetText(0, 0, nullptr), -3);
    EXPECT_EQ(Text(), Item(48, Units({1, 2, 3, 0x10})));
    Code48Header header;
    CTextAttrRecord first;
    ASSERT_EQ(items.ReadHeader(0, header, &first), 1);
    EXPECT_EQ(first.CharSize, 500);
    EXPECT_EQ(header.textLength, 0);
    EXPECT_EQ(items.SetText(3, 1, u"x"), 0);
}

TEST_F(Code48ItemTest, SetTextThatCannotInsertKeepsTheOldItem) {
    CCode48Item items(&store);
    ASSERT_EQ(items.Insert(0, 1, 2, 3, 0, 2, u"ab", nullptr), 15);
    const std::u16string before = Text();
    std::u16string tooLong(0x10000, u'x');  // more than the count unit can hold
    EXPECT_EQ(items.SetText(0, static_cast<int32_t>(tooLong.size()), tooLong.data()), 0);
    EXPECT_EQ(Text(), before);
}

TEST_F(Code48ItemTest, DeleteReportsWhatItRemoved) {
    Fill(u"q");
    CCode48Item items(&store);
    ASSERT_EQ(items.Insert(0, 1, 2, 3, 0, 0, nullptr, nullptr), 12);
    // An item has at least 12 units, so 1 cannot be mistaken for a removed length.
    EXPECT_EQ(items.Delete(12), 1);  // no item there
    EXPECT_EQ(items.Delete(0), 12);
    EXPECT_EQ(Text(), u"q");
}

}  // namespace
}  // namespace vlk
