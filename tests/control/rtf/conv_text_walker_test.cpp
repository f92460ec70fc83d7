/*
 * Checks how the walker steps through stored text, where one element may be a single unit, a whole
 * item or an end mark. The fixture fills the store, a walker is opened over it, and a seek or a
 * step must return 1 before the element's properties are read. A call that finds no element
 * returns 0 and leaves the walker where it was.
 */
#include <gtest/gtest.h>

#include "control/rtf/conv_text_walker.h"
#include "tests/control/textstore/items/item_test_text.h"

namespace vlk::item_test {
namespace {

using ConvTextWalkerTest = StoreTest;

TEST_F(ConvTextWalkerTest, ElementsAreUnitsItemsAndEndMarks) {
    const std::u16string pair = FieldItem(65, 0x4) + Param(0, 1, u"p") + Param(1, 1, u"q");
    const std::u16string field = FieldItem(5, 0x4) + Param(0, 1, u"r");
    const std::u16string layout = Item(32, Units({1, 0, 0, 0}));
    Fill(pair + field + layout + u"\nx");
    CConvTextWalker walker(store, nullptr);

    ASSERT_EQ(walker.SeekTo(0), 1);
    EXPECT_TRUE(walker.IsField());
    EXPECT_EQ(walker.FieldKind(), 65);
    // The 12 units of the field and the 7 of its first parameter item. The parameter's text starts
    // at 19 and remains walkable.
    EXPECT_EQ(walker.Length(), 12 + 7) << "a pair field covers its header and one parameter item";

    ASSERT_EQ(walker.SeekTo(static_cast<int32_t>(pair.size())), 1);
    EXPECT_EQ(walker.FieldKind(), 5);
    EXPECT_EQ(walker.Length(), static_cast<int32_t>(field.size())) << "other fields cover their parameters";

    ASSERT_EQ(walker.Next(), 1);
    EXPECT_TRUE(walker.IsType32());
    EXPECT_EQ(walker.ItemKind(), 1);
    EXPECT_EQ(walker.ItemValue(), 0u);
    EXPECT_EQ(walker.DataLength(), 0);

    // At a layout item the next element of interest skips it and the line feed after it.
    ASSERT_EQ(walker.NextOfInterest(), 1);
    EXPECT_EQ(walker.Code(), u'x');
    EXPECT_EQ(walker.Next(), 0) << "no element past the text";
    EXPECT_EQ(walker.Code(), u'x');

    ASSERT_EQ(walker.SeekTo(12), 1);
    EXPECT_EQ(walker.ItemType(), 1) << "a parameter item";
    EXPECT_EQ(walker.Length(), 7);
    // The parameter item fills 12 to 18 and its text "p" is unit 19, so its end mark starts at 20.
    ASSERT_EQ(walker.SeekTo(20), 1);
    EXPECT_TRUE(walker.IsEndMark());
    EXPECT_EQ(walker.Length(), 5);
}

TEST_F(ConvTextWalkerTest, PositionsAreSavedOnAStack) {
    Fill(u"ab\ncd");
    CConvTextWalker walker(store, nullptr);
    EXPECT_EQ(walker.Pop(), 0) << "empty stack";
    ASSERT_EQ(walker.SeekTo(1), 1);
    ASSERT_EQ(walker.Push(), 1);
    // The line feed in this text does not count as a paragraph end, though NextLineStart below
    // stops after it.
    ASSERT_EQ(walker.NextParaEnd(), 0) << "no unit 12 or 14";
    ASSERT_EQ(walker.SeekTo(0), 1);
    ASSERT_EQ(walker.NextLineStart(), 1);
    EXPECT_EQ(walker.Code(), u'c');
    // Pop returns to the pushed position 1, whatever seeks and steps came in between.
    ASSERT_EQ(walker.Pop(), 1);
    EXPECT_EQ(walker.Position(), 1);
    EXPECT_EQ(walker.SeekTo(-1), 0);
    // The text has five units, so 4 is the last position and 5 is already outside.
    EXPECT_EQ(walker.SeekTo(5), 0);
    EXPECT_EQ(walker.Position(), 1) << "a failed seek stays";
}

TEST_F(ConvTextWalkerTest, ADamagedItemIsNoElement) {
    // An item whose length reaches past the text.
    Fill(Units({0x1C, 48, 40, 0, 1, 2}) + u"z");
    CConvTextWalker walker(store, nullptr);
    EXPECT_EQ(walker.SeekTo(0), 0);
    // Seeking to the unit behind the damaged ones works, because a seek depends on what stands at
    // its target and not on what comes before.
    EXPECT_EQ(walker.SeekTo(6), 1);
}

}  // namespace
}  // namespace vlk::item_test
