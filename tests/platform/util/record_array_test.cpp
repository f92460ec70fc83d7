#include "platform/util/record_array.h"

#include <gtest/gtest.h>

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
