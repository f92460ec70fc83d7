/*
 * Checks the two slots that hold the frames standing beside the lines of a text, both when loading
 * and when saving. For each line PlaceSideFrames fills the slots, from the frame table on load or
 * from the item list on save, and AdvanceFrameSlots then uses up the line's height. Loading also
 * collects records of which lines a frame spans, and FinishFrameExtents turns them into heights
 * once the lines are laid out. InlineFrameItem makes frames that stand in the line itself.
 * SlotFixture replaces the surrounding services with plain vectors, so each test can see what was
 * made, stored or anchored.
 */
#include "control/recordstreams/stored_frame_slots.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <utility>

namespace vlk {
namespace {

using Direction = CStoredFrameSlots::Direction;

FrameTableEntry SlotEntry(uint16_t line, uint8_t placement, uint16_t kind, uint16_t width, uint16_t height,
                          uint8_t leftGap = 0, uint8_t rightGap = 0) {
    FrameTableEntry entry;
    // The sort key is the number of the line the frame belongs to; widths and heights are in
    // stored units, 100 to a column and 50 to a line in these tests.
    entry.sortKey = line;
    entry.item.storedKind = kind;
    entry.item.placement = placement;
    entry.item.alongExtent = width;
    entry.item.acrossExtent = height;
    entry.item.margins = {leftGap, rightGap};
    return entry;
}

// Frame slots over a frame table and an item list; made frames get the numbers 100, 101, ...
struct SlotFixture {
    std::vector<FrameTableEntry> entries;
    std::vector<StoredItemEntry> items;
    std::vector<StoredFrameItem> made;
    std::vector<FrameTableEntry> stored;
    std::map<int32_t, uint16_t> anchors;
    std::vector<int32_t> lineFrames;
    bool canCreate = true;
    std::array<StoredFrameSlot, 2> slotArray{};
    // Declared last because members are initialised in order and this one uses slotArray and the
    // services. The lambdas hold this, so a copied fixture would go on calling into the original.
    CStoredFrameSlots slots{slotArray, Services()};

    FrameSlotServices Services() {
        FrameSlotServices services;
        services.frameEntryCount = [this] { return static_cast<uint16_t>(entries.size()); };
        // An index out of range is answered with false and leaves the output alone, so the slots
        // may ask past the end of the table.
        services.getFrameEntry = [this](int32_t i, FrameTableEntry& out) {
            if (i < 0 || static_cast<size_t>(i) >= entries.size()) return false;
            out = entries[i];
            return true;
        };
        services.createFrame = [this](const StoredFrameItem& item, const FrameLineWidths&) -> int32_t {
            if (!canCreate) return -1;
            made.push_back(item);
            // The size is taken after the push, so the first frame is number 100.
            return 99 + static_cast<int32_t>(made.size());
        };
        services.itemCount = [this] { return static_cast<int32_t>(items.size()); };
        services.getItem = [this](int32_t i, StoredItemEntry& out) {
            if (i < 0 || static_cast<size_t>(i) >= items.size()) return false;
            out = items[i];
            return true;
        };
        services.storeFrame = [this](FrameTableEntry& entry, int32_t, int32_t, int32_t frame) {
            // The number alone decides the kind here: save tests use numbers from 50 up for layout
            // boxes and lower ones for object frames.
            entry.item.storedKind = frame >= 50 ? stored_frame_kind::kLayoutBox : stored_frame_kind::kObjectFrame;
            // Taken before the push, so it is the entry's index in stored. The same number comes
            // back in setEntryAnchor.
            entry.item.entryNumber = static_cast<uint16_t>(stored.size());
            stored.push_back(entry);
            return true;
        };
        services.setEntryAnchor = [this](int32_t index, uint16_t extent) {
            anchors[index] = extent;
            return true;
        };
        return services;
    }

