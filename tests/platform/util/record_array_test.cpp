#include "platform/util/record_array.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <random>
#include <vector>

namespace {

std::vector<uint32_t> ReadAll(const plat::RecordArray& array) {
    std::vector<uint32_t> out(array.Count());
    if (!out.empty()) {
        EXPECT_EQ(array.Read(0, out.data(), array.Count()), array.Count());
    }
    return out;
}

TEST(RecordArray, RandomEditsMatchAVectorAcrossBlockBoundaries) {
    plat::RecordArray array(4);
    std::vector<uint32_t> model;
    std::mt19937 rng(7);
    for (int step = 0; step < 3000; ++step) {
        const uint32_t count = static_cast<uint32_t>(model.size());
        const uint32_t index = count == 0 ? 0 : rng() % (count + 1);
        const int op = static_cast<int>(rng() % 10);
        if (op < 6) {
            const uint32_t n = (rng() % 4 == 0) ? 1 + rng() % 40000 : 1 + rng() % 8;
            std::vector<uint32_t> values(n);
            for (auto& v : values) v = rng();
            ASSERT_EQ(array.Insert(index, values.data(), n), n);
            model.insert(model.begin() + index, values.begin(), values.end());
        } else if (op < 9) {
            const uint32_t n = rng() % 20000;
            const uint32_t deleted = array.Delete(index, n);
            const uint32_t expected = index >= count ? 0 : std::min(n, count - index);
            ASSERT_EQ(deleted, expected);
            model.erase(model.begin() + index, model.begin() + index + expected);
        } else if (count > 0) {
            const uint32_t at = rng() % count;
            const uint32_t value = rng();
            ASSERT_EQ(array.Overwrite(at, &value, 1), 1u);
            model[at] = value;
        }
        ASSERT_EQ(array.Count(), model.size());
    }
    EXPECT_EQ(ReadAll(array), model);
}

TEST(RecordArray, RejectsBadIndexesAndClipsReads) {
    plat::RecordArray array(2);
    const uint16_t units[] = {1, 2, 3};
    EXPECT_EQ(array.Insert(1, units, 3), 0u);  // past the end
    EXPECT_EQ(array.Insert(0, units, 3), 3u);
    uint16_t out[8] = {};
    EXPECT_EQ(array.Read(1, out, 8), 2u);
    EXPECT_EQ(out[0], 2);
    EXPECT_EQ(array.Read(3, out, 1), 0u);
    EXPECT_EQ(array.Delete(2, 100), 1u);
    EXPECT_EQ(array.Count(), 2u);
    EXPECT_EQ(array.Insert(0, units, plat::RecordArray::kMaxCount), 0u);  // count limit
    EXPECT_EQ(array.Count(), 2u);
}

}  // namespace

