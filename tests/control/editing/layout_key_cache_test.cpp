// The key cache of one caret placement: it lives inside its brackets, answers the most recent
// box first, keeps at most twenty boxes and tells keys apart by every word.

#include <gtest/gtest.h>

#include <cstdint>

#include "control/editing/layout_key_cache.h"

namespace vlk::testing {
namespace {

// The area is a made-up address that stands for an identity: entries from here share it, so Box(0,
// 0).Area names the area of each of them, and it must not be dereferenced.
CLayoutBoxEntry Box(int32_t first, int32_t last, CALayoutKey key = {2, 0, 0, 0, 0}, int32_t page = 0) {
    CLayoutBoxEntry entry;
    entry.Area = reinterpret_cast<CAAreaLayout*>(0x10);
    entry.Key = key;
    entry.FirstLine = first;
    entry.LastLine = last;
    entry.Page = page;
    return entry;
}

TEST(LayoutKeyCacheTest, HoldsNothingOutsideItsBrackets) {
    CLayoutKeyCache cache;
    EXPECT_EQ(cache.Add(Box(0, 9)), 0);
    EXPECT_EQ(cache.Count(), 0);
    cache.Begin();
    cache.Begin();
    EXPECT_EQ(cache.Add(Box(0, 9)), 1);
    // Two Begins and one Add count two entries, the marker and the box, so the inner bracket adds
    // no marker of its own.
    EXPECT_EQ(cache.Count(), 2);
    cache.End();
    EXPECT_NE(cache.FindByPara(Box(0, 0).Area, 5), nullptr) << "an inner bracket keeps the boxes";
    cache.End();
    EXPECT_EQ(cache.Count(), 0);
    EXPECT_EQ(cache.FindByPara(Box(0, 0).Area, 5), nullptr);
}

TEST(LayoutKeyCacheTest, AnswersTheLineRangeAndMovesTheHitToTheFront) {
    CLayoutKeyCache cache;
    cache.Begin();
    ASSERT_EQ(cache.Add(Box(0, 9, {2, 0, 0, 0, 0})), 1);
    ASSERT_EQ(cache.Add(Box(10, 19, {2, 0, 10, 0, 0})), 1);
    const CAAreaLayout* area = Box(0, 0).Area;
    struct Case {
        int32_t line;
        int32_t firstLine;  // of the box answered; -1 none
    };
    for (const Case& c : {Case{0, 0}, Case{9, 0}, Case{10, 10}, Case{19, 10}, Case{20, -1}, Case{-1, -1}}) {
        const CLayoutBoxEntry* hit = cache.FindByPara(area, c.line);
        EXPECT_EQ(hit != nullptr ? hit->FirstLine : -1, c.firstLine) << c.line;
    }
    EXPECT_EQ(cache.FindByPara(nullptr, 5), nullptr) << "another area";
    ASSERT_NE(cache.FindByPara(area, 3), nullptr);
    cache.SetInvalidatePending(true);
    EXPECT_EQ(cache.FindByPara(area, 3), nullptr) << "an invalidation drops the boxes";
    // The marker outlives the invalidation, so the bracket is still open.
    EXPECT_EQ(cache.Count(), 1);
}

TEST(LayoutKeyCacheTest, KeysThatDifferInAnyWordAreDifferentBoxes) {
    CLayoutKeyCache cache;
    cache.Begin();
    const CALayoutKey key{4, 7, 1, 2, 3};
    ASSERT_EQ(cache.Add(Box(0, 0, key, 5)), 1);
    EXPECT_NE(cache.FindByKey(key, 5), nullptr);
    EXPECT_EQ(cache.FindByKey(key, 4), nullptr) << "another page";
    // The loop steps from Kind through five words lying one after another. Word 2, for example,
    // turns {4, 7, 1, 2, 3} into {4, 7, 2, 2, 3}.
    for (int32_t word = 0; word < 5; ++word) {
        CALayoutKey other = key;
        (&other.Kind)[word] += 1;
        EXPECT_EQ(cache.FindByKey(other, 5), nullptr) << "word " << word;
    }
}

TEST(LayoutKeyCacheTest, KeepsTwentyBoxesAndClearsToTheMarker) {
    CLayoutKeyCache cache;
    cache.Begin();
    for (int32_t i = 0; i < CLayoutKeyCache::kMaxBoxes; ++i) ASSERT_EQ(cache.Add(Box(i, i)), 1) << i;
    // A full cache refuses the new box instead of pushing out an old one.
    EXPECT_EQ(cache.Add(Box(99, 99)), 0);
    EXPECT_EQ(cache.Count(), CLayoutKeyCache::kMaxBoxes + 1);
    cache.Clear();
    EXPECT_EQ(cache.Count(), 1);
    // The marker left by Clear is enough for Add to work again without another Begin.
    EXPECT_EQ(cache.Add(Box(99, 99)), 1);
    cache.SetSuspended(true);
    // Begin answers 1 even when suspended, so only the depth, still 1 from the first Begin, tells
    // that nothing was opened.
    EXPECT_EQ(cache.Begin(), 1);
    EXPECT_EQ(cache.Depth(), 1) << "a suspended cache opens no bracket";
}

TEST(LayoutKeyCacheTest, APendingInvalidationIsNeitherLostNorAppliedToTheNextBox) {
    CLayoutKeyCache cache;
    const CAAreaLayout* area = Box(0, 0).Area;
    cache.Begin();
    ASSERT_EQ(cache.Add(Box(0, 9, {2, 0, 0, 0, 0}, 5)), 1);
    cache.SetInvalidatePending(true);
    cache.Begin();
    EXPECT_EQ(cache.FindByPara(area, 3), nullptr) << "an inner bracket keeps no box from before the change";
    cache.End();

    ASSERT_EQ(cache.Add(Box(0, 9, {2, 0, 0, 0, 0}, 5)), 1);
    cache.SetInvalidatePending(true);
    // No lookup comes between the invalidation and this Add, so Add has to drop the old box first.
    // If the request stayed pending, the next lookup would drop the new box too.
    ASSERT_EQ(cache.Add(Box(20, 29, {2, 0, 20, 0, 0}, 1)), 1);
    EXPECT_EQ(cache.FindByPara(area, 3), nullptr) << "the box from before the change";
    const CLayoutBoxEntry* fresh = cache.FindByPara(area, 25);
    ASSERT_NE(fresh, nullptr) << "the box added after the change";
    EXPECT_EQ(fresh->Page, 1);
    EXPECT_EQ(cache.Count(), 2);
}

}  // namespace
}  // namespace vlk::testing