    // A line of 40 columns of 100 stored units, pitch 50.
    SideFrameLine Line(uint16_t number, int32_t columns = 40, int32_t width = 4000) {
        SideFrameLine line;
        line.number = number;
        line.width = width;
        line.columns = columns;
        line.pitch = 50;
        line.start = number * 10u;
        line.widths = SplitIntoColumns(width, columns);
        line.frames = &lineFrames;
        return line;
    }
};

TEST(StoredFrameSlotsTest, SplitsTheLineWidthIntoDocumentUnitColumns) {
    const FrameLineWidths widths = SplitIntoColumns(4001, 40);
    // Stored units become document units at 5 to 2: 4001 gives 10002, cut down from 10002.5. Forty
    // columns of 250 fill 10000 of them and leave a remainder of 2.
    EXPECT_EQ(widths.lineWidth, 10002);
    EXPECT_EQ(widths.columnWidth, 250);
    EXPECT_EQ(widths.remainder, 2);
    EXPECT_EQ(widths.allColumns, 10000);
    EXPECT_EQ(SplitIntoColumns(100, 0).columnWidth, 250);  // a damaged count of 0 counts as 1
}

TEST(StoredFrameSlotsTest, SideAndCentreFramesTakeTheirColumns) {
    struct Case {
        FrameTableEntry entry;
        int32_t slot;
        uint16_t columns;
        uint16_t width;  // the slot's width after sizing
        std::pair<uint8_t, uint8_t> gaps;
    };
    // Placements 0 and 2 use slot 0 and placement 1 uses slot 1. The limit of 38 is the line's 40
    // columns less two. In the third case 30 columns and a gap of 12 would make 42, so the gap
    // shrinks to 8 and the frame keeps its width.
    const Case cases[] = {
        // A left frame 1,000 wide on 40 columns of 100 takes 10 columns and its gaps.
        {SlotEntry(0, 0, stored_frame_kind::kObjectFrame, 1000, 100, 1, 2), 0, 13, 1000, {1, 2}},
        // An area frame of 45 columns is cut to 38 on its first line, its own gap to 0.
        {SlotEntry(0, 0, stored_frame_kind::kLayoutBox, 4500, 100, 3, 0), 0, 38, 3800, {0, 0}},
        // A right area frame of 30 columns: its own (right) gap becomes 38 - 30.
        {SlotEntry(0, 1, stored_frame_kind::kMergeField, 3000, 100, 0, 12), 1, 38, 3000, {0, 8}},
        // A centre frame 2,000 wide on a line 4,000 wide gets gaps of 10 and 10.
        {SlotEntry(0, 2, stored_frame_kind::kLayoutBox, 2000, 100), 0, 40, 2000, {10, 10}},
    };
    for (const Case& c : cases) {
        SlotFixture fixture;
        fixture.entries = {c.entry};
        EXPECT_EQ(fixture.slots.PlaceSideFrames(Direction::kLoad, fixture.Line(0)), 1);
        const auto& slot = fixture.slots.SlotAt(c.slot);
        EXPECT_EQ(slot.columns, c.columns);
        EXPECT_EQ(slot.entry.item.alongExtent, c.width);
        EXPECT_EQ(std::make_pair(slot.entry.item.margins[0], slot.entry.item.margins[1]), c.gaps);
        ASSERT_EQ(fixture.made.size(), 1u);
        // Rounds up to whole cells: 1000 gives 999 / 100 + 1 = 10, with no extra cell for an exact
        // multiple.
        EXPECT_EQ(fixture.made[0].alongExtent, (c.width - 1) / 100 + 1);  // made in cells
        EXPECT_EQ(fixture.lineFrames, std::vector<int32_t>{100});
    }
}

TEST(StoredFrameSlotsTest, AFrameOnALineWithAParagraphObjectMovesToTheNextLine) {
    SlotFixture fixture;
    fixture.entries = {SlotEntry(5, 0, stored_frame_kind::kObjectFrame, 1000, 100),
                       SlotEntry(9, 1, stored_frame_kind::kObjectFrame, 1000, 100)};
    for (uint16_t n = 0; n < 5; ++n) fixture.slots.PlaceSideFrames(Direction::kLoad, fixture.Line(n));
    SideFrameLine withObject = fixture.Line(5);
    withObject.hasParagraphObject = true;
    fixture.slots.PlaceSideFrames(Direction::kLoad, withObject);
    EXPECT_EQ(fixture.slots.SlotAt(0).state, CStoredFrameSlots::kEmpty);
    fixture.slots.PlaceSideFrames(Direction::kLoad, fixture.Line(6));
    EXPECT_EQ(fixture.slots.SlotAt(0).state, CStoredFrameSlots::kSide);
    EXPECT_EQ(fixture.slots.SlotAt(0).startLine, 6);
    EXPECT_EQ(fixture.made.size(), 1u);
    EXPECT_EQ(fixture.slots.SlotAt(1).state, CStoredFrameSlots::kEmpty);  // line 9's frame waits
}

TEST(StoredFrameSlotsTest, AFrameNarrowsEveryLineItSpansByItsWidth) {
    SlotFixture fixture;
    // At a pitch of 50 a height of 150 spans three lines. Each of them loses 10 columns for the
    // frame and one for its left gap.
    fixture.entries = {SlotEntry(0, 0, stored_frame_kind::kObjectFrame, 1000, 150, 1, 0)};
    for (uint16_t n = 0; n < 3; ++n) {
        fixture.slots.PlaceSideFrames(Direction::kLoad, fixture.Line(n));
        EXPECT_EQ(fixture.slots.SlotAt(0).columns, 11);
        fixture.slots.AdvanceFrameSlots(Direction::kLoad, 50, 0);
    }
    ASSERT_EQ(fixture.made.size(), 1u);
    EXPECT_EQ(fixture.made[0].alongExtent, 10);  // the frame itself is made in cells
}

TEST(StoredFrameSlotsTest, ALineLaidOutAgainMakesItsFrameOnce) {
    SlotFixture fixture;
    fixture.entries = {SlotEntry(0, 0, stored_frame_kind::kObjectFrame, 1000, 100)};
    fixture.slots.PlaceSideFrames(Direction::kLoad, fixture.Line(0));
    // The slot was not advanced in between, so this is the same line again. A second frame or
    // record here would double the frame in the document.
    fixture.slots.PlaceSideFrames(Direction::kLoad, fixture.Line(0));
    EXPECT_EQ(fixture.made.size(), 1u);
    EXPECT_EQ(fixture.slots.Records().size(), 1u);
}

TEST(StoredFrameSlotsTest, AFrameThatCannotBeMadeKeepsItsNarrowingWithoutARecord) {
    SlotFixture fixture;
    fixture.canCreate = false;
    fixture.entries = {SlotEntry(0, 0, stored_frame_kind::kObjectFrame, 1000, 100)};
    fixture.slots.PlaceSideFrames(Direction::kLoad, fixture.Line(0));
    EXPECT_EQ(fixture.slots.SlotAt(0).frameNumber, -1);
    // The text keeps the line breaks it was stored with, so the room stays reserved. Without a
    // frame number there is nothing to resize later, hence no record.
    EXPECT_EQ(fixture.slots.SlotAt(0).columns, 10);
    EXPECT_TRUE(fixture.slots.Records().empty());
    EXPECT_TRUE(fixture.lineFrames.empty());
}

TEST(StoredFrameSlotsTest, AFrameTakesTheHeightOfTheLinesItSpans) {
    SlotFixture fixture;
    // Three lines of pitch 50: 150 stored units high.
    fixture.entries = {SlotEntry(1, 0, stored_frame_kind::kObjectFrame, 1000, 150)};
    for (uint16_t n = 0; n < 5; ++n) {
        fixture.slots.PlaceSideFrames(Direction::kLoad, fixture.Line(n));
        fixture.slots.AdvanceFrameSlots(Direction::kLoad, 50, 0);
        if (n == 3) {
            EXPECT_EQ(fixture.slots.SlotAt(0).state, CStoredFrameSlots::kEmpty);
        }
    }
    const std::vector<int32_t> heights{90, 100, 120, 100, 80};
    std::vector<std::pair<int32_t, int32_t>> extents;
    fixture.slots.FinishFrameExtents(
        5, [&](uint32_t i) { return heights[i]; },
        [&](const FrameExtentRecord& record, int32_t extent) {
            EXPECT_EQ(record.onlyShrink, 0u);
            extents.emplace_back(record.frame, extent);
        });
    EXPECT_EQ(extents, (std::vector<std::pair<int32_t, int32_t>>{{100, 320}}));
    // Finishing uses the records up, so a second call would not resize the same frames again.
    EXPECT_TRUE(fixture.slots.Records().empty());
}

TEST(StoredFrameSlotsTest, AnAreaFrameCountsItsHeightDownAndMayOnlyShrink) {
    SlotFixture fixture;
    // An area frame uses up its 250 by the heights passed to AdvanceFrameSlots: after 100 and 200
    // some is left, and the third line finishes it. Counting by the line's pitch of 50 would have
    // given five lines.
    fixture.entries = {SlotEntry(0, 1, stored_frame_kind::kLayoutBox, 1000, 250)};
    for (uint16_t n = 0; n < 4; ++n) {
        fixture.slots.PlaceSideFrames(Direction::kLoad, fixture.Line(n));
        fixture.slots.AdvanceFrameSlots(Direction::kLoad, 100, 1);
    }
    ASSERT_EQ(fixture.slots.Records().size(), 1u);
    const FrameExtentRecord& record = fixture.slots.Records()[0];
    EXPECT_EQ(record.lineCount, 3);
    EXPECT_EQ(record.which, 1u);
    EXPECT_EQ(record.onlyShrink, 1u);
}

TEST(StoredFrameSlotsTest, LinesPastTheTableCountAsTheLastLineAndLaterStartsAreLeft) {
    SlotFixture fixture;
    fixture.entries = {SlotEntry(1, 0, stored_frame_kind::kObjectFrame, 1000, 200)};  // 4 lines
    fixture.slots.PlaceSideFrames(Direction::kLoad, fixture.Line(0));
    fixture.slots.PlaceSideFrames(Direction::kLoad, fixture.Line(1));
    std::vector<int32_t> extents;
    const auto collect = [&](const FrameExtentRecord&, int32_t extent) { extents.push_back(extent); };
    fixture.slots.FinishFrameExtents(3, [](uint32_t i) { return i == 2 ? 70 : 10; }, collect);
    EXPECT_EQ(extents, std::vector<int32_t>{10 + 70 + 70 + 70});

    SlotFixture late;
    late.entries = {SlotEntry(4, 0, stored_frame_kind::kObjectFrame, 1000, 100)};
    for (uint16_t n = 0; n < 5; ++n) late.slots.PlaceSideFrames(Direction::kLoad, late.Line(n));
    extents.clear();
    late.slots.FinishFrameExtents(3, [](uint32_t) { return 10; }, collect);
    EXPECT_TRUE(extents.empty());
}

TEST(StoredFrameSlotsTest, SaveTakesItemsOfTheLinePassingOverFramesAroundTheText) {
    SlotFixture fixture;
    fixture.items = {StoredItemEntry{0, 7, 3, 1000, 1, 0, 4},   // around the text: passed over
                     StoredItemEntry{0, 8, 3, 1000, 1, 0, 0},   // a left object frame
                     StoredItemEntry{0, 60, 2, 900, 0, 0, 1},   // a right layout box
                     StoredItemEntry{20, 9, 1, 500, 0, 0, 0}};  // belongs to line 2
    fixture.slots.PlaceSideFrames(Direction::kSave, fixture.Line(0));
    ASSERT_EQ(fixture.stored.size(), 2u);
    EXPECT_EQ(fixture.stored[0].item.alongExtent, 1000);
    EXPECT_EQ(fixture.stored[0].sortKey, 0);
    EXPECT_EQ(fixture.slots.SlotAt(0).lines, 3);
    EXPECT_EQ(fixture.slots.SlotAt(1).lines, 2);
    // The object frame's anchor is its height at once; the layout box's waits for its lines.
    EXPECT_EQ(fixture.anchors, (std::map<int32_t, uint16_t>{{0, 150}}));
    for (uint16_t n = 0; n < 2; ++n) {
        if (n > 0) fixture.slots.PlaceSideFrames(Direction::kSave, fixture.Line(n));
        fixture.slots.AdvanceFrameSlots(Direction::kSave, n == 0 ? 50 : 70, 0);
    }
    // The layout box covers two lines of 50 and 70, so its anchor is written as 120 when the
    // second one is done.
    EXPECT_EQ(fixture.anchors, (std::map<int32_t, uint16_t>{{0, 150}, {1, 120}}));
    // Saving stores frames that already exist and so must not create one.
    EXPECT_TRUE(fixture.made.empty());
    fixture.slots.PlaceSideFrames(Direction::kSave, fixture.Line(2));
    EXPECT_EQ(fixture.stored.size(), 3u);
}

TEST(StoredFrameSlotsTest, AnInlineFrameItemMakesAFrameInTheLine) {
    struct Case {
        uint16_t kind;
        uint32_t flags;
        uint16_t fourth;
        uint16_t storedKind;  // 0: no frame
    };
    // The kind chooses the stored frame kind, but a frame is made only with bit 17 of the flags
    // set and the fourth value 0. The last two cases each break one of these conditions.
    const Case cases[] = {
        {32, 1u << 17, 0, stored_frame_kind::kObjectFrame},
        {33, 1u << 17, 0, stored_frame_kind::kLinkedObjectFrame},
        {35, 1u << 17, 0, stored_frame_kind::kLayoutBox},
        {36, 1u << 17, 0, stored_frame_kind::kMergeField},
        {35, 0, 0, 0},
        {35, 1u << 17, 1, 0},
    };
    for (const Case& c : cases) {
        SlotFixture fixture;
        StoredItemHeaderEx header;
        header.header.kind = c.kind;
        header.header.flags = c.flags;
        header.header.width = 6;
        header.values[2] = 4;
        header.values[3] = c.fourth;
        header.values[4] = 11;
        // Position 7 in the line becomes the frame's left margin, and the line's number starts its
        // record. The third value, 4, is the count of lines it covers, and the fifth, 11, becomes
        // its index.
        fixture.slots.InlineFrameItem(header, std::nullopt, 7, fixture.Line(2));
        if (c.storedKind == 0) {
            EXPECT_TRUE(fixture.made.empty());
            continue;
        }
        ASSERT_EQ(fixture.made.size(), 1u);
        EXPECT_EQ(fixture.made[0].storedKind, c.storedKind);
        EXPECT_EQ(fixture.made[0].placement, 3);
        EXPECT_EQ(fixture.made[0].index, 11);
        EXPECT_EQ(fixture.made[0].margins[0], 7);
        ASSERT_EQ(fixture.slots.Records().size(), 1u);
        EXPECT_EQ(fixture.slots.Records()[0].startLine, 2);
        EXPECT_EQ(fixture.slots.Records()[0].lineCount, 4);
    }
}

// The parameter block a save writes after the header keeps the frame's exact extents: the frame
// takes them and no line heights are summed for it. A block of another placement, or one lacking
// an extent, leaves the cells and lines in charge.
TEST(StoredFrameSlotsTest, AnInlineFrameItemsParameterBlockGivesItsExactSize) {
    struct Case {
        std::optional<StoredItemParam8> parameter;
        bool exact;
    };
    const Case cases[] = {
        {StoredItemParam8{3, 0, 480, 1210, 0}, true},
        {StoredItemParam8{4, 0, 480, 1210, 0}, false},
        {StoredItemParam8{3, 0, 0, 1210, 0}, false},
        {StoredItemParam8{3, 0, 480, 0, 0}, false},
        {std::nullopt, false},
    };
    for (const Case& c : cases) {
        SlotFixture fixture;
        StoredItemHeaderEx header;
        header.header.kind = 35;
        header.header.flags = 1u << 17;
        header.header.width = 6;
        header.values[2] = 4;
        fixture.slots.InlineFrameItem(header, c.parameter, 7, fixture.Line(2));
        ASSERT_EQ(fixture.made.size(), 1u);
        // The width in cells is kept in either case; the exact width goes into a field of its own,
        // which stays 0 when the block is not used.
        EXPECT_EQ(fixture.made[0].alongExtent, 6);
        EXPECT_EQ(fixture.made[0].exactAlong, c.exact ? 1210 : 0);
        EXPECT_EQ(fixture.made[0].acrossExtent, c.exact ? 480 : 0);
        EXPECT_EQ(fixture.slots.Records().size(), c.exact ? 0u : 1u);
    }
}

}  // namespace
}  // namespace vlk
