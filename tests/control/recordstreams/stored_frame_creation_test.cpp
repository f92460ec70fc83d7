#include "control/recordstreams/stored_frame_creation.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "control/document/document_model.h"
#include "control/frames/doc_frame_table.h"
#include "control/frames/embed_doc_frame.h"
#include "control/frames/layout_box_doc_frame.h"
#include "control/frames/merge_field_doc_frame.h"
#include "control/recordstreams/frame_object_tables.h"
#include "control/recordstreams/frame_record_bodies.h"
#include "platform/util/byte_order.h"
#include "tests/control/textstore/text_store_fixture.h"

namespace vlk {
namespace {

// The stored record of a chain member: text (merge item), previous and next link.
std::array<uint8_t, kStoredFrameRecordSize> StoredChainRecord(uint16_t text, uint16_t previous, uint16_t next) {
    std::array<uint8_t, kStoredFrameRecordSize> record{};
    plat::StoreLittle(record.data() + frame_working::kText, text);
    plat::StoreLittle(record.data() + frame_working::kPrevious, previous);
    plat::StoreLittle(record.data() + frame_working::kNext, next);
    return record;
}

void AddStoredRecord(KeptRecordBody& body, const std::array<uint8_t, kStoredFrameRecordSize>& record) {
    if (!body.Exists()) ASSERT_EQ(body.Create(), 1);
    CRecordFields& fields = body.Fields();
    const uint16_t k = static_cast<uint16_t>(fields.FieldCount());
    ASSERT_EQ(fields.DefineField(k, 1), 1);
    ASSERT_EQ(fields.InsertUnits(k, 0, kStoredFrameRecordSize, record), kStoredFrameRecordSize);
}

StoredFrameItem Item(uint16_t storedKind, uint16_t index, uint8_t placement, uint16_t cells, uint16_t across) {
    StoredFrameItem item;
    item.storedKind = storedKind;
    item.index = index;
    item.placement = placement;
    item.alongExtent = cells;
    item.acrossExtent = across;
    return item;
}

class StoredFrameCreationTest : public ::testing::Test {
protected:
    CDocFrameTable& Frames() { return *document.Model().GetFrameTable(); }

    test::TestDocument document;
    CFrameRecordBodies bodies;
    // 40 columns of 100 with 40 units over: a line box of 4040.
    FrameLineWidths line{100, 40, 4000, 4040};
};

TEST_F(StoredFrameCreationTest, ASimpleBoxTakesTheNextNumberItsSizeAndATextOfItsOwn) {
    bodies.SetFrameNumberBases(0, 0);
    const int32_t first = CreateStoredFrame(Frames(), bodies, Item(stored_frame_kind::kSimpleBox, 0, 0, 10, 200), line);
    ASSERT_EQ(first, 0);
    CDocFrame* box = Frames().GetFrame(first);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->GetKind(), CDocFrame::kLayoutBox);
    // Ten cells of 100 with the spread remainder: 1000 + 1000 × 40 / 4000; across 200 × 5 / 2.
    EXPECT_EQ(Frames().GetWidth(first), 1010);
    EXPECT_EQ(Frames().GetHeight(first), 500);
    EXPECT_EQ(Frames().GetTextAlign(first), 3);
    EXPECT_GE(box->GetTextStoreId(), 0);

