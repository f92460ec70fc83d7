/*
 * Checks how text stores journal their changes and how undo and redo bring text, records and the
 * modified state back. A test fills a store, opens a new undo step, makes one change and replays
 * it. To see the raw journal data, a probe takes over the replay of one change code and notes the
 * sizes it pops. Two stores that can be made to fail show that a refused change leaves no journal
 * records behind, which would otherwise break the next undo.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "control/core/shell/undo_replay_handler.h"
#include "tests/control/textstore/text_store_fixture.h"

namespace vlk {
namespace {

using test::Letters;
using test::NumberedRecords;
using test::RecordsOf;
using test::TextOf;

class TextStoreJournalTest : public ::testing::Test {
protected:
    // A store holding `n` letters with numbered records, then an open undo step.
    CTextStore& Filled(int32_t n) {
        CTextStore& store = document.NewStore();
        const std::u16string text = Letters(n);
        const std::vector<CTextAttrRecord> records = NumberedRecords(n);
        EXPECT_EQ(store.InsertCharsWithAttrs(0, n, text.data(), records.data()), n);
        // The filling belongs to an earlier step, so a single Undo takes back only the change
        // under test.
        document.Journal().StoreUndoStep();
        return store;
    }

    test::TestDocument document;
};

TEST_F(TextStoreJournalTest, UndoOfALongDeleteRestoresTheTextInOrder) {
    // 300 units are journaled in more than one chunk, so chunks put back in the wrong order would
    // show in the text, and in the records through their numbered colours.
    CTextStore& store = Filled(300);
    const std::u16string text = TextOf(store);
    const std::vector<CTextAttrRecord> records = RecordsOf(store);
    ASSERT_EQ(store.DeleteChars(0, 300), 300);
    EXPECT_EQ(TextOf(store), u"");

    ASSERT_EQ(document.Journal().Undo(), 1);
    EXPECT_EQ(TextOf(store), text);
    EXPECT_EQ(RecordsOf(store), records);
    ASSERT_EQ(document.Journal().Redo(), 1);
    EXPECT_EQ(TextOf(store), u"");
    // Undoing once more after the redo shows that the replay journals enough to be reversed again.
    ASSERT_EQ(document.Journal().Undo(), 1);
    EXPECT_EQ(RecordsOf(store), records);
    EXPECT_EQ(document.site.clears, 0);
}

// Takes the place of the store table for one code and records what the journal holds.
class ChunkProbe final : public IUndoReplayHandler {
public:
    bool ReplayUndoRecord(CUndoJournal& journal, uint32_t) override {
        uint8_t header[CTextStore::ChangeHeader::kSize];
        // The header comes off first because it tells how many chunks lie beneath it; without a
        // whole header nothing can be decoded and the replay is reported as failed.
        if (journal.PopRecordData(header, sizeof header) != sizeof header) return false;
        decoded = CTextStore::ChangeHeader::Decode(header);
        std::vector<uint8_t> data(8192);
        // By default a chunk counts as one data record for its units and one for its attribute
        // records. Where the attribute records need several tables, the test has to set the number
        // itself.
        const int32_t records = dataRecords >= 0 ? dataRecords : 2 * decoded.chunks;
        for (int32_t chunk = 0; chunk < records; ++chunk) {
            sizes.push_back(journal.PopRecordData(data.data(), static_cast<uint32_t>(data.size())));
        }
        // Success is reported although no text is restored, so that Undo finishes normally and the
        // test can look at the sizes.
        return true;
    }
    // The data records to pop: -1 two for each chunk.
    int32_t dataRecords = -1;
    CTextStore::ChangeHeader decoded;
    std::vector<uint32_t> sizes;
};

TEST_F(TextStoreJournalTest, DeletedTextIsJournaledInChunksOf128) {
    CTextStore& store = Filled(300);
    // The header keeps the modified state from before the change, so clearing it here is what
    // makes the expected value 0.
    store.ClearModified();
    ASSERT_EQ(store.DeleteChars(0, 300), 300);
    // 300 units split into 128, 128 and 44. A chunk has one data record for the units and one for
    // each 16 distinct attribute records: 1 + 3 for the 44 and 1 + 8 for each 128.
    ChunkProbe probe;
    // Each chunk's distinct records go 16 to a data record (a table of them, then the runs).
    probe.dataRecords = 4 + 9 + 9;
    // The stores give up their replay codes first, so that the probe can take the one for
    // deletions.
    document.Journal().UnregisterReplayHandler(document.Stores());
    ASSERT_TRUE(document.Journal().RegisterReplayHandler(CTextStore::kCodeDeleted, CTextStore::kCodeDeleted, probe));
    ASSERT_EQ(document.Journal().Undo(), 1);
    EXPECT_EQ(probe.decoded.storeId, store.GetId());
    EXPECT_EQ(probe.decoded.modified, 0);
    EXPECT_EQ(probe.decoded.position, 0);
    EXPECT_EQ(probe.decoded.count, 300);
    EXPECT_EQ(probe.decoded.chunks, 3);
    // Last chunk first: the units of each chunk, then its records, the last of them first.
    constexpr uint32_t kTable16 = 2 + 16 * (40 + 6);
    // The last table of the 44 records holds 12, as 44 = 16 + 16 + 12. That makes 2 + 12 * 46 =
    // 554 bytes against 738 for a full table; the 6 is one run, and since no two records are equal
    // each has its own.
    constexpr uint32_t kTable12 = 2 + 12 * (40 + 6);
    const std::vector<uint32_t> full(8, kTable16);
    // 88 is 44 units of two bytes. The table of 12 was written last and so is popped before the
    // two full ones.
    std::vector<uint32_t> expected{88, kTable12, kTable16, kTable16};
    for (int chunk = 0; chunk < 2; ++chunk) {
        // A full chunk has 128 units of two bytes, then eight full tables.
        expected.push_back(256);
        expected.insert(expected.end(), full.begin(), full.end());
    }
    EXPECT_EQ(probe.sizes, expected);
    // The probe is a local object, so the journal must let go of it before the test ends.
    document.Journal().UnregisterReplayHandler(probe);
}

// Overwritten records are kept as runs of equal records over a table of the distinct ones (the
// table, then a count and a number in the table each), so that a change of many units with few
// distinct records keeps little.
TEST_F(TextStoreJournalTest, OverwrittenRecordsAreJournaledAsRuns) {
    CTextStore& store = document.NewStore();
    const std::u16string text = Letters(300);
    // Positions 100 to 249 get another size, which gives runs of 100, 150 and 50. The first and
    // third are both blank and share one table entry.
    std::vector<CTextAttrRecord> records(300, CTextAttrRecord::Blank());
    for (int32_t i = 100; i < 250; ++i) records[static_cast<size_t>(i)].CharSize = 12;
    ASSERT_EQ(store.InsertCharsWithAttrs(0, 300, text.data(), records.data()), 300);
    document.Journal().StoreUndoStep();
    // The new records do not affect the journaled size, because what is kept is the old content.
    std::vector<CTextAttrRecord> fresh(300, CTextAttrRecord::Blank());
    for (CTextAttrRecord& record : fresh) record.CharSize = 30;
    ASSERT_EQ(store.SetCharAttrs(0, 300, fresh.data()), 300);
    ChunkProbe probe;
    document.Journal().UnregisterReplayHandler(document.Stores());
    ASSERT_TRUE(document.Journal().RegisterReplayHandler(CTextStore::kCodeRecordsOverwritten,
                                                         CTextStore::kCodeRecordsOverwritten, probe));
    ASSERT_EQ(document.Journal().Undo(), 1);
    EXPECT_EQ(probe.decoded.count, 300);
    // One chunk is enough for 300 records here; the split into 128 seen for deleted text does not
    // apply.
    EXPECT_EQ(probe.decoded.chunks, 1);
    ASSERT_FALSE(probe.sizes.empty());
    // 2 + 80 + 18 = 100 bytes, where 300 whole records would take 12000.
    EXPECT_EQ(probe.sizes.front(), 2u + 2u * CTextAttrRecord::kSize + 3u * (4 + 2))
        << "two distinct records, three runs: 100, 150 and 50";
}

TEST_F(TextStoreJournalTest, OverwritesAndReplacementsUndoAndRedo) {
    struct Case {
        const char* name;
        int32_t length;
        bool (*change)(CTextStore&);
    };
    // Static, because the cases are plain function pointers and their lambdas cannot capture
    // locals. The record numbers start at 5000, well clear of those that Filled gives out.
    static const std::u16string fresh = Letters(200, 5);
    static const std::vector<CTextAttrRecord> freshRecords = NumberedRecords(200, 5000);
    // Overwriting stops before the end-of-text unit: "both" asks for 200 units from position 5 of
    // 30 letters and gets 25. Inserting has no such limit, so all 200 go in, and the 230 letters
    // no longer fit the 128 slots of memory storage.
    const Case cases[] = {
        {"units", 260, [](CTextStore& s) { return s.SetChars(5, 200, fresh.data()) == 200; }},
        {"records", 260, [](CTextStore& s) { return s.SetCharAttrs(5, 200, freshRecords.data()) == 200; }},
        {"both", 30, [](CTextStore& s) { return s.SetCharsAndAttrs(5, 200, fresh.data(), freshRecords.data()) == 25; }},
        {"insert", 30, [](CTextStore& s) { return s.InsertChars(5, 200, fresh.data()) == 200; }},
        {"longer", 260, [](CTextStore& s) {
             // Three units become 150, so the length grows by 147.
             int32_t diff = 0;
             return s.ReplaceChars(5, 3, 150, fresh.data(), freshRecords.data(), diff) && diff == 147;
         }},
        {"shorter", 60, [](CTextStore& s) {
             // Forty units become two, so the length changes by -38.
             int32_t diff = 0;
             return s.ReplaceCharsDefault(5, 40, 2, fresh.data(), diff) && diff == -38;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CTextStore& store = Filled(c.length);
        // Starts from an unmodified store, so the test can see that Undo also takes the modified
        // state back and Redo sets it again.
        store.ClearModified();
        const std::u16string before = TextOf(store);
        const std::vector<CTextAttrRecord> beforeRecords = RecordsOf(store);
        ASSERT_TRUE(c.change(store));
        const std::u16string after = TextOf(store);
        const std::vector<CTextAttrRecord> afterRecords = RecordsOf(store);
        EXPECT_TRUE(store.IsModified());

        ASSERT_EQ(document.Journal().Undo(), 1);
        EXPECT_EQ(TextOf(store), before);
        EXPECT_EQ(RecordsOf(store), beforeRecords);
        EXPECT_FALSE(store.IsModified());
        ASSERT_EQ(document.Journal().Redo(), 1);
        EXPECT_EQ(TextOf(store), after);
        EXPECT_EQ(RecordsOf(store), afterRecords);
        EXPECT_TRUE(store.IsModified());
    }
    EXPECT_EQ(document.site.clears, 0);
}

TEST_F(TextStoreJournalTest, StoresApartFromTheDocumentJournalNothing) {
    uint16_t id = 0;
    CTextStore* temporary = nullptr;
    ASSERT_TRUE(document.Stores().CreateStore(CDocTextStores::kTempStoreKind, id, temporary));
    // Creating a store may already have marked the control, so the mark is cleared to show what
    // the edit alone does.
    document.control.ClearModified();
    document.Journal().StoreUndoStep();
    ASSERT_EQ(temporary->InsertChars(0, 3, u"tmp"), 3);
    EXPECT_TRUE(temporary->IsModified());
    EXPECT_FALSE(document.control.IsModified());
    // The step is empty, so Undo succeeds and the temporary text stays.
    ASSERT_EQ(document.Journal().Undo(), 1);
    EXPECT_EQ(TextOf(*temporary), u"tmp");

    CTextStore& bound = document.NewStore();
    ASSERT_EQ(bound.InsertChars(0, 2, u"ok"), 2);
    EXPECT_TRUE(document.control.IsModified());
    EXPECT_EQ(document.control.GetDocumentStateFlags() & CVireonControl::kModifiedStateBits,
              CVireonControl::kModifiedStateBits);
}

// A store whose replacement can fail after its clamp: it skips the room check, so a growing
// replacement in memory storage finds no room.
class RoomlessStore final : public CTextStore {
public:
    using CTextStore::CTextStore;
    bool PrepareReplace(int32_t pos, int32_t& nOld, int32_t) override { return ClampDelete(pos, nOld); }
};

TEST_F(TextStoreJournalTest, AFailedReplacementLeavesNothingInTheJournal) {
    // Made directly instead of through the store table: it journals to the document's control, but
    // a replay cannot look it up by its number.
    RoomlessStore store(&document.control, 0x7000, true);
    ASSERT_EQ(store.InsertChars(0, 3, u"abc"), 3);
    CTextStore& other = document.NewStore();
    document.Journal().StoreUndoStep();
    // Gives the step one valid change. If the failed replacement had left a record on top of it,
    // the undo would stumble there and "xy" would stay.
    ASSERT_EQ(other.InsertChars(0, 2, u"xy"), 2);
    int32_t diff = 0;
    EXPECT_FALSE(store.ReplaceChars(0, 1, 40, Letters(40).data(), NumberedRecords(40).data(), diff));
    EXPECT_EQ(TextOf(store), u"abc");
    // Records of the store would fail the replay (the table does not know the store).
    ASSERT_EQ(document.Journal().Undo(), 1);
    EXPECT_EQ(TextOf(other), u"");
    EXPECT_EQ(document.site.clears, 0);
    store.SetDocument(nullptr);
}

// A store whose reads can be made to fail, as a huge store's can when its storage does.
class UnreadableStore final : public CTextStore {
public:
    using CTextStore::CTextStore;
    // With the switch on, a read is turned down before the base class sees it; otherwise the
    // normal clamping applies.
    bool ClampRead(int32_t pos, int32_t& n) override { return !unreadable && CTextStore::ClampRead(pos, n); }
    bool unreadable = false;
};

TEST_F(TextStoreJournalTest, AChangeWhoseOldContentCannotBeReadIsRefused) {
    struct Case {
        const char* name;
        bool (*change)(CTextStore&);
    };
    static const std::vector<CTextAttrRecord> records = NumberedRecords(2, 500);
    const Case cases[] = {
        {"delete", [](CTextStore& s) { return s.DeleteChars(0, 2) != 0; }},
        {"units", [](CTextStore& s) { return s.SetChars(0, 2, u"zz") != 0; }},
        {"records", [](CTextStore& s) { return s.SetCharAttrs(0, 2, records.data()) != 0; }},
        {"longer", [](CTextStore& s) {
             int32_t diff = 0;
             return s.ReplaceCharsDefault(0, 1, 5, u"vwxyz", diff);
         }},
        {"shorter", [](CTextStore& s) {
             int32_t diff = 0;
             return s.ReplaceCharsDefault(0, 2, 1, u"v", diff);
         }},
    };
    // Each case gets its own number, outside the store table.
    uint16_t id = 0x7000;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Drops the steps of the previous case, whose store is gone. The count of clears is taken
        // afterwards, so that only a clear during this case shows.
        document.Journal().Clear();
        const int clears = document.site.clears;
        UnreadableStore store(&document.control, id++, true);
        ASSERT_EQ(store.InsertChars(0, 3, u"abc"), 3);
        CTextStore& other = document.NewStore();
        document.Journal().StoreUndoStep();
        ASSERT_EQ(other.InsertChars(0, 2, u"xy"), 2);

        // Reads fail only around the change itself, because the text has to be readable again for
        // the check that nothing was altered.
        store.unreadable = true;
        EXPECT_FALSE(c.change(store));
        store.unreadable = false;
        EXPECT_EQ(TextOf(store), u"abc");
        // Records of the store would fail the replay (the table does not know the store).
        ASSERT_EQ(document.Journal().Undo(), 1);
        EXPECT_EQ(TextOf(other), u"");
        EXPECT_EQ(document.site.clears, clears);
        store.SetDocument(nullptr);
    }
}

}  // namespace
}  // namespace vlk
