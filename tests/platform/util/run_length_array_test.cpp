/*
 * Plays random inserts and removals on a run-length array beside a plain vector, and checks that
 * both hold the same values and that the runs stay as long as they can be. Contents expands the
 * runs into single values, and RunsIn counts the runs a vector's values need at the least; the
 * array is held against these two. The other tests cover refused arguments, the count limit and an
 * insert that fails for lack of memory.
 */
#include "platform/util/run_length_array.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "tests/support/test_allocator.h"

namespace {

std::vector<uint32_t> Contents(const plat::RunLengthArray& array) {
    std::vector<uint32_t> values;
    array.ReadRuns(0, array.Count(), [&](uint32_t value, uint32_t count) { values.insert(values.end(), count, value); });
    return values;
}

size_t RunsIn(const std::vector<uint32_t>& values) {
    size_t runs = 0;
    for (size_t i = 0; i < values.size(); ++i) runs += i == 0 || values[i] != values[i - 1];
    return runs;
}

// Inserts and removals of every size at every place, checked against a vector: the contents,
// the values each removal hands out, and runs that are always the longest ones (no two
// neighbours alike, across blocks too).
TEST(RunLengthArray, EditsMatchAVectorAndRunsStayWhole) {
    plat::RunLengthArray array;
    std::vector<uint32_t> model;
    // The fixed seed gives the same numbers on every run, so the step named in a failure can be
    // reached again.
    std::mt19937 rng(7);
    for (int step = 0; step < 6000; ++step) {
        const auto count = static_cast<uint32_t>(model.size());
        // The index may equal count: an insert there appends, and a removal there must take
        // nothing.
        const uint32_t index = count == 0 ? 0 : rng() % (count + 1);
        if (rng() % 3 != 0 || count < 100) {
            // Four values only, so an insert often lands beside its own value and has to merge,
            // and a removal often brings two like runs together.
            const uint32_t value = rng() % 4;
            const uint32_t n = 1 + rng() % (rng() % 10 == 0 ? 5000 : 6);
            ASSERT_TRUE(array.Insert(index, value, n));
            model.insert(model.begin() + index, n, value);
        } else {
            const uint32_t n = rng() % (rng() % 10 == 0 ? 20000 : 40);
            // A removal is clipped to what is left: with 100 elements, index 90 and n 39, ten go.
            // n may also be 0.
            const uint32_t expected = index >= count ? 0 : std::min(n, count - index);
            std::vector<uint32_t> taken;
            ASSERT_EQ(array.Delete(index, n, [&](uint32_t value, uint32_t k) { taken.insert(taken.end(), k, value); }),
                      expected);
            ASSERT_EQ(taken, std::vector<uint32_t>(model.begin() + index, model.begin() + index + expected));
            model.erase(model.begin() + index, model.begin() + index + expected);
        }
        ASSERT_EQ(array.Count(), model.size());
        // Expanding the whole array is slow, so contents and runs are compared at every hundredth
        // step; the count is checked at each one.
        if (step % 100 == 0) {
            ASSERT_EQ(Contents(array), model) << "step " << step;
            ASSERT_EQ(array.RunCount(), RunsIn(model)) << "step " << step;
        }
    }
    const uint32_t from = array.Count() / 2;
    std::vector<uint32_t> tail;
    EXPECT_EQ(array.ReadRuns(from, array.Count(), [&](uint32_t value, uint32_t k) { tail.insert(tail.end(), k, value); }),
              array.Count() - from);
    EXPECT_EQ(tail, std::vector<uint32_t>(model.begin() + from, model.end()));
    EXPECT_EQ(array.Delete(0, array.Count(), [](uint32_t, uint32_t) {}), model.size());
    EXPECT_EQ(array.RunCount(), 0u);
    EXPECT_TRUE(array.Insert(0, 9, 3));
    EXPECT_EQ(Contents(array), (std::vector<uint32_t>{9, 9, 9}));
}

TEST(RunLengthArray, RefusesBadIndexesAndCountsAndReadsNothingPastTheEnd) {
    plat::RunLengthArray array;
    EXPECT_FALSE(array.Insert(1, 5, 1));
    EXPECT_FALSE(array.Insert(0, 5, 0));
    // One run takes the array to its limit, so the refusal of a single further element below comes
    // from the count and not from storage.
    ASSERT_TRUE(array.Insert(0, 5, plat::RunLengthArray::kMaxCount));
    EXPECT_FALSE(array.Insert(0, 6, 1));
    EXPECT_EQ(array.RunCount(), 1u);
    EXPECT_EQ(array.ReadRuns(plat::RunLengthArray::kMaxCount, 1, [](uint32_t, uint32_t) { ADD_FAILURE(); }), 0u);
    EXPECT_EQ(array.Delete(plat::RunLengthArray::kMaxCount, 1, [](uint32_t, uint32_t) { ADD_FAILURE(); }), 0u);
    // Starting at 10, only kMaxCount - 10 elements remain to be taken, which leaves the first ten.
    EXPECT_EQ(array.Delete(10, plat::RunLengthArray::kMaxCount, [](uint32_t, uint32_t) {}),
              plat::RunLengthArray::kMaxCount - 10);
    EXPECT_EQ(Contents(array), std::vector<uint32_t>(10, 5));
}

// An insert that needs a new block and cannot have it changes nothing.
TEST(RunLengthArray, AnInsertRefusedForMemoryChangesNothing) {
    plat::RunLengthArray array;
    std::vector<uint32_t> model;
    // Runs of one element each, appended: every block is full.
    for (uint32_t i = 0; i < 2000; ++i) {
        // Values alternate between 0 and 1, so no neighbours merge and 2000 elements make 2000
        // runs.
        ASSERT_TRUE(array.Insert(i, i % 2, 1));
        model.push_back(i % 2);
    }
    const uint64_t failures = alloc_test::ForEachFailingAllocation(
        [&] {
            // The model changes only when the insert succeeds, so one comparison serves both
            // outcomes. The 7 differs from both neighbours and adds one run, giving 2001.
            if (array.Insert(500, 7, 1)) model.insert(model.begin() + 500, 7);
        },
        [&](bool) { ASSERT_EQ(Contents(array), model); });
    EXPECT_GT(failures, 0u);
    EXPECT_EQ(array.RunCount(), 2001u);
}

}  // namespace
