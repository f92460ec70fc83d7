/*
 * Checks CAttrBlock, a cursor on a block of keyed values stored inside the text itself. A block
 * has four units in front, entries of key, count and values in ascending key order, a two-unit
 * terminator and four units behind, so an empty one is 10 units long. Create, Attach or Locate
 * puts the cursor on a block, and the reading and editing calls then work on that block, reporting
 * by how much the text grew or shrank. Expected contents are compared with the whole text, so
 * damage to neighbouring characters shows as well.
 */
#include <gtest/gtest.h>

#include "control/textstore/attr_block.h"
#include "item_test_text.h"

namespace vlk {
namespace {

using namespace item_test;

// A block holding the given entries ({key, count, values...}) and the terminator.
std::u16string Block(const std::u16string& entries) { return Item(16, entries + Units({0xFFFF, 0})); }

class AttrBlockTest : public StoreTest {
protected:
    // Works on the store inherited from StoreTest, the same one that Fill writes and Text reads.
    CAttrBlock block{&store};
};

TEST_F(AttrBlockTest, KeysAreKeptInAscendingOrder) {
    Fill(u"text");
    int32_t length = 0;
    ASSERT_EQ(block.Create(0, length), 1);
    EXPECT_EQ(length, 10);
    EXPECT_EQ(Text(), Block(u"") + u"text");

    int32_t delta = 0;
    const char16_t five = 5;
    const char16_t hundred = 100;
    const char16_t pair[2] = {1, 2};
    // The change in length counts the key and the count as well as the values, so one value adds
    // 3. Keys are set in the order 80, 2, 36 to show that the block sorts them itself.
    ASSERT_EQ(block.SetValue(80, 1, &five, delta), 1);
    EXPECT_EQ(delta, 3);
    ASSERT_EQ(block.SetValue(2, 1, &hundred, delta), 1);
    ASSERT_EQ(block.SetValue(36, 2, pair, delta), 1);
    EXPECT_EQ(Text(), Block(Units({2, 1, 100, 36, 2, 1, 2, 80, 1, 5})) + u"text");
    EXPECT_EQ(block.Length(), 20);

    // Replacing values in place, longer and shorter.
    const char16_t three[3] = {7, 8, 9};
    // For a key already present just the difference in values counts: two to three gives 1, and
    // three to one gives -2.
    ASSERT_EQ(block.SetValue(36, 3, three, delta), 1);
    EXPECT_EQ(delta, 1);
    ASSERT_EQ(block.SetValue(36, 1, three, delta), 1);
    EXPECT_EQ(delta, -2);
    EXPECT_EQ(Text(), Block(Units({2, 1, 100, 36, 1, 7, 80, 1, 5})) + u"text");

    char16_t values[4] = {};
    int32_t count = 0;
    ASSERT_EQ(block.GetValue(80, values, 0, count), 1);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(values[0], 5);
    EXPECT_EQ(block.GetValue(3, values, 0, count), 0);
    int32_t keyPos = 0;
    int32_t logical = 0;
    // A miss still fills in the position. The entry of key 2 takes units 4 to 6, so 7 is where an
    // insertion would go.
    EXPECT_EQ(block.FindKey(3, keyPos, count, logical), 0);
    EXPECT_EQ(keyPos, 7);  // where key 3 belongs: before key 36
}

TEST_F(AttrBlockTest, RemovingTheOnlyKeyLeavesAnEmptyBlock) {
    Fill(Block(Units({5, 2, 1, 1})) + u"t");
    ASSERT_EQ(block.Attach(0), 1);
    int32_t removed = 0;
    EXPECT_EQ(block.RemoveKey(6, removed), 0);
    // Removes the key, its count and two values, 4 units together. The terminator stays, so the
    // block remains valid at 10 units.
    ASSERT_EQ(block.RemoveKey(5, removed), 1);
    EXPECT_EQ(removed, 4);
    EXPECT_EQ(Text(), Block(u"") + u"t");
    EXPECT_EQ(block.Length(), 10);
    int32_t length = 0;
    ASSERT_EQ(block.Delete(length), 1);
    EXPECT_EQ(length, 10);
    EXPECT_EQ(Text(), u"t");
    EXPECT_EQ(block.RemoveKey(5, removed), 0);  // detached
}

TEST_F(AttrBlockTest, RunKeyIsStoredRunLengthCodedUnder143) {
    Fill(Block(u""));
    ASSERT_EQ(block.Attach(0), 1);
    const char16_t values[4] = {0x21, 0x21, 0x21, 0x30};
    int32_t delta = 0;
    // Key 144 is stored as 143. The values become the total of 4 followed by pairs of a value and
    // its further repeats: 0x21 with 2, then 0x30 with 0. These five units plus key and count make
    // the 7.
    ASSERT_EQ(block.SetValue(144, 4, values, delta), 1);
    EXPECT_EQ(delta, 7);
    EXPECT_EQ(Text(), Block(Units({143, 5, 4, 0x21, 2, 0x30, 0})));
    int32_t count = 0;
    // Gives the decoded length of 4, not the 5 units stored, so it can be used to size a buffer
    // for GetValue. Both key numbers reach the same entry.
    ASSERT_EQ(block.GetValueLength(144, count), 1);
    EXPECT_EQ(count, 4);
    char16_t read[4] = {};
    ASSERT_EQ(block.GetValue(143, read, 0, count), 1);
    EXPECT_EQ(count, 4);
    EXPECT_EQ(std::u16string(read, 4), std::u16string(values, 4));
    ASSERT_EQ(block.GetValue(143, read, 2, count), 1);
    EXPECT_EQ(count, 2);
}

TEST_F(AttrBlockTest, RunKeyRecordsTravelInTheNeutralForm) {
    Fill(Block(u""));
    ASSERT_EQ(block.Attach(0), 1);
    CTextAttrRecord plain = CTextAttrRecord::Blank();
    plain.ToNeutral();
    CTextAttrRecord sized = plain;
    sized.CharSize = 353;
    // Values with low bits set split at a record change; a value without them takes the
    // record of the pair before it.
    const char16_t values[4] = {0x21, 0x21, 0x21, 0x30};
    const CTextAttrRecord records[4] = {sized, sized, plain, plain};
    int32_t delta = 0;
    // The record changes after the second 0x21, so the run splits into a pair with one repeat and
    // a pair with none. Seven values are stored instead of five.
    ASSERT_EQ(block.SetValueWithAttrs(143, 4, values, records, delta), 1);
    EXPECT_EQ(Text(), Block(Units({143, 7, 4, 0x21, 1, 0x21, 0, 0x30, 0})));
    CTextAttrRecord stored;
    // A pair's record sits on its value character. After the four leading units come key, count
    // and total, so the first value is at 4 + 3.
    EXPECT_TRUE(store.GetCharAttr(4 + 3, stored));
    EXPECT_EQ(stored.CharSize, 353);
    EXPECT_EQ(stored.Font, 0xFFFF);  // FromNeutral

    char16_t read[4] = {};
    CTextAttrRecord readRecords[4];
    int32_t count = 0;
    ASSERT_EQ(block.GetValueWithAttrs(143, read, readRecords, 0, count), 1);
    EXPECT_EQ(count, 4);
    EXPECT_EQ(readRecords[0], sized);
    EXPECT_EQ(readRecords[2], plain);
    EXPECT_EQ(readRecords[3], plain);
}

TEST_F(AttrBlockTest, UnmappedKeysKeepTheirNumberAndAreFoundAs143) {
    Fill(Block(u""));
    ASSERT_EQ(block.Attach(0), 1);
    const char16_t values[3] = {2, 9, 0};
    int32_t delta = 0;
    // Stores the values as given, without run-length coding, and leaves the key at 144. A search
    // for 143 must still find it.
    ASSERT_EQ(block.SetValueUnmapped(144, 3, values, nullptr, delta), 1);
    EXPECT_EQ(Text(), Block(Units({144, 3, 2, 9, 0})));
    int32_t valuePos = 0;
    int32_t count = 0;
    ASSERT_EQ(block.FindKeyPos(143, valuePos, count), 1);
    // Four leading units plus the key and its count.
    EXPECT_EQ(valuePos, 6);
    EXPECT_EQ(count, 3);
}

TEST_F(AttrBlockTest, LocateFindsTheBlockAfterFieldsMarkedForIt) {
    // The two fields differ in bit 0x20000 of their flags. That bit is what lets Locate pass over
    // the field and its parameter to the block behind them.
    const std::u16string marked = FieldItem(9, 0x20005) + Param(0, 1, u"t");
    const std::u16string plain = FieldItem(9, 0x5) + Param(0, 1, u"t");
    Fill(marked + Block(u"") + u"x" + plain + Block(u""));
    ASSERT_EQ(block.Locate(0), 1);
    EXPECT_EQ(block.Position(), 25);
    const int32_t plainStart = 25 + 10 + 1;
    // A block does follow this field too, but without the bit it is not taken as belonging to it.
    // A failed Locate also detaches the cursor, so it no longer stands on the earlier block.
    EXPECT_EQ(block.Locate(plainStart), 0);
    EXPECT_FALSE(block.IsAttached());
    EXPECT_EQ(block.Locate(25 + 10), 0);  // ordinary text
    EXPECT_EQ(block.Locate(plainStart + 25), 1);
}

TEST_F(AttrBlockTest, CopiesGoOutsideTheBlockOnly) {
    const std::u16string source = Block(Units({2, 1, 7, 144, 2, 3, 4}));
    Fill(u"ab" + source + u"cd");
    ASSERT_EQ(block.Attach(2), 1);
    int32_t copied = 0;
    // Position 5 lies inside the block, which covers units 2 to 18. Copying there would split the
    // source, so the call fails and the text is unchanged.
    EXPECT_EQ(block.CopyBlockTo(5, copied, false), 0);
    EXPECT_EQ(Text(), u"ab" + source + u"cd");

    ASSERT_EQ(block.CopyBlockTo(1, copied, false), 1);
    EXPECT_EQ(copied, static_cast<int32_t>(source.size()));
    // The copy is inserted in front and moves the source by its 17 units, from 2 to 19.
    EXPECT_EQ(block.Position(), 2 + copied);  // the cursor stays on its block
    EXPECT_EQ(Text(), u"a" + source + u"b" + source + u"cd");

    EXPECT_EQ(block.CopyBlockTo(block.Position(), copied, true), 0);  // not after the block
    const int32_t end = static_cast<int32_t>(Text().size());
    // With true the entry of key 144 is left out. Its key, count and two values are 4 units, so 13
    // of the 17 are copied.
    ASSERT_EQ(block.CopyBlockTo(end, copied, true), 1);
    EXPECT_EQ(copied, 13);
    EXPECT_EQ(Text().substr(static_cast<size_t>(end)), Block(Units({2, 1, 7})));
}

TEST_F(AttrBlockTest, DamagedBlocksAreReadAsAbsentAndLeftAlone) {
    // An entry count that runs past the block, and a length below the least block.
    const std::u16string overrun = Block(Units({2, 40, 1}));
    Fill(overrun + Units({0x1C, 16, 3, 0, 3, 0, 16, 0x1F}));
    // Attaching succeeds because the block's outer units are intact; the overrunning count comes
    // to light when entries are read.
    ASSERT_EQ(block.Attach(0), 1);
    char16_t values[2] = {};
    int32_t count = 0;
    int32_t delta = 0;
    EXPECT_EQ(block.GetValue(2, values, 2, count), 0);
    // Writing must fail as well, since the place for a new key cannot be found without walking
    // past the bad entry.
    EXPECT_EQ(block.SetValue(5, 1, values, delta), 0);
    EXPECT_EQ(block.Attach(static_cast<int32_t>(overrun.size())), 0);
    EXPECT_EQ(Text().substr(0, overrun.size()), overrun);
}

}  // namespace
}  // namespace vlk
