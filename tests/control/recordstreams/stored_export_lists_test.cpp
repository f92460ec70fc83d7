/*
 * Exercises the small lists that stored text export and import keep beside the text: frames
 * waiting under a key, keyed entries, anchors, the paragraph header state and the ruled lines. The
 * first ones are plain containers, checked for their lookups and for the values they give outside
 * their range. The ruled line list works in a fixed order: Build, a first run of Translate closed
 * by EndPass, a second run closed the same way, and only then GetTranslated.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "control/keisen/keisen_object_list.h"
#include "control/recordstreams/anchor_list.h"
#include "control/recordstreams/export_paragraph_header_state.h"
#include "control/recordstreams/keyed_entry_list.h"
#include "control/recordstreams/pending_frame_lists.h"
#include "control/recordstreams/ruled_line_list.h"
#include "platform/base/exceptions.h"
#include "tests/control/keisen/keisen_record_fixture.h"

namespace vlk {
namespace {

TEST(PendingFrameLists, GroupsAreFoundByKeyAndFramesByValue) {
    CPendingFrameLists lists;
    const int32_t group = lists.FindOrAddGroup(70);
    ASSERT_EQ(group, 0);
    EXPECT_TRUE(lists.AddToGroup(group, 5));
    EXPECT_TRUE(lists.AddToGroup(group, 9));
    EXPECT_EQ(lists.FindOrAddGroup(70), group) << "a present key adds nothing";
    EXPECT_EQ(lists.GroupCount(), 1);
    EXPECT_EQ(lists.GroupCountAt(group), 2);
    EXPECT_EQ(lists.GroupValueAt(group, 1), 9);
    // The group holds two values, so index 2 is one past the end and gives -1. Adding to group 3,
    // which does not exist, is refused in the same quiet way.
    EXPECT_EQ(lists.GroupValueAt(group, 2), -1);
    EXPECT_FALSE(lists.AddToGroup(3, 1));

    EXPECT_EQ(lists.AddFrame(11), 0);
    EXPECT_EQ(lists.AddFrame(12), 1);
    EXPECT_EQ(lists.FindFrame(12), 1);
    // Removing index 0 moves the later frames down: 12 goes from index 1 to 0, so an index kept
    // from before a removal is stale.
    lists.RemoveFrameAt(0);
    EXPECT_EQ(lists.FrameAt(0), 12);
    EXPECT_EQ(lists.FindFrame(11), -1);
    lists.RemoveGroupAt(group);
    EXPECT_EQ(lists.FindGroup(70), -1);
}

TEST(ExportLists, KeyedEntriesAnchorsAndHeaderState) {
    CKeyedEntryList columns;
    EXPECT_EQ(columns.FindOrAddKey(8), 0);
    EXPECT_EQ(columns.FindOrAddKey(4), 1);
    EXPECT_EQ(columns.FindOrAddKey(8), 0);
    EXPECT_EQ(columns.SetObjectForKey(4, 120), 1);
    // Setting an object does not create its key: 6 was never added, so the call gives -1, while
    // key 4 reports its index 1.
    EXPECT_EQ(columns.SetObjectForKey(6, 1), -1);
    EXPECT_EQ(columns.At(1)->storedPosition, 120);
    EXPECT_EQ(columns.At(0)->storedPosition, 0);
    columns.firstCounter = 3;
    columns.Clear();
    EXPECT_EQ(columns.Count(), 0);
    // Clear also resets the counter, not just the entries.
    EXPECT_EQ(columns.firstCounter, 0);

    CAnchorList anchors;
    anchors.AddAnchor(7, 30, 2);
    EXPECT_EQ(anchors.FirstAt(0), 7);
    EXPECT_EQ(anchors.ThirdAt(0), 2);
    // Outside the list the first value reads as -1 but the second and third as 0, so only the
    // first tells a missing anchor from a stored zero.
    EXPECT_EQ(anchors.FirstAt(1), -1);
    EXPECT_EQ(anchors.SecondAt(1), 0);
    EXPECT_EQ(anchors.ThirdAt(-1), 0);

    ExportParagraphHeaderState header;
    header.SetGroup(1, 2, 0x04);
    header.SetGroup(3, 4, 0x01);
    EXPECT_EQ(header.groupMode, 0x05) << "bit 2 of the old mode byte stays";
    header.CloseGroup();
    EXPECT_EQ(header.groupFlag, 0) << "a set group is not closed";
    header.Reset();
    EXPECT_EQ(header.blockPosition, -1);
    EXPECT_EQ(header.pairFirst, -1);
    EXPECT_EQ(header.groupMode, 0);
    header.CloseGroup();
    EXPECT_EQ(header.groupFlag, 1);
    EXPECT_EQ(header.groupMode, 2);
    header.SetValueOnly(9);
    EXPECT_EQ(header.valueFlag, 1);
    header.SetValue(4, 5);
    EXPECT_EQ(header.valueFlag, 0);
    EXPECT_EQ(header.shortValue, 5);
}

class RuledLineListTest : public ::testing::Test {
protected:
    // Create runs in the body, when both members exist: the engine is built first and is given
    // only a reference to the list built after it. EXPECT is used because ASSERT cannot return
    // from a constructor.
    RuledLineListTest() { EXPECT_EQ(objects.Create(&engine.control), 1); }

    // The tag is stored as the line colour, which lets a test recognise each object after the list
    // has reordered or translated it.
    void Add(uint32_t text, int32_t start, int32_t end, uint32_t tag, bool freeBrace = false) {
        CKeisenObject object;
        object.SetTextId(text);
        object.SetStart(start, CKeisenObject::kTopSide, 1);
        object.SetEnd(end, CKeisenObject::kBottomSide, 7);
        object.SetLineColor(tag);
        if (freeBrace) {
            object.SetKind(CKeisenObject::kBrace);
            object.SetStartArrow(CKeisenObject::kFreeBrace);
            object.SetTipOffset(2);
        }
        int32_t index = -1;
        ASSERT_EQ(objects.FindInsertIndex(object, index), 1);
        ASSERT_EQ(objects.InsertAt(index, {&object, 1}), 1);
    }

    test::RecordBufferEngine engine{objects};
    CKeisenObjectList objects;
};

TEST_F(RuledLineListTest, ATextWithoutObjectsGivesEmptyMapsAndASecondBuildIsRefused) {
    CRuledLineList list;
    list.Build(0, nullptr);
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(list.State(), CRuledLineList::kFirstPass);
    // Even an empty build moves the list into its first pass, so another Build throws until Reset
    // is called.
    EXPECT_THROW(list.Build(0, nullptr), plat::CArchiveException);
    list.Reset();
    list.Build(0, &objects);
    EXPECT_EQ(list.Count(), 0);
}

TEST_F(RuledLineListTest, TranslatedObjectsCarryStartEndAndTip) {
    Add(1, 0, 9, 99);  // another text
    Add(2, 10, 30, 1);
    Add(2, 10, 14, 2);  // the same start: after the first, in the list and in the map
    Add(2, 20, 40, 3, true);
    CRuledLineList list;
    list.Build(2, &objects);
    ASSERT_EQ(list.Count(), 3);
    // Document position p - 1 is written at stored position 2 (p - 1).
    for (int32_t p = 1; p <= 51; ++p) {
        list.Translate(p, 2 * (p - 1));
    }
    list.EndPass();
    {
        // One pass is not enough: the positions are known but the list is not finished, so reading
        // an entry still throws.
        CKeisenObject object;
        int32_t value = 0;
        EXPECT_THROW(list.GetTranslated(0, object, value, value, value, objects), plat::CArchiveException)
            << "not finished yet";
    }
    // The second pass walks the stored positions again, each standing where it is.
    for (int32_t p = 1; p <= 101; ++p) {
        list.Translate(p, p - 1);
    }
    list.EndPass();
    ASSERT_EQ(list.State(), CRuledLineList::kFinished);
    struct Expected {
        uint32_t tag;
        int32_t start;
        int32_t end;
        int32_t tip;
    };
    // Position 10 is met at p = 11 and becomes 20, and 30 becomes 60. The brace starts at 20 with
    // a tip offset of 2, so its tip at 22 becomes 44; the other two have no tip and give -1. The
    // second pass leaves these numbers unchanged.
    const std::vector<Expected> expected = {{1, 20, 60, -1}, {2, 20, 28, -1}, {3, 40, 80, 44}};
    for (int32_t k = 0; k < list.Count(); ++k) {
        CKeisenObject object;
        int32_t start = 0;
        int32_t end = 0;
        int32_t tip = 0;
        list.GetTranslated(k, object, start, end, tip, objects);
        EXPECT_EQ(object.GetLineColor(), expected[k].tag) << k;
        EXPECT_EQ(start, expected[k].start) << k;
        EXPECT_EQ(end, expected[k].end) << k;
        EXPECT_EQ(tip, expected[k].tip) << k;
    }
    CKeisenObject object;
    int32_t value = 0;
    EXPECT_THROW(list.GetTranslated(3, object, value, value, value, objects), plat::CArchiveException);
}

TEST_F(RuledLineListTest, APassThatStopsShortOfAnEntryFails) {
    Add(2, 10, 30, 1);
    CRuledLineList list;
    list.Build(2, &objects);
    // The start at 10 is met by p = 11, but the end at 30 would need p = 31.
    list.Translate(11, 5);  // the start passed, not the end
    EXPECT_THROW(list.EndPass(), plat::CArchiveException);
}

}  // namespace
}  // namespace vlk
