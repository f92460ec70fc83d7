/*
 * Exercises a table of numbered slots kept in one byte array: a little-endian 16-bit entry count,
 * ten-byte directory entries, then the slots' data back to back. Checks go both through the
 * table's own calls and through the raw bytes, so a wrong offset shows even where a read back
 * would agree. Most tests run on a fixture that ties the table to a real undo journal; they change
 * slots, close a step, and compare snapshots of the whole array across undo and redo. Others feed
 * in hand-made journal records or hand-made arrays, and expect a refusal that leaves the bytes as
 * they were.
 */
#include "control/links/link_table.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/util/byte_order.h"
#include "tests/control/core/shell/fake_undo_control_site.h"

namespace vlk {
namespace link_table_test {

using Bytes = std::vector<uint8_t>;

// One directory entry as decoded from the array. Unit size 0 marks a free entry. The offset counts
// from the start of the data region, not of the array, and the length is in bytes, not elements.
struct DirEntry {
    uint16_t unitSize;
    uint32_t offset;
    uint32_t length;
    bool operator==(const DirEntry&) const = default;
};

// Bytes go up by 3 and wrap at 256, so Pattern(3, 1) is 1, 4, 7. Neighbouring bytes differ, which
// makes a shift by one byte visible, and different seeds tell the slots apart.
Bytes Pattern(size_t n, uint8_t seed) {
    Bytes bytes(n);
    for (size_t i = 0; i < n; ++i) bytes[i] = static_cast<uint8_t>(seed + i * 3);
    return bytes;
}

Bytes Contents(const plat::ByteArray& array) {
    Bytes bytes(array.Count());
    if (!bytes.empty()) {
        EXPECT_EQ(array.Read(0, bytes.data(), array.Count()), array.Count());
    }
    return bytes;
}

// The array must already hold its two count bytes; nothing here checks that.
int16_t EntryCount(const plat::ByteArray& array) {
    return plat::LoadLittle<int16_t>(Contents(array).data());
}

DirEntry EntryOf(const plat::ByteArray& array, int slot) {
    const Bytes bytes = Contents(array);
    // Two count bytes come first, then ten bytes per entry (2 + 4 + 4), so slot 1 starts at byte
    // 12. The slot must exist, since the offset is not checked against the array.
    const size_t at = 2 + 10 * static_cast<size_t>(slot);
    return {plat::LoadLittle<uint16_t>(bytes.data() + at), plat::LoadLittle<uint32_t>(bytes.data() + at + 2),
            plat::LoadLittle<uint32_t>(bytes.data() + at + 6)};
}

// An array laid out from a list of entries, each slot's data filled with its slot number.
plat::ByteArray BuildArray(int16_t count, const std::vector<DirEntry>& entries, uint32_t dataLength) {
    Bytes bytes;
    plat::LittleEndianAppender out(bytes);
    // The count is written as given and not taken from the list, so a test can make the two
    // disagree, for example a count of 2 with one entry.
    out.Append(count);
    for (const DirEntry& e : entries) {
        out.Append(e.unitSize);
        out.Append(e.offset);
        out.Append(e.length);
    }
    // The data region gets its own length, independent of the lengths in the entries, and one
    // filler value throughout.
    bytes.resize(bytes.size() + dataLength, 0xAB);
    plat::ByteArray array;
    EXPECT_EQ(array.Append(bytes.data(), static_cast<uint32_t>(bytes.size())), bytes.size());
    return array;
}

// A table in an adopted array, journaled through a real undo journal.
struct JournaledTable {
    // The order of these members matters: the journal is built on the site, the links on the
    // journal, and the table is attached to links and array. Destruction runs backwards, so the
    // table goes before the things it refers to.
    test::FakeUndoControlSite site;
    CUndoJournal journal{nullptr, site};
    CLinkTableJournal links{journal};
    plat::ByteArray array;
    CLinkTable table{2};

    JournaledTable() { EXPECT_EQ(table.Attach(&links, &array), 1); }

