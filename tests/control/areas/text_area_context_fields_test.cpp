// The field helpers of an area context: the walk's field stacks, the width of fixed-width field
// items, code-32 headers, the enclosing field's kind and the update of a computed field.

#include <gtest/gtest.h>

#include "char_level_fixture.h"
#include "control/areas/field_walk_state.h"
#include "control/textstore/code32_item.h"

namespace vlk {
namespace {

class AreaFieldHelpersTest : public CharLevelTest {
protected:
    // A field item of kind 5 at the start of "ab" + item + "cd"; its position.
    int32_t InsertItem(uint32_t flags, uint16_t word) {
        Insert(0, u"abcd");
        CTextFieldAccess* access = body.GetFieldAccess();
        EXPECT_NE(access, nullptr);
        EXPECT_EQ(access->InsertFieldItem(2, 5, flags, word, nullptr, 0, nullptr), kFieldItemBaseLength);
        body.InvalidateElementCaches();
        return 2;
    }
};

TEST_F(AreaFieldHelpersTest, FixedWidthFieldItemsMeasureByTheirFlags) {
    struct Case {
        const char* name;
        uint32_t flags;
        uint16_t word;
        bool halfSizeProbe;
    };
    const Case cases[] = {{"no fixed width", 0x4, 30, false},
                          {"absolute", 0x8 | 0x10, 300, false},
                          {"tenths of the size", 0x8, 20, false},
                          {"tenths of half the scaled size", 0x8, 20, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CharLevelDocument doc;
        doc.Insert(0, u"abcd");
        CTextFieldAccess* access = doc.body.GetFieldAccess();
        ASSERT_NE(access, nullptr);
        ASSERT_EQ(access->InsertFieldItem(2, 5, c.flags, c.word, nullptr, 0, nullptr), kFieldItemBaseLength);
        if (c.halfSizeProbe) {
            CTextAttrRecord record = CTextAttrRecord::Blank();
            record.Flags |= 2u << CTextAttrRecord::kClosenessShift;
            doc.SetRecord(2 + 5, record);
        }
        ASSERT_GT(doc.body.GetCharSizeByField12(), doc.body.GetCharSize() / 2);  // the half size differs
        int32_t width = 12345;
        ASSERT_EQ(doc.body.GetFieldItemWidth(2, width), 1);
        int32_t expected = -1;
        if ((c.flags & 0x8) != 0) {
            expected = (c.flags & 0x10) != 0 ? c.word
                       : c.halfSizeProbe     ? c.word * (doc.body.GetCharSizeByField12() / 2) / 10
                                             : c.word * doc.body.GetCharSize() / 10;
        }
        EXPECT_EQ(width, expected);
        // Anything but a field item start answers 0 and leaves the width.
        EXPECT_EQ(doc.body.GetFieldItemWidth(0, width), 0);
        EXPECT_EQ(doc.body.GetFieldItemWidth(3, width), 0);
        EXPECT_EQ(doc.body.GetFieldItemWidth(doc.store->GetCount() - 2, width), 0);
        EXPECT_EQ(width, expected);
    }
}

TEST(FieldWalkStateTest, StacksMoveOnlyWhenTheDepthIsOneMoreThanTheirEntries) {
    CFieldWalkState walk;
    CTextAttrRecord red = CTextAttrRecord::Blank();
    red.CharColor = 0xFF;
    // Depth 0 does not match an empty stack: nothing is pushed.
    walk.PushFieldState({10, 1}, 5, 7);
    walk.PushAttrRecord(red);
    EXPECT_EQ(walk.GetSavedFieldCount(), 0);
    EXPECT_EQ(walk.GetSavedRecordCount(), 0);

    walk.depth = 1;
    walk.start = 40;
    walk.PushFieldState({10, 1}, 5, 7);
    walk.PushAttrRecord(red);
    ASSERT_EQ(walk.GetSavedFieldCount(), 1);
    walk.PushFieldState({11, 0}, 6, 8);  // depth 1 no longer matches one entry
    EXPECT_EQ(walk.GetSavedFieldCount(), 1);

    FieldWalkPosition position;
    int16_t kind = 0;
    uint32_t value = 0;
    CTextAttrRecord record = CTextAttrRecord::Blank();
    EXPECT_FALSE(walk.PopFieldState(position, kind, value));  // depth 1, one entry
    walk.depth = 2;
    walk.start = 99;
    ASSERT_TRUE(walk.PopFieldState(position, kind, value));
    EXPECT_EQ(position.position, 10);
    EXPECT_EQ(kind, 5);
    EXPECT_EQ(value, 7u);
    EXPECT_EQ(walk.start, 40);  // the saved field start comes back
    ASSERT_TRUE(walk.PopAttrRecord(record));
    EXPECT_EQ(record.CharColor, 0xFFu);
    walk.depth = 1;
    EXPECT_FALSE(walk.PopAttrRecord(record));  // empty
}

TEST_F(AreaFieldHelpersTest, EnclosingFieldKindIsTheFieldWhoseCodeRunsPastThePosition) {
    Insert(0, u"xxpqrsyy");
    Wrap(Find(u'p'), 4, 9);
    body.InvalidateElementCaches();
    EXPECT_EQ(body.GetEnclosingFieldKind(Find(u'q')), 9);
    EXPECT_EQ(body.GetEnclosingFieldKind(Find(u'y')), 0xFFFF);
    EXPECT_EQ(body.GetEnclosingFieldKind(0), 0xFFFF);
}

TEST_F(AreaFieldHelpersTest, Code32HeaderIsReadWhereAnItemStarts) {
    Insert(0, u"ab");
    CCode32Item item(store);
    int32_t length = 0;
    ASSERT_EQ(item.Insert(1, 3, 0x12345, 4, nullptr, 0, length), 1);
    Code32Header header;
    ASSERT_EQ(body.ReadCode32ItemHeader(1, header), 1);
    EXPECT_EQ(header.firstWord, 3);
    EXPECT_EQ(header.value, 0x12345u);
    EXPECT_EQ(header.secondWord, 4);
    EXPECT_EQ(body.ReadCode32ItemHeader(0, header), 0);
}

TEST_F(AreaFieldHelpersTest, UpdateFindsTheNextComputedFieldUpToTheEnd) {
    const int32_t item = InsertItem(CTextFieldAccess::kComputedResult, 0);
    int32_t changed = 7;
    int32_t result = 7;
    int32_t pos = 0;
    // Up to an end before the item: none.
    EXPECT_EQ(body.UpdateFieldAt(pos, item, 0, 1, changed, result), 0);
    EXPECT_EQ(changed, 0);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(pos, 0);
    ASSERT_EQ(body.UpdateFieldAt(pos, -1, 0, 1, changed, result), 1);
    EXPECT_EQ(pos, item);
    EXPECT_EQ(changed, 0);  // no table computes this document's fields
    // Skipping the header at the item leaves nothing further.
    EXPECT_EQ(body.UpdateFieldAt(pos, -1, 0, 0, changed, result), 0);
}

}  // namespace
}  // namespace vlk
