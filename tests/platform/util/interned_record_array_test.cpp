/*
 * Applies the same edits to an interned array of 40-byte records and to plain models, then
 * compares counts, contents and the number of distinct records. The randomized test mirrors each
 * edit in a vector and derives the expected pool size from a set of its records. The other tests
 * pin down how indexes and counts are refused or clipped, how little memory long runs take, and
 * whether records that fell out of use can be taken again.
 */
#include "platform/util/interned_record_array.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <random>
#include <set>
#include <vector>

#include "tests/support/test_allocator.h"

namespace {

using Record = std::array<uint8_t, 40>;

// The low byte of kind goes to byte 3 and the next to byte 39, so kinds below 65536 give distinct
// records: 300 (0x012C) stores 0x2C and 0x01. Kinds 0 and 256 differ in the last byte alone, so a
// comparison that stopped short of it would merge them.
Record RecordOf(uint32_t kind) {
    Record record{};
    record.fill(0xEE);
    record[3] = static_cast<uint8_t>(kind);
    record[39] = static_cast<uint8_t>(kind >> 8);
    return record;
}

size_t DistinctIn(const std::vector<Record>& model) {
    return std::set<Record>(model.begin(), model.end()).size();
}

// Runs of equal records, as texts carry them, mixed with edits of every kind; the pool holds
// exactly the distinct records in use, so records written over or deleted go away.
TEST(InternedRecordArray, EditsMatchAVectorAndThePoolHoldsOnlyRecordsInUse) {
    plat::InternedRecordArray array(40);
    std::vector<Record> model;
    std::mt19937 rng(3);
    for (int step = 0; step < 4000; ++step) {
        const auto count = static_cast<uint32_t>(model.size());
        // The index may equal count, which covers insertion at the end and a delete that finds
        // nothing there.
        const uint32_t index = count == 0 ? 0 : rng() % (count + 1);
        const uint32_t op = rng() % 10;
        if (op < 4) {
            const uint32_t n = 1 + rng() % (rng() % 8 == 0 ? 3000 : 20);
            std::vector<Record> records(n, RecordOf(rng() % 300));
            for (uint32_t i = 0; i < n; i += 1 + rng() % 50) records[i] = RecordOf(rng() % 300);
            ASSERT_EQ(array.Insert(index, records.data(), n), n);
            model.insert(model.begin() + index, records.begin(), records.end());
        } else if (op < 5) {
            const uint32_t n = 1 + rng() % 3000;
            const Record record = RecordOf(rng() % 300);
            ASSERT_EQ(array.InsertCopies(index, &record, n), n);
            model.insert(model.begin() + index, n, record);
        } else if (op < 8) {
            const uint32_t n = rng() % 2000;
            // With 10 records, index 7 and n 5, only 3 can go; the model must erase the same
            // clipped number.
            const uint32_t expected = index >= count ? 0 : std::min(n, count - index);
            ASSERT_EQ(array.Delete(index, n), expected);
            model.erase(model.begin() + index, model.begin() + index + expected);
        } else if (count > 0) {
            const uint32_t at = rng() % count;
            const uint32_t n = std::min<uint32_t>(1 + rng() % 600, count - at);
            const std::vector<Record> records(n, RecordOf(rng() % 300));
            ASSERT_EQ(array.Overwrite(at, records.data(), n), n);
            std::copy(records.begin(), records.end(), model.begin() + at);
        }
        ASSERT_EQ(array.Count(), model.size());
        // The set is rebuilt from the whole model, so this check runs at one step in fifty; the
        // one after the loop covers the final state.
        if (step % 50 == 0) {
            ASSERT_EQ(array.DistinctCount(), DistinctIn(model)) << "step " << step;
        }
    }
    std::vector<Record> all(model.size());
    ASSERT_EQ(array.Read(0, all.data(), array.Count()), array.Count());
    EXPECT_EQ(all, model);
    // The runs of a stretch are the longest runs of equal records in it.
    std::vector<Record> runs;
    std::vector<Record> inRuns;
    const uint32_t from = array.Count() / 3;
    // Asks for more elements than remain after from, so the returned total must be the clipped
    // number.
    const uint32_t handed = array.ReadRuns(from, array.Count(), [&](const uint8_t* record, uint32_t count) {
        Record copy;
        std::copy_n(record, copy.size(), copy.begin());
        // Two equal neighbours here would mean that one run had been handed over in two pieces.
        EXPECT_TRUE(runs.empty() || runs.back() != copy);
        runs.push_back(copy);
        inRuns.insert(inRuns.end(), count, copy);
    });
    EXPECT_EQ(handed, array.Count() - from);
    EXPECT_EQ(inRuns, std::vector<Record>(model.begin() + from, model.end()));
    EXPECT_EQ(array.DistinctCount(), DistinctIn(model));
    array.Clear();
    EXPECT_EQ(array.Count(), 0u);
    EXPECT_EQ(array.DistinctCount(), 0u);
}

TEST(InternedRecordArray, RejectsBadIndexesAndClipsReadsLikeARecordArray) {
    plat::InternedRecordArray array(40);
    const Record records[] = {RecordOf(1), RecordOf(2), RecordOf(1)};
    EXPECT_EQ(array.Insert(1, records, 3), 0u);
    EXPECT_EQ(array.Insert(0, nullptr, 3), 0u);
    EXPECT_EQ(array.Insert(0, records, 3), 3u);
    EXPECT_EQ(array.DistinctCount(), 2u);
    Record out[4] = {};
    EXPECT_EQ(array.Read(2, out, 4), 1u);
    EXPECT_EQ(out[0], RecordOf(1));
    EXPECT_EQ(array.Read(3, out, 1), 0u);
    // Clipped to the two places after index 1, so only the first two source records are used and
    // the array becomes kinds 1, 1, 2.
    EXPECT_EQ(array.Overwrite(1, records, 5), 2u);
    EXPECT_EQ(array.DistinctCount(), 2u);
    EXPECT_EQ(array.Delete(1, 100), 2u);
    EXPECT_EQ(array.DistinctCount(), 1u);
    // One record is already held, so this would pass the limit. It must be refused before the
    // source is read, as records has only three elements.
    EXPECT_EQ(array.Insert(0, records, plat::RecordArray::kMaxCount), 0u);
    EXPECT_EQ(array.InsertCopies(2, records, 5), 0u);
    EXPECT_EQ(array.InsertCopies(0, nullptr, 5), 0u);
    // Kind 2 is no longer in use here; the distinct count staying at 1 shows that a refused insert
    // leaves nothing in the pool.
    EXPECT_EQ(array.InsertCopies(0, &records[1], plat::RecordArray::kMaxCount), 0u);
    EXPECT_EQ(array.Count(), 1u);
    EXPECT_EQ(array.DistinctCount(), 1u);
    EXPECT_EQ(array.ReadRuns(1, 5, [](const uint8_t*, uint32_t) { ADD_FAILURE(); }), 0u);
}

// A long text of one record, with a few others in it, takes room for its runs and not for each
// of its elements.
TEST(InternedRecordArray, LongRunsOfOneRecordTakeRoomForTheRunsAlone) {
    const alloc_test::AllocationMeter meter;
    plat::InternedRecordArray array(40);
    const Record blank = RecordOf(0);
    const Record bold = RecordOf(1);
    // Stored one by one, these records would take 120 MB, against the 64 KiB allowed below.
    ASSERT_EQ(array.InsertCopies(0, &blank, 3'000'000), 3'000'000u);
    for (uint32_t at = 1000; at < 3'000'000; at += 100'000) ASSERT_EQ(array.Overwrite(at, &bold, 1), 1u);
    // The loop writes 30 single records, at 1000, 101000 and so on up to 2901000. They cut the
    // blank run into 31 pieces, and 30 + 31 = 61.
    EXPECT_EQ(array.RunCount(), 61u);
    EXPECT_LT(meter.PeakBytes(), 64u * 1024);
    Record out[3] = {};
    ASSERT_EQ(array.Read(999, out, 3), 3u);
    EXPECT_EQ(out[0], blank);
    EXPECT_EQ(out[1], bold);
    EXPECT_EQ(out[2], blank);
}

// Many distinct records, freed and taken again, keep the pool's lookups right.
TEST(InternedRecordArray, DistinctRecordsComeAndGo) {
    plat::InternedRecordArray array(40);
    std::vector<Record> records;
    for (uint32_t kind = 0; kind < 20000; ++kind) records.push_back(RecordOf(kind));
    ASSERT_EQ(array.Append(records.data(), 20000), 20000u);
    EXPECT_EQ(array.DistinctCount(), 20000u);
    // Each even place takes the record of its odd neighbour, so the 10000 even kinds fall out of
    // use.
    for (uint32_t at = 0; at < 20000; at += 2) ASSERT_EQ(array.Overwrite(at, &records[at + 1], 1), 1u);
    EXPECT_EQ(array.DistinctCount(), 10000u);
    // Brings the even kinds back as new pool entries, while the odd kinds are found among those
    // still held.
    ASSERT_EQ(array.Append(records.data(), 20000), 20000u);
    EXPECT_EQ(array.DistinctCount(), 20000u);
    for (uint32_t at = 0; at < 40000; at += 997) {
        Record out{};
        ASSERT_EQ(array.Read(at, &out, 1), 1u);
        // In the first half, at | 1 names the odd neighbour written over an even place: 1994 holds
        // record 1995. The second half holds the records as appended, so 20937 holds record 937.
        EXPECT_EQ(out, at < 20000 ? records[at | 1] : records[at - 20000]) << at;
    }
}

}  // namespace
