/*
 * Drives a cursor over a text store that holds plain characters mixed with items, and checks what
 * the store holds after items are deleted. Use() builds a store and attaches the walker; then Seek
 * or NextItem places the cursor, the getters describe the item under it, and DeleteItem removes it
 * without moving the cursor. Since the cursor stays, whatever moves up into its place is examined
 * next, and this lets a loop of NextItem and DeleteItem clear a text, nested items included. Shown
 * parameter text outlives its field, while hidden text goes with it. Positions and lengths count
 * UTF-16 units.
 */
#include "control/styles/text_item_walker.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/control/textstore/items/item_test_text.h"
#include "tests/control/textstore/text_store_fixture.h"

namespace vlk {
namespace {

using namespace item_test;

// The item with its stored length (units 2 and 3) replaced.
std::u16string WithStoredLength(std::u16string item, uint32_t length) {
    // The length is 32 bits wide with the low half first: 0xFFFFFFF0 is stored as 0xFFF0, 0xFFFF.
    // The units of the item itself stay as they are, so length and content can disagree.
    item[2] = static_cast<char16_t>(length & 0xFFFF);
    item[3] = static_cast<char16_t>(length >> 16);
    return item;
}

const std::u16string kAttrBlock = Item(16, Units({1, 2, 3, 4}));  // 12 units
const std::u16string kCodeItem = Item(32, Units({7, 8, 9, 10}));  // 12 units
// 12 units for the field and 13 for its parameter, 25 together. Its shown "n" tells the outcomes
// apart: the field kept whole, "n" alone after its own deletion, or nothing when hidden text
// around it goes.
const std::u16string kNestedField = FieldItem(12, 0x85) + Param(0, 1, u"n");

class TextItemWalkerTest : public ::testing::Test {
protected:
    CTextStore& StoreWith(const std::u16string& text) {
        CTextStore& store = doc.NewStore();
        test::Append(store, text);
        return store;
    }
    // Attaching puts the cursor back to 0, so one walker serves a whole table of cases. A failed
    // ASSERT here leaves this helper, not the test that called it.
    void Use(const std::u16string& text) {
        store = &StoreWith(text);
        ASSERT_EQ(walker.Attach(store), 1);
    }