    // A box wider than the line stays two units inside it; vertical writing swaps the extents.
    StoredFrameItem wide = Item(stored_frame_kind::kSimpleBox, 0, 1, 45, 40);
    wide.vertical = 1;
    const int32_t second = CreateStoredFrame(Frames(), bodies, wide, line);
    ASSERT_EQ(second, 1);
    EXPECT_EQ(Frames().GetWidth(second), 100);
    EXPECT_EQ(Frames().GetHeight(second), 4038);
    EXPECT_EQ(Frames().GetHAlign(second), 2);
}

// A frame in its own lines stands at its item's column (its left gap; down the line in vertical
// writing) and takes the exact extent along the line where the text kept one.
TEST_F(StoredFrameCreationTest, AFrameInItsOwnLinesStandsAtItsColumnWithItsExactExtent) {
    struct Case {
        uint8_t vertical;
        uint8_t column;
        uint16_t exactAlong;
        int32_t offset;  // along the line
        int32_t along;
    };
    const Case cases[] = {
        {0, 0, 0, 0, 808},        // eight cells from the left edge
        {0, 5, 0, 505, 808},      // five cells of 101 in
        {0, 5, 300, 505, 750},    // the kept extent, 300 × 5 / 2
        {1, 5, 300, 505, 750},    // the same down the line
        {0, 45, 0, 4038, 808},    // a gap past the line stays inside it
        {0, 5, 2000, 505, 4038},  // so does a kept extent
    };
    for (const Case& c : cases) {
        test::TestDocument fresh;
        CFrameRecordBodies records;
        CDocFrameTable& frames = *fresh.Model().GetFrameTable();
        records.SetFrameNumberBases(0, 0);
        StoredFrameItem item = Item(stored_frame_kind::kSimpleBox, 0, kPlacementInOwnLines, 8, 100);
        item.vertical = c.vertical;
        item.margins[0] = c.column;
        item.exactAlong = c.exactAlong;
        const int32_t frame = CreateStoredFrame(frames, records, item, line);
        ASSERT_EQ(frame, 0);
        EXPECT_EQ(c.vertical != 0 ? frames.GetVOffset(frame) : frames.GetHOffset(frame), c.offset);
        EXPECT_EQ(c.vertical != 0 ? frames.GetHeight(frame) : frames.GetWidth(frame), c.along);
        EXPECT_EQ(c.vertical != 0 ? frames.GetWidth(frame) : frames.GetHeight(frame), 250);
    }
}

TEST_F(StoredFrameCreationTest, LayoutBoxesOfAChainShareTheHeadsTextAndAnItemMetTwiceIsOneFrame) {
    AddStoredRecord(bodies.LayoutBoxes(), StoredChainRecord(0, kNoFrameLink, 1));
    AddStoredRecord(bodies.LayoutBoxes(), StoredChainRecord(0, 0, kNoFrameLink));
    bodies.SetFrameNumberBases(0, 0);
    const int32_t head = CreateStoredFrame(Frames(), bodies, Item(stored_frame_kind::kLayoutBox, 0, 3, 8, 100), line);
    const int32_t tail = CreateStoredFrame(Frames(), bodies, Item(stored_frame_kind::kLayoutBox, 1, 3, 8, 100), line);
    ASSERT_EQ(head, 0);
    ASSERT_EQ(tail, 1);
    EXPECT_EQ(Frames().GetNextLink(head), tail);
    EXPECT_EQ(Frames().GetPrevLink(tail), head);
    const int32_t text = Frames().GetFrame(head)->GetTextStoreId();
    EXPECT_GE(text, 0);
    EXPECT_EQ(Frames().GetFrame(tail)->GetTextStoreId(), text);
    EXPECT_EQ(CreateStoredFrame(Frames(), bodies, Item(stored_frame_kind::kLayoutBox, 1, 3, 8, 100), line), tail);
    EXPECT_EQ(Frames().GetLiveFrameCount(), 2);
}

TEST_F(StoredFrameCreationTest, AMergeFieldTakesItsItemAndRefusedItemsLeaveNothing) {
    AddStoredRecord(bodies.MergeFields(), StoredChainRecord(7, kNoFrameLink, kNoFrameLink));
    bodies.SetFrameNumberBases(0, 1);
    const int32_t merge = CreateStoredFrame(Frames(), bodies, Item(stored_frame_kind::kMergeField, 0, 4, 5, 40), line);
    ASSERT_EQ(merge, 0);
    auto* field = dynamic_cast<CMergeFieldDocFrame*>(Frames().GetFrame(merge));
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->GetMergeItem(), 7);
    EXPECT_EQ(Frames().GetFrameType(merge), 0);

