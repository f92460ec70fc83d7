#include <gtest/gtest.h>

#include <string>

#include "control/areas/char_position.h"
#include "char_level_fixture.h"

namespace vlk {
namespace {

using CharPositionTest = CharLevelTest;

// A stray trailer, a field item with one parameter "Z", an item whose length reaches far past
// the text, one whose length is below the least length, a trailer that claims more units than
// lie before it, and an item start cut off by the end of the text.
const std::u16string kItems{
    0x1F,                                                      // 0
    0x1C, 0, 12, 0, 5, 0, 4, 0, 12, 0, 0, 0x1F,                // 1-12 field item
    0x1C, 1, 7, 0, 0, 1, 0x1D,                                 // 13-19 parameter item
    u'Z',                                                      // 20
    0x1E, 5, 0, 1, 0x1F,                                       // 21-25 end mark
    0x1C, 16, 0xFFFF, 0x7FFF, u'q',                            // 26-30 length past the text
    0x1C, 0, 3, 0, u'r',                                       // 31-35 length below the least
    0x3E8, 0, 0, 0x1F,                                         // 36-39 trailer of 1000 units
    0x1C, 0,                                                   // 40-41 cut off
};

TEST_F(CharPositionTest, ItemQueriesAnswerSoundItemsAndStepOneUnitOverDamagedOnes) {
    Insert(0, kItems);
    struct Case {
        int32_t pos;
        int32_t type;          // GetItemTypeAt(pos, 0)
        int32_t length;        // GetItemLengthAt(pos, 0)
        int32_t endingLength;  // GetItemLengthEndingAt(pos, 0)
    };
    const Case cases[] = {
        {0, -1, 1, 1},      // a trailer below position 3 closes nothing
        {1, 0, 12, 1},      // the field item
        {12, 0, 1, 12},     // its trailer
        {13, 1, 7, 1},      // the parameter item
        {19, -1, 1, 7},     // the parameter header's end
        {20, -1, 1, 1},     // plain text
        {25, 1, 1, 5},      // the end mark's last unit
        {26, 16, 1, 1},     // a length past the text is not stepped by
        {31, 0, 1, 1},      // nor one below the least length
        {39, 0, 1, 1},      // a trailer longer than the text before it
        {40, 0, 1, 1},      // a length cut off by the end of the text
        {-3, -1, 1, 1},
        {5000, -1, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pos);
        EXPECT_EQ(body.GetItemTypeAt(c.pos, 0), c.type);
        EXPECT_EQ(body.GetItemLengthAt(c.pos, 0), c.length);
        EXPECT_EQ(body.GetItemLengthEndingAt(c.pos, 0), c.endingLength);
    }
    // A given code is taken as the unit at the position.
    EXPECT_EQ(body.GetItemLengthAt(20, 0x1C), 1);
    EXPECT_EQ(body.GetItemTypeAt(13, u'a'), -1);
    EXPECT_EQ(body.ReadItemTypeAt(1), 0);
    EXPECT_EQ(body.ReadItemTypeAt(5000), -1);
}

TEST_F(CharPositionTest, WalkingOverDamagedItemsAndFarPositionsEnds) {
    Insert(0, kItems + u"tail");
    body.SelectPosition(0);
    body.SelectPosition(static_cast<int32_t>(kItems.size()) + 2);
    EXPECT_EQ(body.GetCurrentCode(), u'i');
    // The field item at 1 has its parameter: walking back to 0 leaves whatever was entered.
    body.SelectPosition(0);
    EXPECT_EQ(body.GetFieldDepth(), 0);
    // A position far past the text walks no further than the text.
    body.SelectPosition(0x7FFFFFF0);
    EXPECT_EQ(body.GetCurrentCode(), 0);
    EXPECT_EQ(body.GetCurrentRecord(), CTextAttrRecord::Blank());
    body.SelectPosition(1);
    EXPECT_EQ(body.GetCurrentCode(), 0x1C);
}

TEST_F(CharPositionTest, ElementBlockServesEightElementsUntilInvalidated) {
    Insert(0, u"abcdefghijklmnop");
    CElementBlock block;
    block.Bind(store);
    EXPECT_EQ(block.ReadItemTypeAt(2), -1);
    EXPECT_EQ(block.BlockFirst(), 2);
    EXPECT_EQ(block.BlockLast(), 2 + CElementBlock::kCapacity);
    EXPECT_EQ(block.Current().Unit, u'c');
    // Inside the block nothing is read again: a change of the store shows only after a refill.
    const char16_t changed[] = {u'X', u'Y'};
    ASSERT_EQ(store->SetChars(9, 2, changed), 2);
    EXPECT_EQ(block.ReadItemTypeAt(9), -1);
    EXPECT_EQ(block.Current().Unit, u'j');
    // Across the boundary the block is refilled from there.
    EXPECT_EQ(block.ReadItemTypeAt(10), -1);
    EXPECT_EQ(block.BlockFirst(), 10);
    EXPECT_EQ(block.Current().Unit, u'Y');
    block.Invalidate();
    EXPECT_EQ(block.BlockFirst(), -1);
    EXPECT_EQ(block.Current().Position, -1);
    char16_t unit = 0;
    CTextAttrRecord record;
    EXPECT_TRUE(block.ReadElement(9, unit, record));
    EXPECT_EQ(unit, u'X');
    EXPECT_FALSE(block.ReadElement(-1, unit, record));
}

TEST_F(CharPositionTest, ReadingElementsAheadRefillsTheBlockUpToTheTextEnd) {
    Insert(0, u"abcdefghij");
    CElementBlock block;
    block.Bind(store);
    char16_t unit = 0;
    CTextAttrRecord record;
    const int32_t count = store->GetCount();
    for (int32_t pos = 0; pos < count; ++pos) {
        ASSERT_TRUE(block.ReadElement(pos, unit, record)) << pos;
        EXPECT_EQ(unit, store->GetChar(pos)) << pos;
        EXPECT_LE(block.BlockFirst(), pos);
        EXPECT_GT(block.BlockLast(), pos);
    }
    EXPECT_LE(block.BlockLast(), count);  // a block holds only what the store has
    EXPECT_FALSE(block.ReadElement(count, unit, record));
    EXPECT_EQ(unit, 0);
    EXPECT_TRUE(IsBlankTextRecord(record));
    EXPECT_EQ(block.BlockFirst(), -1);
}

TEST_F(CharPositionTest, SelectingKeepsTheElementUntilTheCachesAreInvalidated) {
    Insert(0, u"abcdef");
    EXPECT_EQ(body.SelectPosition(3), 0u);
    EXPECT_EQ(body.GetCurrentCode(), u'd');
    const char16_t changed = u'Q';
    ASSERT_EQ(store->SetChars(3, 1, &changed), 1);
    body.SelectPosition(3);  // the same position answers at once
    EXPECT_EQ(body.GetCurrentCode(), u'd');
    body.SelectPosition(-4);  // a negative position changes nothing
    EXPECT_EQ(body.GetCurrentPosition(), 3);
    body.InvalidateElementCaches();
    EXPECT_EQ(body.GetCurrentPosition(), CTextAreaContext::kNone);
    body.SelectPosition(3);
    EXPECT_EQ(body.GetCurrentCode(), u'Q');
}

// "abcdefgh", field A (kind 5, record blue) around "pq", field B (a hyperlink) around "xy",
// "rs", then "tuvwxyz".
class NestedFieldsTest : public CharLevelTest {
protected:
    NestedFieldsTest() {
        Insert(0, u"abcdefghpqXYrstuvw");
        Wrap(Find(u'X'), 2, CFieldNesting::kHyperlinkKind);
        const int32_t p = Find(u'p');
        const int32_t s = Find(u's');
        Wrap(p, s - p + 1, 5);
        fieldA = p;
        CTextAttrRecord blue = CTextAttrRecord::Blank();
        blue.CharColor = 0x0000FF;
        blue.Flags |= CTextAttrRecord::kNotBlank;
        SetRecord(fieldA, blue);
    }
    int32_t fieldA = -1;
};

TEST_F(NestedFieldsTest, WalkingEntersAndLeavesTheFieldsInBothDirections) {
    struct Step {
        char16_t unit;
        int32_t depth;
        uint32_t color;
    };
    // Forward through both fields, out again, then back in from the end.
    const Step steps[] = {{u'a', 0, 0}, {u'q', 1, 0x0000FF}, {u'Y', 2, 0xFF0000}, {u'r', 1, 0x0000FF},
                          {u'w', 0, 0}, {u'X', 2, 0xFF0000}, {u'p', 1, 0x0000FF}, {u'b', 0, 0}};
    for (const Step& step : steps) {
        SCOPED_TRACE(static_cast<char>(step.unit));
        body.SelectPosition(Find(step.unit));
        EXPECT_EQ(body.GetFieldDepth(), step.depth);
        EXPECT_EQ(body.GetCharColor(), step.color);
        // The walk agrees with nesting computed afresh at the position.
        CBodyAreaContext fresh(model, body.GetAreaDescriptor());
        ASSERT_EQ(fresh.Open(), 1);
        EXPECT_EQ(fresh.SetFieldNesting(Find(step.unit), 8), 1);
        EXPECT_EQ(fresh.GetFieldDepth(), step.depth);
        EXPECT_EQ(fresh.GetCharColor(), step.color);
    }
}

TEST_F(NestedFieldsTest, HyperlinkGivesItsColourAndUnderlineFromTheFieldLevel) {
    ASSERT_EQ(body.SetFieldNesting(Find(u'X'), 8), 1);
    EXPECT_EQ(body.GetInnermostFieldKind(), CFieldNesting::kHyperlinkKind);
    EXPECT_NE(body.GetParaStateFlags() & CTextAreaContext::kFieldRecordsApply, 0u);
    EXPECT_EQ(body.GetUnderLine(u'X'), 1);
    EXPECT_EQ(body.GetDecoColor(u'X'), 0xFF0000);
    EXPECT_EQ(body.GetUnderLine(u'\r'), 0);  // a break character has none
    // Only as many fields as asked for, the outermost dropped first.
    ASSERT_EQ(body.SetFieldNesting(Find(u'X'), 1), 1);
    EXPECT_EQ(body.GetFieldDepth(), 1);
    EXPECT_EQ(body.GetInnermostFieldKind(), CFieldNesting::kHyperlinkKind);
    EXPECT_EQ(body.SetFieldNesting(-1, 1), 0);
    ASSERT_EQ(body.SetFieldNesting(Find(u'X'), -5), 1);
    EXPECT_EQ(body.GetFieldDepth(), 0);
}

TEST(FieldNestingTest, NestingBeyondTheLimitIsCountedAndUnwoundInOrder) {
    CFieldNesting nesting;
    CTextAttrRecord red = CTextAttrRecord::Blank();
    red.CharColor = 0xFF;
    red.Flags |= CTextAttrRecord::kNotBlank;
    for (int32_t i = 0; i < kMaxFieldNesting + 3; ++i) nesting.Enter(5, i, i == 0 ? red : CTextAttrRecord::Blank());
    EXPECT_EQ(nesting.Depth(), kMaxFieldNesting + 3);
    EXPECT_EQ(nesting.OutermostFirst().size(), static_cast<size_t>(kMaxFieldNesting));
    EXPECT_FALSE(nesting.RecordsApply());
    for (int32_t i = 0; i < kMaxFieldNesting + 2; ++i) nesting.Leave();
    EXPECT_EQ(nesting.Depth(), 1);
    EXPECT_TRUE(nesting.RecordsApply());
    EXPECT_EQ(nesting.InnermostFirst().front().CharColor, 0xFFu);
    nesting.Leave();
    nesting.Leave();  // nothing left to leave
    EXPECT_EQ(nesting.Depth(), 0);
    EXPECT_FALSE(nesting.RecordsApply());
}

}  // namespace
}  // namespace vlk