    // The buffer is sized from the slot's length in bytes, so the read is not cut short. A slot
    // that does not exist has length 0 and gives an empty result.
    Bytes Slot(int16_t slot) const {
        Bytes bytes(table.GetSlotLength(slot));
        // the bytes compared show what was read
        static_cast<void>(table.ReadElements(slot, 0, CLinkTable::kWhole, bytes));
        return bytes;
    }
    // The index counts elements, while the byte count is divided by unitSize to get the element
    // count. The table is not told unitSize, so it has to match the size the slot was taken with.
    int32_t Insert(int16_t slot, int32_t index, const Bytes& bytes, uint16_t unitSize = 1) {
        return table.InsertElements(slot, index, static_cast<int32_t>(bytes.size() / unitSize), bytes);
    }
};

TEST(LinkTableTest, SlotsAreTakenReusedAndTrailingFreeEntriesRemoved) {
    JournaledTable t;
    EXPECT_EQ(t.table.AllocSlot(0), CLinkTable::kNoSlot);
    ASSERT_EQ(t.table.AllocSlot(1), 0);
    EXPECT_EQ(EntryOf(t.array, 0), (DirEntry{1, 0, 0}));
    // Freeing the only slot shrinks the directory to nothing, which leaves just the two count
    // bytes.
    ASSERT_EQ(t.table.FreeSlot(0), 1);
    EXPECT_EQ(EntryCount(t.array), 0);
    EXPECT_EQ(t.array.Count(), 2u);

    for (int16_t slot = 0; slot < 4; ++slot) ASSERT_EQ(t.table.AllocSlot(1), slot);
    // Slot 1 gets data so that freeing it has to remove bytes as well as clear its entry.
    ASSERT_EQ(t.Insert(1, 0, Pattern(7, 1)), 7);
    ASSERT_EQ(t.table.FreeSlot(1), 1);
    EXPECT_EQ(EntryOf(t.array, 1), (DirEntry{0, 0, 0}));
    EXPECT_EQ(t.table.FreeSlot(1), 0);  // already free
    EXPECT_EQ(t.table.FreeSlot(4), 0);
    EXPECT_EQ(t.table.CountUsed(), 3);
    // The free entry in the middle is taken before the directory grows, and it takes on the new
    // unit size.
    EXPECT_EQ(t.table.AllocSlot(2), 1);
    EXPECT_EQ(EntryOf(t.array, 1), (DirEntry{2, 0, 0}));

    // Freeing the last slot takes the free entries before it along.
    ASSERT_EQ(t.table.FreeSlot(1), 1);
    ASSERT_EQ(t.table.FreeSlot(2), 1);
    ASSERT_EQ(t.table.FreeSlot(3), 1);
    EXPECT_EQ(EntryCount(t.array), 1);
    // Slots 1 and 2 were free already, so freeing slot 3 drops three entries. Slot 0 remains: 2 +
    // 10 = 12 bytes.
    EXPECT_EQ(t.array.Count(), 12u);
}

TEST(LinkTableTest, SetSlotPastTheEndAppendsFreeEntries) {
    JournaledTable t;
    // Unit size 0 would mean a free entry, so it cannot be set; a negative slot is refused too.
    EXPECT_EQ(t.table.SetSlot(0, 0), 0);
    EXPECT_EQ(t.table.SetSlot(-1, 1), 0);
    ASSERT_EQ(t.table.SetSlot(5, 1), 1);
    EXPECT_EQ(EntryCount(t.array), 6);
    for (int slot = 0; slot < 5; ++slot) EXPECT_EQ(EntryOf(t.array, slot), (DirEntry{0, 0, 0}));
    EXPECT_EQ(EntryOf(t.array, 5), (DirEntry{1, 0, 0}));

    // A slot with data is only cleared and keeps its unit size; a free one takes the new size.
    ASSERT_EQ(t.Insert(5, 0, Pattern(4, 9)), 4);
    ASSERT_EQ(t.table.SetSlot(7, 2), 1);
    // The new slot's offset is the end of the data so far, the 4 bytes of slot 5.
    EXPECT_EQ(EntryOf(t.array, 7), (DirEntry{2, 4, 0}));
    ASSERT_EQ(t.table.SetSlot(5, 2), 1);
    EXPECT_EQ(EntryOf(t.array, 5), (DirEntry{1, 0, 0}));
    // Clearing slot 5 took out 4 bytes, so the offset of the later slot 7 falls from 4 to 0
    // although slot 7 itself was not touched.
    EXPECT_EQ(EntryOf(t.array, 7), (DirEntry{2, 0, 0}));
    ASSERT_EQ(t.table.SetSlot(3, 4), 1);
    EXPECT_EQ(EntryOf(t.array, 3), (DirEntry{4, 0, 0}));
}

TEST(LinkTableTest, SlotDataStaysBackToBack) {
    JournaledTable t;
    ASSERT_EQ(t.table.AllocSlot(1), 0);
    ASSERT_EQ(t.table.AllocSlot(1), 1);
    ASSERT_EQ(t.table.AllocSlot(1), 2);
    const Bytes numbering = Pattern(42, 5);
    const Bytes footnote = Pattern(52, 77);
    // Slot 1 is filled before slot 0, so the second insert has to move existing data up and
    // correct the offsets behind it: 0 + 52 = 52 for slot 1, 52 + 42 = 94 for slot 2.
    ASSERT_EQ(t.Insert(1, 0, numbering), 42);
    EXPECT_EQ(EntryOf(t.array, 1), (DirEntry{1, 0, 42}));
    ASSERT_EQ(t.Insert(0, 0, footnote), 52);
    EXPECT_EQ(EntryOf(t.array, 1), (DirEntry{1, 52, 42}));
    EXPECT_EQ(EntryOf(t.array, 2), (DirEntry{1, 94, 0}));
    // This position counts from the start of the array: count, three directory entries, then the
    // 52 bytes of slot 0. A slot that does not exist gives 0, which cannot be a data position
    // because the count lies there.
    EXPECT_EQ(t.table.GetSlotDataPos(1), 2u + 30u + 52u);
    EXPECT_EQ(t.table.GetSlotDataPos(3), 0u);
    EXPECT_EQ(t.table.GetSlotLength(3), 0u);

    Bytes read(60);
    EXPECT_EQ(t.table.ReadElements(0, 0, 0xFFFF, read), 52);
    EXPECT_EQ(Bytes(read.begin(), read.begin() + 52), footnote);

    EXPECT_EQ(t.table.DeleteElements(0, 0, 52), 52);
    EXPECT_EQ(EntryOf(t.array, 1), (DirEntry{1, 0, 42}));
    EXPECT_EQ(t.Slot(1), numbering);
    EXPECT_EQ(t.array.Count(), 2u + 30u + 42u);
}

TEST(LinkTableTest, ElementsOfTwoBytesAreClampedToTheSlot) {
    JournaledTable t;
    ASSERT_EQ(t.table.AllocSlot(2), 0);
    ASSERT_EQ(t.table.AllocSlot(1), 1);
    const Bytes four = Pattern(8, 10);
    ASSERT_EQ(t.Insert(0, 0, four, 2), 4);

    Bytes read(8);
    // Index and count are in elements: from index 1, three elements are bytes 2 to 7. A read that
    // runs past the end is cut to what is left, and one that starts at or past the end gives 0.
    EXPECT_EQ(t.table.ReadElements(0, 1, 3, read), 3);
    EXPECT_EQ(Bytes(read.begin(), read.begin() + 6), Bytes(four.begin() + 2, four.end()));
    EXPECT_EQ(t.table.ReadElements(0, 3, 3, read), 1);
    EXPECT_EQ(t.table.ReadElements(0, 4, 1, read), 0);
    EXPECT_EQ(t.table.ReadElements(0, -1, 1, read), 0);
    Bytes three(5);
    EXPECT_EQ(t.table.ReadElements(0, 0, 4, three), 2);  // only whole elements that fit
    EXPECT_EQ(t.table.ReadElements(1, 0, 1, read), 0);   // empty slot

    // Two elements remain from index 2, so only the first four source bytes are used.
    EXPECT_EQ(t.table.WriteElements(0, 2, 3, Pattern(6, 200)), 2);
    EXPECT_EQ(t.Slot(0), (Bytes{four[0], four[1], four[2], four[3], 200, 203, 206, 209}));
    EXPECT_EQ(t.table.WriteElements(0, 4, 1, Pattern(2, 0)), 0);
    // A short source refuses the whole write, whereas a short buffer merely shortens a read. Three
    // bytes hold one element and two were asked for.
    EXPECT_EQ(t.table.WriteElements(0, 0, 2, Pattern(3, 0)), 0);  // source short of two elements

    // Here the position is a byte offset within the slot, while the count and the result are in
    // elements. Offset 1 lies inside element 0, offset 2 starts element 1, and offset 8 is the
    // slot's end.
    EXPECT_EQ(t.table.DeleteElements(0, 1, 1), 0);  // not an element boundary
    EXPECT_EQ(t.table.DeleteElements(0, 8, 1), 0);
    EXPECT_EQ(t.table.DeleteElements(0, 2, 1), 1);
    EXPECT_EQ(t.table.GetSlotLength(0), 6u);
    // Of the 6 bytes left, 4 follow offset 2, so the count of 100 is cut to two elements.
    EXPECT_EQ(t.table.DeleteElements(0, 2, 100), 2);
    EXPECT_EQ(t.table.GetSlotLength(0), 2u);

    EXPECT_EQ(t.table.InsertElements(0, 2, 1, Pattern(2, 0)), 0);  // index past the end
    EXPECT_EQ(t.table.InsertElements(0, 0, 2, Pattern(3, 0)), 0);  // source short
    EXPECT_EQ(t.table.InsertElements(0, 0, -1, Pattern(2, 0)), 0);
    EXPECT_EQ(t.table.InsertElements(9, 0, 1, Pattern(2, 0)), 0);
}

TEST(LinkTableTest, TheDirectoryHoldsAtMost32767Entries) {
    {
        JournaledTable t;
        // Slot 32767 would need 32768 entries, one more than the signed 16-bit count can hold.
        // Slot 32766 is the last that fits.
        EXPECT_EQ(t.table.SetSlot(32767, 1), 0);
        EXPECT_EQ(EntryCount(t.array), 0);
        ASSERT_EQ(t.table.SetSlot(32766, 1), 1);
        EXPECT_EQ(EntryCount(t.array), 32767);
        EXPECT_EQ(t.table.AllocSlot(1), 0);  // free entries are still taken
    }
    // Each entry is in use but empty, so there is no free one to take and no room to append.
    std::vector<DirEntry> entries(32767, DirEntry{1, 0, 0});
    plat::ByteArray full = BuildArray(32767, entries, 0);
    CLinkTable table(0);
    ASSERT_EQ(table.Attach(nullptr, &full), 1);
    EXPECT_EQ(table.AllocSlot(1), CLinkTable::kNoSlot);
    // Slot 100 is not the last entry, so it stays in the directory as a free one and can be taken
    // again.
    ASSERT_EQ(table.FreeSlot(100), 1);
    EXPECT_EQ(table.AllocSlot(1), 100);
    EXPECT_EQ(table.CountUsed(), 32767);
}

TEST(LinkTableTest, UsedSlotsAreWalkedInOrder) {
    JournaledTable t;
    // Slot 3 stays free and slots 0 and 2 stay empty. The walk must pass over all three and stop
    // just at slots 1 and 4, which hold data.
    ASSERT_EQ(t.table.SetSlot(4, 1), 1);
    for (int16_t slot : {0, 1, 2}) ASSERT_EQ(t.table.SetSlot(slot, 1), 1);
    ASSERT_EQ(t.Insert(1, 0, Pattern(3, 1)), 3);
    ASSERT_EQ(t.Insert(4, 0, Pattern(5, 2)), 5);

    Bytes record(4, 0);
    int16_t slot = -1;
    ASSERT_EQ(t.table.FirstUsedSlot(record, CLinkTable::kWhole, CLinkTable::kWhole, &slot), 1);
    EXPECT_EQ(slot, 1);
    // Three elements were read into four bytes; the last byte keeps its earlier value.
    EXPECT_EQ(record, (Bytes{1, 4, 7, 0}));
    ASSERT_EQ(t.table.NextUsedSlot(record, 1, CLinkTable::kWhole, &slot), 1);
    EXPECT_EQ(slot, 4);
    // Slot 4 holds 2, 5, 8, 11, 14; starting at element 1 leaves four, which just fill the buffer.
    EXPECT_EQ(record, (Bytes{5, 8, 11, 14}));  // elements 1.. up to what fits
    EXPECT_EQ(t.table.NextUsedSlot(record, CLinkTable::kWhole, 0, &slot), 0);
}

// Every operation is taken back exactly by Undo, put back by Redo and taken back again.
TEST(LinkTableTest, UndoAndRedoRestoreSlotsAndBytesExactly) {
    struct Case {
        const char* what;
        std::function<void(JournaledTable&)> prepare;
        std::function<void(JournaledTable&)> change;
    };
    // Slot 0 holds five bytes at offset 0, slot 1 three two-byte elements at offset 5, slot 2 four
    // bytes at offset 11. The odd offset 5 shows that element boundaries count from the slot's
    // start, not from the data region's.
    const auto threeSlots = [](JournaledTable& t) {
        t.table.AllocSlot(1);
        t.table.AllocSlot(2);
        t.table.AllocSlot(1);
        t.Insert(0, 0, Pattern(5, 1));
        t.Insert(1, 0, Pattern(6, 50), 2);
        t.Insert(2, 0, Pattern(4, 90));
    };
    const std::vector<Case> cases = {
        {"alloc on empty", [](JournaledTable&) {}, [](JournaledTable& t) { t.table.AllocSlot(1); }},
        {"alloc reusing a free entry",
         [&](JournaledTable& t) {
             threeSlots(t);
             EXPECT_EQ(t.table.FreeSlot(1), 1);
         },
         [](JournaledTable& t) { t.table.AllocSlot(4); }},
        {"set past the end", threeSlots, [](JournaledTable& t) { EXPECT_EQ(t.table.SetSlot(6, 3), 1); }},
        {"set on a used empty slot",
         [](JournaledTable& t) {
             t.table.AllocSlot(1);
             t.table.AllocSlot(1);
         },
         [](JournaledTable& t) { EXPECT_EQ(t.table.SetSlot(0, 4), 1); }},
        {"set on a slot with data", threeSlots, [](JournaledTable& t) { EXPECT_EQ(t.table.SetSlot(1, 1), 1); }},
        {"free a middle slot", threeSlots, [](JournaledTable& t) { EXPECT_EQ(t.table.FreeSlot(1), 1); }},
        {"free the last slot past free entries",
         [&](JournaledTable& t) {
             threeSlots(t);
             // Setting slot 5 leaves 3 and 4 free, so freeing 5 removes three entries and three
             // data bytes, and undo has to bring all of them back.
             EXPECT_EQ(t.table.SetSlot(5, 1), 1);
             t.Insert(5, 0, Pattern(3, 7));
         },
         [](JournaledTable& t) { EXPECT_EQ(t.table.FreeSlot(5), 1); }},
        {"insert in the middle", threeSlots, [](JournaledTable& t) { t.Insert(1, 1, Pattern(4, 33), 2); }},
        {"clear a slot", threeSlots, [](JournaledTable& t) { EXPECT_EQ(t.table.ClearSlot(0), 1); }},
        {"delete one element of two bytes", threeSlots,
         [](JournaledTable& t) { EXPECT_EQ(t.table.DeleteElements(1, 2, 1), 1); }},
        {"delete clamped", threeSlots, [](JournaledTable& t) { EXPECT_GT(t.table.DeleteElements(0, 3, 100), 0); }},
        {"write clamped", threeSlots,
         [](JournaledTable& t) { EXPECT_GT(t.table.WriteElements(2, 2, 5, Pattern(5, 200)), 0); }},
        {"several changes in one step", threeSlots,
         [](JournaledTable& t) {
             // Later changes build on earlier ones: slot 0 is freed, then taken again and filled
             // with nine bytes, which moves the others. Undo has to go backwards through the
             // records, as each position holds only for the state it was written in.
             EXPECT_EQ(t.table.FreeSlot(0), 1);
             EXPECT_EQ(t.table.WriteElements(1, 0, 1, Pattern(2, 240)), 1);
             t.Insert(2, 4, Pattern(2, 1));
             t.table.AllocSlot(1);
             t.Insert(0, 0, Pattern(9, 9));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        JournaledTable t;
        c.prepare(t);
        const Bytes before = Contents(t.array);
        // The step is closed after the preparation, so one Undo takes back the change alone.
        t.journal.StoreUndoStep();
        c.change(t);
        const Bytes after = Contents(t.array);
        // Without this, a change that did nothing would pass the comparisons below.
        ASSERT_NE(before, after);

        ASSERT_EQ(t.journal.Undo(), 1);
        EXPECT_EQ(Contents(t.array), before);
        ASSERT_EQ(t.journal.Redo(), 1);
        EXPECT_EQ(Contents(t.array), after);
        // The second Undo shows that Redo leaves the journal able to take the change back again.
        ASSERT_EQ(t.journal.Undo(), 1);
        EXPECT_EQ(Contents(t.array), before);
        // The site counts a clear when a replay ends as damage, so 0 means that each replay ran
        // through.
        EXPECT_EQ(t.site.clears, 0);
    }
}

TEST(LinkTableTest, StepsOfSeveralTablesUndoInTurn) {
    JournaledTable t;
    CLinkTable numbering(1);
    // Both tables write to the same journal, but this one has storage of its own. The snapshots of
    // t.array do not cover it, so it is checked by its count of used slots.
    ASSERT_EQ(numbering.Attach(&t.links, nullptr), 1);
    std::vector<Bytes> states = {Contents(t.array)};
    t.journal.StoreUndoStep();
    t.table.AllocSlot(1);
    t.Insert(0, 0, Pattern(52, 3));
    numbering.AllocSlot(1);
    states.push_back(Contents(t.array));
    t.journal.StoreUndoStep();
    EXPECT_EQ(t.table.ClearSlot(0), 1);
    states.push_back(Contents(t.array));
    t.journal.StoreUndoStep();
    EXPECT_EQ(t.table.FreeSlot(0), 1);
    EXPECT_EQ(numbering.FreeSlot(0), 1);
    states.push_back(Contents(t.array));

    for (int step = 3; step > 0; --step) {
        ASSERT_EQ(t.journal.Undo(), 1);
        // states[0] is the start and states[n] follows step n, so undoing step 3 must give
        // states[2].
        EXPECT_EQ(Contents(t.array), states[step - 1]);
    }
    EXPECT_EQ(numbering.CountUsed(), 0);
    for (int step = 1; step <= 3; ++step) {
        ASSERT_EQ(t.journal.Redo(), 1);
        EXPECT_EQ(Contents(t.array), states[step]);
        // The second table's slot is taken in step 1 and freed in step 3, so it is in use after
        // steps 1 and 2 only.
        EXPECT_EQ(numbering.CountUsed(), step < 3 ? 1 : 0);
    }
}

// Failed operations write nothing: the step that follows still replays cleanly.
TEST(LinkTableTest, RefusedOperationsLeaveTableAndJournalAlone) {
    JournaledTable t;
    t.table.AllocSlot(1);
    t.table.AllocSlot(1);
    t.Insert(0, 0, Pattern(4, 1));
    const Bytes before = Contents(t.array);
    t.journal.StoreUndoStep();
    // The one real change of the step. The calls after it must add neither bytes nor records, so a
    // single Undo leads back to the earlier contents.
    ASSERT_EQ(t.table.WriteElements(0, 1, 1, Pattern(1, 99)), 1);
    const Bytes after = Contents(t.array);
    EXPECT_EQ(t.table.InsertElements(0, 0, 0, Pattern(1, 0)), 0);
    EXPECT_EQ(t.table.InsertElements(2, 0, 1, Pattern(1, 0)), 0);
    EXPECT_EQ(t.table.WriteElements(0, 4, 1, Pattern(1, 0)), 0);
    EXPECT_EQ(t.table.WriteElements(1, 0, 1, Pattern(1, 0)), 0);
    EXPECT_EQ(t.table.DeleteElements(1, 0, 1), 0);
    EXPECT_EQ(t.table.FreeSlot(5), 0);
    EXPECT_EQ(t.table.SetSlot(3, 0), 0);
    // Clearing an empty slot counts as success, unlike the refusals above, yet it changes no
    // bytes.
    EXPECT_EQ(t.table.ClearSlot(1), 1);
    EXPECT_EQ(Contents(t.array), after);

    ASSERT_EQ(t.journal.Undo(), 1);
    EXPECT_EQ(Contents(t.array), before);
    EXPECT_EQ(t.site.clears, 0);
}

// Records in the journal that do not fit the directory, or whose saved bytes do not fit the
// record, end the replay as damage without touching the table.
TEST(LinkTableTest, ReplayChecksRecordsAgainstTheDirectory) {
    struct Case {
        uint32_t code;
        // The fields after the table are slot, unit size, position and amount. The 1 comes from
        // the order of attaching, not from the constructor argument, which is 2 in the fixture.
        LinkUndoRecord record;  // table 1: the first table of its journal
        uint32_t saved;         // bytes saved with the record
        const char* what;
    };
    // Positions count from the start of the data region. Each case runs against slot 0 at bytes 0
    // to 4 and slot 1, two elements of two bytes, at bytes 5 to 8. Inserted amounts are in
    // elements: two from position 7 would end at 11, past the slot's end at 9. The huge count
    // doubles to 0 in 32 bits, so a check on a wrapped product would miss it. For deleted or
    // overwritten bytes the amount is in bytes and has to agree with what was saved.
    const Case cases[] = {
        {CLinkTable::kSlotTaken, {1, 2, 1, 0, 0}, 0, "slot past the end"},
        {CLinkTable::kSlotTaken, {1, -1, 1, 0, 0}, 0, "bit 15: no slot"},
        {CLinkTable::kSlotTaken, {1, 0, 1, 0, 0}, 0, "slot still holds data"},
        {CLinkTable::kSlotFreed, {1, 1, 2, 0, 0}, 0, "slot in use"},
        {CLinkTable::kSlotFreed, {1, 3, 0, 0, 0}, 0, "unit size 0"},
        {CLinkTable::kElementsInserted, {1, 1, 1, 5, 1}, 0, "unit size differs"},
        {CLinkTable::kElementsInserted, {1, 1, 2, 4, 1}, 0, "position before the slot"},
        {CLinkTable::kElementsInserted, {1, 1, 2, 6, 1}, 0, "not an element boundary"},
        {CLinkTable::kElementsInserted, {1, 1, 2, 7, 2}, 0, "runs past the slot's end"},
        {CLinkTable::kElementsInserted, {1, 1, 2, 5, 0x80000000u}, 0, "huge count"},
        {CLinkTable::kElementsInserted, {1, 1, 2, 5, 0}, 0, "count 0"},
        {CLinkTable::kBytesDeleted, {1, 1, 2, 6, 2}, 2, "restore off an element boundary"},
        {CLinkTable::kBytesDeleted, {1, 1, 2, 5, 1}, 1, "restore of part of an element"},
        {CLinkTable::kBytesDeleted, {1, 1, 2, 10, 2}, 2, "restore past the slot"},
        {CLinkTable::kBytesDeleted, {1, 0, 1, 1, 2}, 4, "more bytes saved than recorded"},
        {CLinkTable::kBytesDeleted, {1, 0, 1, 1, 2}, 0, "no bytes saved"},
        {CLinkTable::kSlotOverwritten, {1, 0, 1, 0, 4}, 5, "slot length differs"},
        {CLinkTable::kSlotOverwritten, {1, 1, 2, 7, 4}, 4, "position not the slot's start"},
        {CLinkTable::kSlotOverwritten, {1, 0, 1, 0, 5}, 3, "fewer bytes saved than the slot holds"},
        {34, {1, 0, 1, 0, 0}, 0, "code that no table writes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        JournaledTable t;
        t.table.AllocSlot(1);
        t.table.AllocSlot(2);
        t.Insert(0, 0, Pattern(5, 1));
        t.Insert(1, 0, Pattern(4, 1), 2);
        const Bytes before = Contents(t.array);
        t.journal.StoreUndoStep();
        // Saved bytes are added ahead of the record they belong to. With 0 there is no data record
        // at all, which is what the "no bytes saved" case needs.
        if (c.saved != 0) {
            EXPECT_EQ(t.journal.AddDataRecord(Pattern(c.saved, 60).data(), c.saved), 1);
        }
        uint8_t record[LinkUndoRecord::kSize];
        c.record.Encode(record);
        EXPECT_EQ(t.journal.AddRecord(c.code, record, LinkUndoRecord::kSize), 1);

        EXPECT_EQ(t.journal.Undo(), 0);
        EXPECT_EQ(Contents(t.array), before);
        EXPECT_GE(t.site.clears, 1);
    }

    // The same way in, a record that fits is replayed.
    JournaledTable t;
    t.table.AllocSlot(1);
    t.Insert(0, 0, Pattern(5, 1));
    t.journal.StoreUndoStep();
    EXPECT_EQ(t.journal.AddDataRecord(Pattern(2, 60).data(), 2), 1);
    uint8_t record[LinkUndoRecord::kSize];
    // Position 5 is the end of the five-byte slot 0, so undoing this deletion puts 60 and 63
    // behind the existing bytes and the slot grows to 7.
    LinkUndoRecord{1, 0, 1, 5, 2}.Encode(record);
    EXPECT_EQ(t.journal.AddRecord(CLinkTable::kBytesDeleted, record, LinkUndoRecord::kSize), 1);
    ASSERT_EQ(t.journal.Undo(), 1);
    EXPECT_EQ(t.Slot(0), (Bytes{1, 4, 7, 10, 13, 60, 63}));
}

TEST(LinkTableTest, ARecordOfAGoneTableEndsTheReplay) {
    JournaledTable t;
    auto gone = std::make_unique<CLinkTable>(0);
    ASSERT_EQ(gone->Attach(&t.links, nullptr), 1);
    t.journal.StoreUndoStep();
    t.table.AllocSlot(1);
    // This record is the newest of the step, so Undo meets it first, and its table no longer
    // exists by then.
    gone->AllocSlot(1);
    gone.reset();
    EXPECT_EQ(t.journal.Undo(), 0);
    EXPECT_GE(t.site.clears, 1);
}

TEST(LinkTableTest, AttachRefusesArraysThatDoNotMatchTheirDirectory) {
    struct Case {
        const char* what;
        int16_t count;
        std::vector<DirEntry> entries;
        uint32_t dataLength;
    };
    // Offsets must be the running sum of the lengths before them: after a slot of 2 bytes the next
    // offset is 2, so 1 overlaps. Free entries must have length 0, the last entry must be in use,
    // and the lengths must add up to exactly the data region.
    const std::vector<Case> cases = {
        {"negative count", -1, {}, 0},
        {"count beyond the bytes", 2, {{1, 0, 0}}, 0},
        {"first offset not 0", 1, {{1, 1, 2}}, 2},
        {"overlapping slots", 2, {{1, 0, 2}, {1, 1, 2}}, 4},
        {"free entry with data", 2, {{0, 0, 2}, {1, 2, 1}}, 3},
        {"length not whole elements", 1, {{2, 0, 3}}, 3},
        {"last entry free", 2, {{1, 0, 1}, {0, 1, 0}}, 1},
        {"data region longer", 1, {{1, 0, 2}}, 3},
        {"data region shorter", 1, {{1, 0, 0xFFFFFFF0u}}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        plat::ByteArray array = BuildArray(c.count, c.entries, c.dataLength);
        const Bytes bytes = Contents(array);
        CLinkTable table(0);
        EXPECT_EQ(table.Attach(nullptr, &array), 0);
        // After a refused Attach the table takes no slots. ClearSlot still reports 1, and the
        // array keeps its bytes.
        EXPECT_EQ(table.AllocSlot(1), CLinkTable::kNoSlot);
        EXPECT_EQ(table.SetSlot(0, 1), 0);
        EXPECT_EQ(table.ClearSlot(0), 1);
        EXPECT_EQ(Contents(array), bytes);
    }

    // A free entry between used ones is accepted: it has length 0 and carries the running offset
    // 2, and slot 2 starts at that same offset.
    plat::ByteArray sound = BuildArray(3, {{1, 0, 2}, {0, 2, 0}, {2, 2, 4}}, 6);
    CLinkTable table(0);
    ASSERT_EQ(table.Attach(nullptr, &sound), 1);
    EXPECT_EQ(table.GetSlotLength(2), 4u);
    EXPECT_EQ(table.AllocSlot(1), 1);
}

TEST(LinkTableTest, TablesWithoutAJournalRecordNothing) {
    JournaledTable t;  // journal and the array that a step will watch
    CLinkTable own(1);
    ASSERT_EQ(own.Attach(nullptr, nullptr), 1);
    CUndoJournal& journal = t.journal;
    CLinkTableJournal second(journal);  // the codes are taken already
    EXPECT_FALSE(second.IsRegistered());
    CLinkTable unregistered(1);
    ASSERT_EQ(unregistered.Attach(&second, nullptr), 1);
    auto shortLived = std::make_unique<CLinkTableJournal>(journal);
    CLinkTable orphan(1);
    // The table is attached first and its link journal destroyed afterwards; the table must go on
    // working, just without recording.
    ASSERT_EQ(orphan.Attach(shortLived.get(), nullptr), 1);
    shortLived.reset();

    journal.StoreUndoStep();
    for (CLinkTable* table : {&own, &unregistered, &orphan}) {
        ASSERT_EQ(table->AllocSlot(1), 0);
        ASSERT_EQ(table->InsertElements(0, 0, 3, Pattern(3, 1)), 3);
        // One directory entry precedes the data, so it starts at 2 + 10 = 12.
        EXPECT_EQ(table->GetSlotDataPos(0), 12u);
    }
    // Nothing was recorded in this step, so Undo succeeds and the three tables keep their bytes.
    ASSERT_EQ(journal.Undo(), 1);
    for (CLinkTable* table : {&own, &unregistered, &orphan}) EXPECT_EQ(table->GetSlotLength(0), 3u);
    EXPECT_EQ(t.site.clears, 0);

    ASSERT_EQ(own.Reset(), 1);
    EXPECT_EQ(own.CountUsed(), 0);
    // Reset also drops the directory, so numbering starts at 0 again.
    EXPECT_EQ(own.AllocSlot(1), 0);
}

}  // namespace link_table_test
}  // namespace vlk