    // An object frame, a box index past the body, a merge field past its body and an unknown kind.
    for (const StoredFrameItem& refused :
         {Item(stored_frame_kind::kObjectFrame, 0, 0, 5, 40), Item(stored_frame_kind::kLayoutBox, 3, 0, 5, 40),
          Item(stored_frame_kind::kMergeField, 1, 0, 5, 40), Item(9, 0, 0, 5, 40)}) {
        EXPECT_EQ(CreateStoredFrame(Frames(), bodies, refused, line), -1) << refused.storedKind;
    }
    EXPECT_EQ(Frames().GetLiveFrameCount(), 1);
}

// Object frames show the object their entry of the object tables describes, at the exact shown
// size the entry stores whatever their placement (kept inside the line box along the line, the
// other extent following by the shown ratio); without a shown size they are sized by the line like
// any frame. The entry then takes the frame's size. An entry without an object or an object that
// is not made leaves no frame.
TEST_F(StoredFrameCreationTest, AnObjectFrameIsSizedByItsEntryAndTakesItsObject) {
    struct Case {
        const char* what;
        uint8_t placement;
        uint16_t cells;
        std::array<uint16_t, 2> stored;  // the entry's shown size
        bool validEntry;
        int32_t attached;
        int32_t width, height;  // the frame's, 0 x 0 when none is made
        uint16_t shownWidth, shownHeight;  // what the object is given
    };
    const Case cases[] = {
        {"in the line", 0, 10, {400, 200}, true, 1, 1000, 500, 400, 200},
        {"by its shown size", 4, 10, {400, 200}, true, 1, 1000, 500, 400, 200},
        {"by its shown size, no cells", 4, 0, {400, 200}, true, 1, 1000, 500, 400, 200},
        {"wider than the line", 4, 10, {2000, 1000}, true, 1, 4038, 2019, 1615, 807},
        {"no shown size", 0, 10, {0, 0}, true, 1, 1010, 100, 404, 40},
        {"no object in the entry", 0, 10, {400, 200}, false, 1, 0, 0, 0, 0},
        {"an object not made", 4, 10, {400, 200}, true, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::TestDocument fresh;
        CDocFrameTable& frames = *fresh.Model().GetFrameTable();
        CFrameRecordBodies records;
        CFrameObjectTables tables;
        ObjectTableEntry entry;
        entry.words = {1, c.validEntry ? uint16_t{0} : uint16_t{0xFFFF}, c.stored[0], c.stored[1], 0, 0};
        ObjectDescription description;
        ASSERT_EQ(tables.AppendObject(entry, description), 0);
        records.SetFrameNumberBases(0, 1);
        std::vector<ObjectTableEntry> given;
        StoredObjectSource objects{&tables, [&](CEmbedDocFrame&, int32_t, const ObjectTableEntry& shown, const ObjectDescription&) {
                                       given.push_back(shown);
                                       return c.attached;
                                   }};
        const int32_t made =
            CreateStoredFrame(frames, records, Item(stored_frame_kind::kObjectFrame, 0, c.placement, c.cells, 40), line, objects);
        if (c.width == 0) {
            EXPECT_EQ(made, -1);
            EXPECT_EQ(frames.GetLiveFrameCount(), 0) << "nothing is left behind";
            EXPECT_EQ(given.size(), c.validEntry ? 1u : 0u);
            continue;
        }
        ASSERT_EQ(made, 0);
        ASSERT_NE(dynamic_cast<CEmbedDocFrame*>(frames.GetFrame(made)), nullptr);
        EXPECT_EQ(frames.GetWidth(made), c.width);
        EXPECT_EQ(frames.GetHeight(made), c.height);
        ASSERT_EQ(given.size(), 1u);
        EXPECT_EQ(given[0].words[2], c.shownWidth);
        EXPECT_EQ(given[0].words[3], c.shownHeight);
    }
}

}  // namespace
}  // namespace vlk
