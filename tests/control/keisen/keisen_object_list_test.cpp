/*
 * Drives the object list through a control's undo journal and checks its order, lookup by text,
 * normalizing and batched edits. Objects go in through FindInsertIndex and InsertAt and are mostly
 * read back as a row of line colours, so one comparison shows both which objects are left and in
 * what order. Tests that undo call StoreUndoStep after the setup inserts, which keeps those
 * outside the step taken back.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "control/keisen/keisen_object_list.h"
#include "tests/control/keisen/keisen_record_fixture.h"

namespace vlk {
namespace {

// An object of a text at a start position, told apart by its colour.
CKeisenObject Tagged(uint32_t text, int32_t start, uint32_t tag) {
    CKeisenObject object;
    object.SetTextId(text);
    object.SetStart(start, CKeisenObject::kTopSide, 1);
    // The end lies four positions later, on the bottom side and at x 7 against 1, so a tagged
    // object is in canonical order from the start.
    object.SetEnd(start + 4, CKeisenObject::kBottomSide, 7);
    object.SetLineColor(tag);
    return object;
}

class KeisenObjectListTest : public ::testing::Test {
protected:
    KeisenObjectListTest() { EXPECT_EQ(list.Create(&engine.control), 1); }

    // Inserts where the order puts it.
    void Add(const CKeisenObject& object) {
        int32_t index = -1;
        ASSERT_EQ(list.FindInsertIndex(object, index), 1);
        ASSERT_EQ(list.InsertAt(index, {&object, 1}), 1);
    }
    std::vector<uint32_t> Tags() {
        std::vector<uint32_t> tags;
        for (int32_t i = 0; i < list.GetCount(); ++i) {
            CKeisenObject object;
            EXPECT_EQ(list.ReadObject(i, object), 1);
            tags.push_back(object.GetLineColor());
        }
        return tags;
    }
    CKeisenObject At(int32_t index) {
        CKeisenObject object;
        EXPECT_EQ(list.ReadObject(index, object), 1);
        return object;
    }

    // The journal outlives the list, as the control's outlives its document's tables.
    test::RecordBufferEngine engine{list};
    CKeisenObjectList list;
};

TEST_F(KeisenObjectListTest, CreateNeedsADocument) {
    CKeisenObjectList orphan;
    EXPECT_EQ(orphan.Create(nullptr), 0);
    EXPECT_EQ(orphan.GetLastError(), CKeisenRecordBuffer::kErrorNoDocument);
}

TEST_F(KeisenObjectListTest, ObjectsAreOrderedByTextThenStartInOrderOfInsertion) {
    Add(Tagged(2, 5, 1));
    Add(Tagged(0, 30, 2));
    Add(Tagged(2, 1, 3));
    Add(Tagged(0xFFFF0000u, 0, 4));  // text ids compare unsigned
    Add(Tagged(2, 5, 5));             // after the equal one
    Add(Tagged(2, 5, 6));
    Add(Tagged(0, 0, 7));
    // Text 0 comes first with starts 0 and 30, then text 2 with start 1 and the three equal starts
    // 5 in the order they were added. As a signed number 0xFFFF0000 would be negative and put tag
    // 4 first.
    EXPECT_EQ(Tags(), (std::vector<uint32_t>{7, 2, 3, 1, 5, 6, 4}));
}

TEST_F(KeisenObjectListTest, FirstOfTextAnswersWhereTheTextIsOrWouldBe) {
    int32_t index = -1;
    EXPECT_EQ(list.FindFirstOfText(0, index), 0);
    EXPECT_EQ(index, 0);
    for (uint32_t text : {1u, 1u, 4u, 4u, 4u, 9u}) Add(Tagged(text, 0, text));
    struct Case {
        uint32_t text;
        int result;
        int32_t index;
    };
    // The result says whether the text has objects; the index is filled in either way. Over texts
    // 1 1 4 4 4 9, text 3 is absent and gets 2, the place before the first 4, and text 10 gets 6,
    // the end.
    for (const Case& c : {Case{0, 0, 0}, Case{1, 1, 0}, Case{3, 0, 2}, Case{4, 1, 2}, Case{9, 1, 5}, Case{10, 0, 6}}) {
        EXPECT_EQ(list.FindFirstOfText(c.text, index), c.result) << c.text;
        EXPECT_EQ(index, c.index) << c.text;
    }
}

TEST_F(KeisenObjectListTest, TheCachedLookupFollowsEveryInsertionAndDeletion) {
    for (uint32_t text : {1u, 4u, 4u}) Add(Tagged(text, 0, text));
    int32_t index = -1;
    // This lookup gives the cache an answer to keep: text 4 at index 1. The insert in front moves
    // it to 2, deleting the first two records moves it to 0, and deleting the remaining two leaves
    // no match.
    ASSERT_EQ(list.FindFirstOfText(4, index), 1);
    ASSERT_EQ(index, 1);
    // Straight through the buffer, as an undo replay inserts and deletes.
    std::vector<uint8_t> record(CKeisenObject::kRecordSize);
    Tagged(0, 0, 0).ToRecord(std::span<uint8_t, CKeisenObject::kRecordSize>(record.data(), record.size()));
    ASSERT_EQ(list.Insert(0, record, 1), 1);
    EXPECT_EQ(list.FindFirstOfText(4, index), 1);
    EXPECT_EQ(index, 2);
    ASSERT_EQ(list.Delete(0, 2), 1);
    EXPECT_EQ(list.FindFirstOfText(4, index), 1);
    EXPECT_EQ(index, 0);
    ASSERT_EQ(list.DeleteAt(0, 2), 1);
    EXPECT_EQ(list.FindFirstOfText(4, index), 0);
    EXPECT_EQ(index, 0);
}

TEST_F(KeisenObjectListTest, RemoveTextLeavesTheOtherTextsInOrder) {
    // GetCount is read before the object goes in, so the tags are 0, 31, 52, 53, 54 and 85, and
    // the three objects of text 5 can be told apart after the undo.
    for (uint32_t text : {0u, 3u, 5u, 5u, 5u, 8u}) Add(Tagged(text, static_cast<int32_t>(text), text * 10 + list.GetCount()));
    const std::vector<uint32_t> before = Tags();
    engine.Journal().StoreUndoStep();
    ASSERT_EQ(list.RemoveText(5), 1);
    EXPECT_EQ(Tags(), (std::vector<uint32_t>{0, 31, 85}));
    ASSERT_EQ(list.RemoveText(6), 1);  // no such text
    EXPECT_EQ(list.GetCount(), 3);
    ASSERT_EQ(engine.Journal().Undo(), 1);
    EXPECT_EQ(Tags(), before);
}

TEST_F(KeisenObjectListTest, NormalizeOrdersPositionsAndSides) {
    CKeisenObject reversed = Tagged(0, 9, 1);
    reversed.SetStart(9, CKeisenObject::kBottomSide, 3);
    reversed.SetEnd(2, CKeisenObject::kTopSide, 5);
    CKeisenObject sidesOnly = reversed;
    sidesOnly.SetEndPos(9);
    const CKeisenObject canonical = Tagged(0, 1, 2);
    ASSERT_EQ(list.InsertAt(0, std::vector<CKeisenObject>{reversed, sidesOnly, canonical}), 1);

    engine.Journal().StoreUndoStep();
    for (int32_t i = 0; i < 3; ++i) ASSERT_EQ(list.Normalize(i), 1);
    // Positions and sides are swapped but the x values stay with their end: 9 and 2 become 2 and
    // 9, while 3 stays at the start and 5 at the end. With equal positions the sides alone decide.
    EXPECT_EQ(At(0).GetStart(), (KeisenAnchor{2, CKeisenObject::kTopSide, 3}));
    EXPECT_EQ(At(0).GetEnd(), (KeisenAnchor{9, CKeisenObject::kBottomSide, 5}));
    EXPECT_EQ(At(1).GetStart(), (KeisenAnchor{9, CKeisenObject::kTopSide, 3}));
    EXPECT_EQ(At(1).GetEnd(), (KeisenAnchor{9, CKeisenObject::kBottomSide, 5}));
    EXPECT_EQ(At(2), canonical);
    // Only the two that changed were written.
    engine.replayed.clear();
    ASSERT_EQ(engine.Journal().Undo(), 1);
    EXPECT_EQ(engine.replayed.size(), 2u);
    EXPECT_EQ(At(0), reversed);
}

TEST_F(KeisenObjectListTest, ClearMarkAtDropsTheArrowOrBraceType) {
    CKeisenObject brace = Tagged(0, 3, 1);
    brace.SetKind(CKeisenObject::kBrace);
    brace.SetSubType(CKeisenObject::kFreeBrace);
    brace.SetEndArrow(1);
    ASSERT_EQ(list.InsertAt(0, {&brace, 1}), 1);
    ASSERT_EQ(list.ClearMarkAt(0), 1);
    EXPECT_EQ(At(0).GetSubType(), 0);
    EXPECT_EQ(At(0).GetEndArrow(), 1);
    EXPECT_EQ(list.ClearMarkAt(1), 0);
    EXPECT_EQ(list.Normalize(-1), 0);
}

TEST_F(KeisenObjectListTest, UndoBringsBackObjectsChangedInABatch) {
    for (int32_t start = 0; start < 15; ++start) Add(Tagged(0, start, static_cast<uint32_t>(start)));
    const std::vector<uint32_t> before = Tags();
    engine.Journal().StoreUndoStep();
    ASSERT_EQ(list.BeginBatch(), 1);
    CKeisenObject object = At(4);  // the window holds 4..13
    object.SetLineColor(99);
    ASSERT_EQ(list.WriteObject(4, object), 1);
    // Indexes count the records as the batch has left them so far. Removing 6, 7 and 8 puts 13 at
    // index 10, so the next call takes 13, the window's last record, and 14, which lies behind it.
    ASSERT_EQ(list.DeleteAt(6, 3), 1);
    ASSERT_EQ(list.DeleteAt(10, 2), 1);  // past the window's records: it moves
    ASSERT_EQ(list.EndBatch(), 1);
    EXPECT_EQ(Tags(), (std::vector<uint32_t>{0, 1, 2, 3, 99, 5, 9, 10, 11, 12}));
    ASSERT_EQ(engine.Journal().Undo(), 1);
    EXPECT_EQ(Tags(), before);
    ASSERT_EQ(engine.Journal().Redo(), 1);
    EXPECT_EQ(Tags(), (std::vector<uint32_t>{0, 1, 2, 3, 99, 5, 9, 10, 11, 12}));
}

}  // namespace
}  // namespace vlk