namespace record_array_blocks {

// At most this many blocks may hold count elements: no two neighbouring blocks are both under a
// quarter full, so every pair holds at least a quarter block.
size_t BlockLimit(const plat::RecordArray& array) {
    const uint32_t quarter = array.BlockCapacity() / 4;
    if (quarter == 0) return array.Count();
    return 2 * (array.Count() / quarter + 1) + 1;
}

struct SingleEditRun {
    uint32_t elementSize;
    uint32_t steps;
};

class RecordArraySingleEdits : public ::testing::TestWithParam<SingleEditRun> {};

// Typing and erasing one element at a time splits and joins blocks all the time; lookups in
// between exercise the block-count tree and the remembered block of the last lookup.
TEST_P(RecordArraySingleEdits, MatchAByteModelAndKeepBlocksCompact) {
    const uint32_t size = GetParam().elementSize;
    const uint32_t steps = GetParam().steps;
    plat::RecordArray array(size);
    std::vector<uint8_t> model;  // size bytes per element
    std::vector<uint8_t> element(size);
    std::mt19937 rng(11);
    for (uint32_t step = 0; step < steps; ++step) {
        const auto count = static_cast<uint32_t>(model.size() / size);
        // Grow for the first half, shrink in the second, so both splits and joins happen.
        const bool grow = count == 0 || rng() % 100 < (step < steps / 2 ? 70u : 25u);
        if (grow) {
            const uint32_t at = rng() % (count + 1);
            for (auto& b : element) b = static_cast<uint8_t>(rng());
            ASSERT_EQ(array.Insert(at, element.data(), 1), 1u);
            model.insert(model.begin() + static_cast<std::ptrdiff_t>(at) * size, element.begin(), element.end());
        } else {
            const uint32_t at = rng() % count;
            ASSERT_EQ(array.Delete(at, 1), 1u);
            model.erase(model.begin() + static_cast<std::ptrdiff_t>(at) * size,
                        model.begin() + static_cast<std::ptrdiff_t>(at + 1) * size);
        }
        if (array.Count() > 0) {
            const uint32_t at = rng() % array.Count();
            ASSERT_EQ(array.Read(at, element.data(), 1), 1u);
            const auto expected = model.begin() + static_cast<std::ptrdiff_t>(at) * size;
            ASSERT_TRUE(std::equal(element.begin(), element.end(), expected)) << "step " << step << " index " << at;
        }
        ASSERT_LE(array.BlockCount(), BlockLimit(array)) << "step " << step;
    }
    std::vector<uint8_t> all(model.size());
    for (uint32_t i = 0; i < array.Count(); ++i) ASSERT_EQ(array.Read(i, all.data() + size * i, 1), 1u);
    EXPECT_EQ(all, model);
}

// Attribute records; records of odd size with few per block; records larger than a block.
INSTANTIATE_TEST_SUITE_P(ElementSizes, RecordArraySingleEdits,
                         ::testing::Values(SingleEditRun{40, 60000}, SingleEditRun{300, 8000},
                                           SingleEditRun{9000, 3000}));

TEST(RecordArrayBlocks, AppendsFillBlocksAndMiddleInsertsKeepThemHalfFull) {
    plat::ByteArray stream;
    const std::vector<uint8_t> chunk(1000, 7);
    for (int i = 0; i < 300; ++i) ASSERT_EQ(stream.Append(chunk.data(), 1 + i % 1000), 1u + i % 1000);
    const uint32_t capacity = stream.BlockCapacity();
    EXPECT_EQ(stream.BlockCount(), (stream.Count() + capacity - 1) / capacity);
    EXPECT_EQ(stream.CountTreeBuilds(), 0u);

    plat::RecordArray text(2);
    const uint16_t unit = 0x3042;
    ASSERT_EQ(text.Append(&unit, 1), 1u);
    std::mt19937 rng(5);
    for (int i = 0; i < 100000; ++i) ASSERT_EQ(text.Insert(rng() % (text.Count() + 1), &unit, 1), 1u);
    EXPECT_LE(text.BlockCount(), 2 * text.Count() / text.BlockCapacity() + 1);

    // Deleting all but a few elements at scattered places joins the emptied blocks.
    while (text.Count() > 100) ASSERT_EQ(text.Delete(rng() % (text.Count() - 50), 50), 50u);
    EXPECT_EQ(text.BlockCount(), 1u);
}

// Loaders insert their chunks before a text's final element: the blocks come out full and the
// count tree is only extended, so a load takes time in proportion to what it loads.
TEST(RecordArrayBlocks, ChunksInsertedBeforeTheLastElementFillBlocksWithoutRebuildingTheTree) {
    plat::RecordArray text(2);
    const uint16_t end = 0xFFFF;
    ASSERT_EQ(text.Append(&end, 1), 1u);
    std::vector<uint16_t> chunk(128);
    uint16_t next = 0;
    for (int i = 0; i < 2000; ++i) {
        for (auto& unit : chunk) unit = next++;
        ASSERT_EQ(text.Insert(text.Count() - 1, chunk.data(), 128), 128u);
    }
    const uint32_t capacity = text.BlockCapacity();
    EXPECT_EQ(text.BlockCount(), (text.Count() + capacity - 1) / capacity);
    EXPECT_EQ(text.CountTreeBuilds(), 0u);
    for (uint32_t at : {0u, capacity - 1, capacity, 100000u, text.Count() - 2, text.Count() - 1}) {
        uint16_t unit = 0;
        ASSERT_EQ(text.Read(at, &unit, 1), 1u);
        EXPECT_EQ(unit, at + 1 == text.Count() ? end : static_cast<uint16_t>(at)) << at;
    }
}

}  // namespace record_array_blocks