    // Declared before the walker, which is given a pointer to its control; members are built in
    // this order and destroyed in reverse, so the document outlives the walker.
    test::TestDocument doc;
    CTextItemWalker walker{&doc.control};
    CTextStore* store = nullptr;
};

TEST_F(TextItemWalkerTest, DeletesTheItemUnderTheCursor) {
    // The lengths add up from 12 units for a bare field and 12 plus its text for a parameter: a
    // field with "xy" and "zz" has 12 + 14 + 14 = 40. Such a field stands at 2, so its parameters
    // start at 14 and 28. A parameter's text begins 7 units in, which puts a nested field after
    // "x" at 14 + 7 + 1 = 22.
    const struct {
        const char* name;
        std::u16string items;    // stands between "ab" and "cd"
        int32_t seek;            // where the cursor is put
        int32_t type;            // of the item found there
        int32_t length;          // of the item found there
        std::u16string result;   // the text afterwards; the cursor stays where it was
    } cases[] = {
        {"attribute block", kAttrBlock, 2, 16, 12, u"abcd"},
        {"code item", kCodeItem, 2, 32, 12, u"abcd"},
        {"field without parameters", FieldItem(10, 0x80), 2, 0, 12, u"abcd"},
        {"shown then hidden parameter", FieldItem(10, 0x85) + Param(0, 1, u"xy") + Param(1, 0, u"zz"), 2, 0, 40,
         u"abxycd"},
        {"hidden then shown parameter", FieldItem(10, 0x85) + Param(0, 0, u"xy") + Param(1, 1, u"zz"), 2, 0, 40,
         u"abzzcd"},
        {"two shown parameters", FieldItem(10, 0x85) + Param(0, 1, u"xy") + Param(1, 1, u"zz"), 2, 0, 40,
         u"abxyzzcd"},
        {"kind 71 hides its key-0 parameter", FieldItem(71, 0x85) + Param(0, 1, u"xy") + Param(1, 1, u"zz"), 2, 0,
         40, u"abzzcd"},
        {"other kinds show a key-0 parameter", FieldItem(70, 0x85) + Param(0, 1, u"xy"), 2, 0, 26, u"abxycd"},
        {"empty shown parameter", FieldItem(10, 0x85) + Param(0, 1, u""), 2, 0, 24, u"abcd"},
        {"nested field kept in shown text", FieldItem(10, 0x85) + Param(0, 1, u"x" + kNestedField + u"y"), 2, 0,
         51, u"abx" + kNestedField + u"ycd"},
        {"nested field goes with hidden text", FieldItem(10, 0x85) + Param(0, 0, u"x" + kNestedField + u"y"), 2, 0,
         51, u"abcd"},
        {"parameter item takes its text and end mark", FieldItem(10, 0x85) + Param(0, 1, u"xy") + Param(1, 0, u"zz"),
         28, 1, 14, u"ab" + FieldItem(10, 0x85) + Param(0, 1, u"xy") + u"cd"},
        {"nested field inside a parameter", FieldItem(10, 0x85) + Param(0, 1, u"x" + kNestedField + u"y"), 22, 0, 25,
         u"ab" + FieldItem(10, 0x85) + Param(0, 1, u"xny") + u"cd"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Use(u"ab" + c.items + u"cd");
        ASSERT_EQ(walker.Seek(c.seek), 1);
        EXPECT_TRUE(walker.IsAtItem());
        EXPECT_EQ(walker.GetItemType(), c.type);
        EXPECT_EQ(walker.GetItemLength(), c.length);
        // A field goes with its parameters, but the text of the shown ones stays in place. Kind 71
        // is the exception: its parameter with key 0 is dropped even when marked as shown.
        EXPECT_EQ(walker.DeleteItem(), 1);
        EXPECT_EQ(test::TextOf(*store), c.result);
        EXPECT_EQ(walker.GetPosition(), c.seek);
    }
}

TEST_F(TextItemWalkerTest, ExaminesWhatFollowsAnItemAfterDeletingIt) {
    Use(u"ab" + kAttrBlock + kCodeItem + u"cd");
    ASSERT_EQ(walker.Seek(2), 1);
    ASSERT_EQ(walker.DeleteItem(), 1);
    // The code item moved from 14 to 2 when the 12 units before it went. The cursor did not move,
    // so its type and length must be worked out anew.
    EXPECT_EQ(walker.GetPosition(), 2);
    EXPECT_TRUE(walker.IsAtItem());
    EXPECT_EQ(walker.GetItemType(), 32);
    EXPECT_EQ(walker.GetItemLength(), 12);
}

TEST_F(TextItemWalkerTest, AnItemAtTheVeryEndIsRemovedUpToTheEndOfText) {
    const struct {
        const char* name;
        std::u16string item;
        int32_t seek;
        std::u16string result;
    } cases[] = {
        {"field", FieldItem(10, 0x85) + Param(0, 1, u"xy"), 2, u"abxy"},
        {"attribute block", kAttrBlock, 2, u"ab"},
        {"parameter item", FieldItem(10, 0x85) + Param(0, 1, u"xy"), 14, u"ab" + FieldItem(10, 0x85)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Use(u"ab" + c.item);
        ASSERT_EQ(walker.Seek(c.seek), 1);
        ASSERT_TRUE(walker.IsAtItem());
        // The store counts one unit more than the text has, so GetCount() - 1 is the position
        // after the last character. The field ends there: 2 + 12 + 14 = 28.
        EXPECT_EQ(walker.GetPosition() + walker.GetItemLength(), store->GetCount() - 1);
        ASSERT_EQ(walker.DeleteItem(), 1);
        EXPECT_EQ(test::TextOf(*store), c.result);
        // The end of the text is a valid place for the cursor, though no item can be found or
        // deleted there.
        EXPECT_EQ(walker.Seek(store->GetCount() - 1), 1);
        EXPECT_EQ(walker.NextItem(), 0);
        EXPECT_EQ(walker.DeleteItem(), 0);
    }
}

TEST_F(TextItemWalkerTest, WalkingAndDeletingEveryItemLeavesThePlainText) {
    Use(u"a" + kAttrBlock + u"b" + FieldItem(10, 0x85) + Param(0, 1, u"x" + kNestedField + u"y") + Param(1, 0, u"h") +
        u"c" + kCodeItem);
    int32_t removed = 0;
    // The loop needs no Seek, because after a deletion the cursor stands where the next item may
    // have moved up. The limit of 10 ends the loop should an item refuse to go away.
    while (walker.NextItem() == 1 && removed < 10) {
        ASSERT_EQ(walker.DeleteItem(), 1);
        ++removed;
    }
    // The four are the attribute block, the outer field, the nested field that its shown text
    // leaves behind, and the code item. The hidden "h" goes with the outer field.
    EXPECT_EQ(removed, 4);
    EXPECT_EQ(test::TextOf(*store), u"abxnyc");
}

TEST_F(TextItemWalkerTest, NextItemStaysOnAnItemAndFindsTheNextOne) {
    Use(u"ab" + kAttrBlock + u"cd" + kCodeItem);
    EXPECT_FALSE(walker.IsAtItem());
    ASSERT_EQ(walker.NextItem(), 1);
    EXPECT_EQ(walker.GetPosition(), 2);
    // A second call finds the same item again. A caller that keeps an item therefore has to move
    // the cursor off it before searching on.
    ASSERT_EQ(walker.NextItem(), 1);
    EXPECT_EQ(walker.GetPosition(), 2);
    // Position 3 lies inside the block that starts at 2, and that does not count as being at an
    // item. The search goes on to 2 + 12 + 2 = 16, where the code item starts.
    ASSERT_EQ(walker.Seek(3), 1);
    EXPECT_FALSE(walker.IsAtItem());
    EXPECT_EQ(walker.GetItemType(), -1);
    EXPECT_EQ(walker.GetItemLength(), -1);
    ASSERT_EQ(walker.NextItem(), 1);
    EXPECT_EQ(walker.GetPosition(), 16);
    EXPECT_EQ(walker.GetItemType(), 32);
}

TEST_F(TextItemWalkerTest, NextItemWithoutItemsKeepsThePosition) {
    Use(u"abcdef");
    ASSERT_EQ(walker.Seek(2), 1);
    EXPECT_EQ(walker.NextItem(), 0);
    EXPECT_EQ(walker.GetPosition(), 2);
    EXPECT_EQ(walker.DeleteItem(), 0);
    EXPECT_EQ(test::TextOf(*store), u"abcdef");
}

TEST_F(TextItemWalkerTest, SeekStaysInsideTheText) {
    Use(u"abc");
    const struct {
        int32_t position;
        int32_t result;
    } cases[] = {{0, 1}, {3, 1}, {4, 0}, {-1, 0}, {INT32_MAX, 0}, {INT32_MIN, 0}};
    for (const auto& c : cases) {
        ASSERT_EQ(walker.Seek(1), 1);
        EXPECT_EQ(walker.Seek(c.position), c.result) << c.position;
        // A refused Seek leaves the cursor at 1, where it was put before.
        EXPECT_EQ(walker.GetPosition(), c.result == 1 ? c.position : 1) << c.position;
    }
}

TEST_F(TextItemWalkerTest, DamagedItemsAreNeitherItemsNorSteppedBy) {
    // The field header is sound in itself, but its parameter has no end mark, so the field as a
    // whole has no valid end.
    std::u16string unclosedParam = FieldItem(10, 0x85) + ParamHeader(0, 1) + u"xy";
    const struct {
        const char* name;
        std::u16string damaged;
    } cases[] = {
        {"length below the least", WithStoredLength(kAttrBlock, 3)},
        {"length zero", WithStoredLength(kAttrBlock, 0)},
        {"length past the text", WithStoredLength(kAttrBlock, 400)},
        {"length near 2^32", WithStoredLength(kAttrBlock, 0xFFFFFFF0)},
        {"field length past the text", WithStoredLength(FieldItem(10, 0x80), 200)},
        {"field length inside its header", WithStoredLength(FieldItem(10, 0x80, u"dd"), 6)},
        {"parameter without end mark", unclosedParam},
        {"parameter item without end mark", ParamHeader(0, 1) + u"xy"},
        {"header cut off by the end", Units({0x1C, 16})},
        {"lone item start", Units({0x1C})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::u16string text = u"ab" + c.damaged;
        Use(text);
        ASSERT_EQ(walker.Seek(2), 1);
        EXPECT_FALSE(walker.IsAtItem());
        EXPECT_EQ(walker.GetItemLength(), -1);
        EXPECT_EQ(walker.DeleteItem(), 0);
        // A search from the front must not stop at the damage or trust its stored length, and as
        // nothing else follows, the cursor is back at 0.
        ASSERT_EQ(walker.Seek(0), 1);
        EXPECT_EQ(walker.NextItem(), 0);
        EXPECT_EQ(walker.GetPosition(), 0);
        EXPECT_EQ(test::TextOf(*store), text);
    }
}

TEST_F(TextItemWalkerTest, NextItemPassesDamagedItemsToTheNextSoundOne) {
    Use(u"a" + WithStoredLength(kAttrBlock, 3) + u"b" + kCodeItem);
    ASSERT_EQ(walker.NextItem(), 1);
    // Just the stored length was changed, so the damaged block still fills 12 units, from 1 to 12;
    // "b" is at 13 and the code item at 14.
    EXPECT_EQ(walker.GetPosition(), 14);
    EXPECT_EQ(walker.GetItemType(), 32);
}

TEST_F(TextItemWalkerTest, ARunOfUnclosedParametersIsPassedInOneWalk) {
    // Measured one by one, each of these would walk the rest of the text.
    std::u16string text = u"a";
    // At 7 units a header the text has about 140,000 units; measuring each header to the end would
    // read some 1.4 billion.
    for (int i = 0; i < 20000; ++i) text += ParamHeader(0, 1);
    Use(text + u"z");
    EXPECT_EQ(walker.NextItem(), 0);
    EXPECT_EQ(walker.GetPosition(), 0);
}

TEST_F(TextItemWalkerTest, AttachingAnotherStoreStartsOverOnIt) {
    Use(u"ab" + FieldItem(10, 0x85) + Param(0, 1, u"xy"));
    ASSERT_EQ(walker.Seek(2), 1);
    ASSERT_EQ(walker.DeleteItem(), 1);
    // Made with StoreWith and not Use, so that store still points to the first text and the last
    // line can show that the second deletion left it alone.
    CTextStore& other = StoreWith(u"q" + FieldItem(10, 0x85) + Param(0, 0, u"xy") + u"r");
    ASSERT_EQ(walker.Attach(&other), 1);
    EXPECT_EQ(walker.GetStore(), &other);
    EXPECT_EQ(walker.GetPosition(), 0);
    ASSERT_EQ(walker.NextItem(), 1);
    ASSERT_EQ(walker.DeleteItem(), 1);
    EXPECT_EQ(test::TextOf(other), u"qr");
    EXPECT_EQ(test::TextOf(*store), u"abxy");
}

TEST(TextItemWalkerWithoutStoreTest, RefusesEverything) {
    // Without a control object or a store, each call answers 0 and does not fail.
    CTextItemWalker walker(nullptr);
    EXPECT_EQ(walker.Attach(nullptr), 0);
    EXPECT_EQ(walker.Seek(0), 0);
    EXPECT_EQ(walker.NextItem(), 0);
    EXPECT_EQ(walker.DeleteItem(), 0);
    EXPECT_EQ(walker.GetStore(), nullptr);
}

}  // namespace
}  // namespace vlk
