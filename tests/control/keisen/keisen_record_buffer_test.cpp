/*
 * Exercises the record buffer with four-byte records, each a little-endian number, so contents can
 * be compared as plain vectors. Inside a batch, a read or delete loads a window of ten records
 * from its index on; changes made there reach the buffer when the batch ends, while a write
 * outside the window goes straight through. Undo replays through the engine, which logs the
 * entries it takes back, so the tests check both the restored records and how the changes were
 * journaled.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <numeric>
#include <vector>

#include "control/keisen/keisen_record_buffer.h"
#include "platform/util/byte_order.h"
#include "tests/control/keisen/keisen_record_fixture.h"

namespace vlk {
namespace {

using Entry = CKeisenRecordBuffer::UndoEntry;
constexpr uint32_t kSize = 4;  // each record one little-endian value

std::vector<uint8_t> Bytes(const std::vector<uint32_t>& values) {
    std::vector<uint8_t> bytes(values.size() * kSize);
    for (size_t i = 0; i < values.size(); ++i) plat::StoreLittle<uint32_t>(bytes.data() + i * kSize, values[i]);
    return bytes;
}

std::vector<uint32_t> Values(const std::vector<uint8_t>& bytes) {
    std::vector<uint32_t> values(bytes.size() / kSize);
    for (size_t i = 0; i < values.size(); ++i) values[i] = plat::LoadLittle<uint32_t>(bytes.data() + i * kSize);
    return values;
}

std::vector<uint32_t> Range(uint32_t first, uint32_t n) {
    std::vector<uint32_t> values(n);
    std::iota(values.begin(), values.end(), first);
    return values;
}

class KeisenRecordBufferTest : public ::testing::Test {
protected:
    // ASSERT macros return from the function, which a constructor cannot do, so Create is checked
    // with EXPECT.
    KeisenRecordBufferTest() { EXPECT_EQ(buffer.Create(&engine.control, undo_code::kKeisenObjectRecords, kSize), 1); }

    // Every record, read outside a batch.
    std::vector<uint32_t> All() {
        std::vector<uint8_t> bytes(static_cast<size_t>(buffer.GetCount()) * kSize);
        EXPECT_EQ(buffer.Read(0, bytes, buffer.GetCount()), 1);
        return Values(bytes);
    }
    void Append(const std::vector<uint32_t>& values) {
        ASSERT_EQ(buffer.Insert(buffer.GetCount(), Bytes(values), static_cast<int32_t>(values.size())), 1);
    }
    // Undoes the last step; the entries it took back, last first.
    std::vector<Entry> Undo() {
        // Entries logged by earlier replays, redo included, are dropped so the result holds this
        // step alone.
        engine.replayed.clear();
        EXPECT_EQ(engine.Journal().Undo(), 1);
        return engine.replayed;
    }

    CKeisenRecordBuffer buffer;
    test::RecordBufferEngine engine{buffer};
};

TEST_F(KeisenRecordBufferTest, CreateNeedsADocument) {
    CKeisenRecordBuffer orphan;
    EXPECT_EQ(orphan.Create(nullptr, undo_code::kKeisenObjectRecords, kSize), 0);
    EXPECT_EQ(orphan.GetLastError(), CKeisenRecordBuffer::kErrorNoDocument);
    EXPECT_EQ(orphan.BeginBatch(), 0);  // no window without Create
    uint8_t record[kSize];
    EXPECT_EQ(orphan.Read(0, record, 1), 0);
    EXPECT_EQ(orphan.GetLastError(), CKeisenRecordBuffer::kErrorBuffer);
}

TEST_F(KeisenRecordBufferTest, ReadsWritesAndDeletesOutsideTheRecordsFailWithoutChange) {
    Append(Range(0, 5));
    std::vector<uint8_t> bytes(4 * kSize);
    // With five records, 3 + 3 reaches past the end. An insert may go up to index 5, which
    // appends, so 6 is the first index refused.
    EXPECT_EQ(buffer.Read(3, bytes, 3), 0);
    EXPECT_EQ(buffer.Read(-1, bytes, 1), 0);
    EXPECT_EQ(buffer.Read(0, bytes, 5), 0);  // out holds only four
    EXPECT_EQ(buffer.GetLastError(), CKeisenRecordBuffer::kErrorBuffer);
    EXPECT_EQ(buffer.Write(4, Bytes({9, 9}), 2), 0);
    EXPECT_EQ(buffer.GetLastError(), CKeisenRecordBuffer::kErrorWrite);
    EXPECT_EQ(buffer.Insert(6, Bytes({9}), 1), 0);
    EXPECT_EQ(buffer.Delete(4, 2), 0);
    EXPECT_EQ(All(), Range(0, 5));
    // A negative count deletes nothing and succeeds.
    EXPECT_EQ(buffer.Delete(0, -1), 1);
    // As a signed 32-bit number this is -32768.
    EXPECT_EQ(buffer.Delete(0, static_cast<int32_t>(0xFFFF8000u)), 1);
    EXPECT_EQ(All(), Range(0, 5));
}

TEST_F(KeisenRecordBufferTest, WritesInsideTheWindowReachTheBufferAtTheEndOfTheBatch) {
    Append(Range(0, 20));
    engine.Journal().StoreUndoStep();
    ASSERT_EQ(buffer.BeginBatch(), 1);
    uint8_t record[kSize];
    ASSERT_EQ(buffer.Read(2, record, 1), 1);  // the window holds 2..11
    ASSERT_EQ(buffer.Write(3, Bytes({103, 104}), 2), 1);
    std::vector<uint8_t> window(2 * kSize);
    // The read must return the pending values although the buffer itself still holds 3 and 4.
    ASSERT_EQ(buffer.Read(3, window, 2), 1);
    EXPECT_EQ(Values(window), (std::vector<uint32_t>{103, 104}));
    ASSERT_EQ(buffer.EndBatch(), 1);

    std::vector<uint32_t> expected = Range(0, 20);
    expected[3] = 103;
    expected[4] = 104;
    EXPECT_EQ(All(), expected);
    // One overwrite of the whole window, journaled when it went back.
    EXPECT_EQ(Undo(), (std::vector<Entry>{{2, CKeisenRecordBuffer::kRecordsOverwritten, 10}}));
    EXPECT_EQ(All(), Range(0, 20));
}

TEST_F(KeisenRecordBufferTest, DeletionsInsideTheWindowWriteBackTheRestAndDeleteAfterIt) {
    Append(Range(0, 20));
    engine.Journal().StoreUndoStep();
    ASSERT_EQ(buffer.BeginBatch(), 1);
    // Eight of the ten loaded records remain. The end of the batch writes them over indexes 5 to
    // 12 and deletes the two surplus records at 5 + 8 = 13; undo takes this back in reverse order,
    // the removal first.
    ASSERT_EQ(buffer.Delete(5, 2), 1);  // loads 5..14 and drops 5 and 6 from it
    // The count already leaves out the deleted records, before the batch writes anything back.
    EXPECT_EQ(buffer.GetCount(), 18);
    uint8_t record[kSize];
    ASSERT_EQ(buffer.Read(5, record, 1), 1);
    EXPECT_EQ(plat::LoadLittle<uint32_t>(record), 7u);
    ASSERT_EQ(buffer.EndBatch(), 1);

    std::vector<uint32_t> expected = Range(0, 5);
    for (uint32_t v = 7; v < 20; ++v) expected.push_back(v);
    EXPECT_EQ(All(), expected);
    EXPECT_EQ(Undo(), (std::vector<Entry>{{13, CKeisenRecordBuffer::kRecordsRemoved, 2},
                                          {5, CKeisenRecordBuffer::kRecordsOverwritten, 8}}));
    EXPECT_EQ(All(), Range(0, 20));
}

TEST_F(KeisenRecordBufferTest, EveryChangeIsUndoneAndRedone) {
    Append(Range(0, 6));
    const std::vector<uint32_t> before = All();
    struct Change {
        const char* name;
        int (*apply)(CKeisenRecordBuffer&);
        Entry entry;
    };
    const Change changes[] = {
        {"insert", [](CKeisenRecordBuffer& b) { return b.Insert(2, Bytes({50, 51, 52}), 3); }, {2, CKeisenRecordBuffer::kRecordsInserted, 3}},
        {"write", [](CKeisenRecordBuffer& b) { return b.Write(1, Bytes({60, 61}), 2); }, {1, CKeisenRecordBuffer::kRecordsOverwritten, 2}},
        {"delete", [](CKeisenRecordBuffer& b) { return b.Delete(3, 3); }, {3, CKeisenRecordBuffer::kRecordsRemoved, 3}},
        {"clear", [](CKeisenRecordBuffer& b) { return b.Clear(); }, {0, CKeisenRecordBuffer::kContentCleared, 6}},
    };
    // The changes all start from the same six records, since the loop ends with a second undo.
    // That undo works only if the redo journaled its own change again, which is why one entry is
    // expected.
    for (const Change& change : changes) {
        engine.Journal().StoreUndoStep();
        ASSERT_EQ(change.apply(buffer), 1) << change.name;
        // After the clear this reads zero records, which counts as success.
        const std::vector<uint32_t> after = All();
        EXPECT_EQ(Undo(), std::vector<Entry>{change.entry}) << change.name;
        EXPECT_EQ(All(), before) << change.name;
        ASSERT_EQ(engine.Journal().Redo(), 1) << change.name;
        EXPECT_EQ(All(), after) << change.name;
        EXPECT_EQ(Undo().size(), 1u) << change.name;
        EXPECT_EQ(All(), before) << change.name;
    }
}

TEST_F(KeisenRecordBufferTest, EntriesCountBeyondSixteenBits) {
    engine.Journal().StoreUndoStep();
    // Cut to sixteen bits, 70000 would come back as 4464 and undo would leave 65536 records
    // behind.
    Append(Range(0, 70000));
    EXPECT_EQ(Undo(), (std::vector<Entry>{{0, CKeisenRecordBuffer::kRecordsInserted, 70000}}));
    EXPECT_EQ(buffer.GetCount(), 0);
}

TEST_F(KeisenRecordBufferTest, OnlyChangesThatHappenedAreJournaled) {
    Append(Range(0, 3));
    engine.Journal().StoreUndoStep();
    EXPECT_EQ(buffer.Insert(9, Bytes({7}), 1), 0);  // refused: nothing to undo
    // Changes made while suspended stay but leave no entry: 0 1 2 becomes 70 1 2, then 70 2, then
    // 80 70 2 after Resume. Undo takes back the last insert and stops at 70 2.
    engine.Journal().Suspend();
    ASSERT_EQ(buffer.Write(0, Bytes({70}), 1), 1);
    ASSERT_EQ(buffer.Delete(1, 1), 1);
    engine.Journal().Resume();
    ASSERT_EQ(buffer.Insert(0, Bytes({80}), 1), 1);
    EXPECT_EQ(Undo(), (std::vector<Entry>{{0, CKeisenRecordBuffer::kRecordsInserted, 1}}));
    EXPECT_EQ(All(), (std::vector<uint32_t>{70, 2}));
}

TEST_F(KeisenRecordBufferTest, UndoOutsideAReplayReadsNoEntry) {
    Entry entry;
    // An entry can be taken from within a replay, as the engine does in ReplayUndoRecord; called
    // directly, both readers fail.
    EXPECT_EQ(buffer.PopJournal(entry), 0);
    std::vector<uint8_t> old;
    EXPECT_EQ(buffer.PopJournalRecords(2, old), 0);
}

TEST_F(KeisenRecordBufferTest, FreedBufferHoldsNothingUntilMadeAgain) {
    Append(Range(0, 3));
    ASSERT_EQ(buffer.BeginBatch(), 1);
    // Nothing has been read or deleted since BeginBatch, so no window is loaded yet.
    ASSERT_EQ(buffer.Write(0, Bytes({9}), 1), 1);  // not in the window: goes straight through
    ASSERT_EQ(buffer.FreeBuffer(), 1);
    EXPECT_FALSE(buffer.HasBuffer());
    EXPECT_EQ(buffer.GetCount(), 0);
    EXPECT_EQ(buffer.Insert(0, Bytes({1}), 1), 0);
    // Letting go twice fails, as does making a buffer when there is one.
    EXPECT_EQ(buffer.FreeBuffer(), 0);
    ASSERT_EQ(buffer.CreateBuffer(), 1);
    EXPECT_EQ(buffer.CreateBuffer(), 0);
    // The new buffer keeps the record size given to Create, so appending needs no further setup.
    Append({5});
    EXPECT_EQ(All(), std::vector<uint32_t>{5});
    // Ending a batch begun before the buffer was let go still succeeds.
    EXPECT_EQ(buffer.EndBatch(), 1);
}

}  // namespace
}  // namespace vlk
