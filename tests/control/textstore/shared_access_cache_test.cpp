/*
 * Checks which part of a long text the one process-wide CSharedAccessCache holds after reads and
 * edits of a CTextStore. The cache keeps a window starting at base, in which the units from first,
 * valid in number, are filled. Reads fill or extend that run, edits of the owning store shift or
 * change it, and some edits empty it. The last test has two threads read two stores through the
 * same cache.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <thread>
#include <vector>

#include "control/textstore/shared_access_cache.h"
#include "tests/control/textstore/text_store_fixture.h"

namespace vlk {
namespace {

using test::Letters;

class SharedAccessCacheTest : public ::testing::Test {
protected:
    SharedAccessCacheTest() {
        test::Append(store, text);
        // The text must be long enough for huge storage: the cache lets go of a store that leaves
        // it, as the end of the edit test shows.
        EXPECT_TRUE(store.IsHugeStorage());
    }

    static CSharedAccessCache::State State() { return CSharedAccessCache::Instance().GetState(); }

    // Store 0 switches the cache on.
    CTextStore store{nullptr, 0, false};
    const std::u16string text = Letters(3000);
};

TEST_F(SharedAccessCacheTest, RefillsAroundAReadAndExtendsWithinTheWindow) {
    EXPECT_EQ(store.GetChar(50), text[50]);
    CSharedAccessCache::State state = State();
    EXPECT_EQ(state.owner, &store);
    // 50 lies less than 128 units from the start, so the window is held at 0 and the run begins
    // there, not at the position read.
    EXPECT_EQ(state.base, 0);
    EXPECT_EQ(state.first, 0);
    EXPECT_EQ(state.valid, 128);

    EXPECT_EQ(store.GetChar(2000), text[2000]);  // outside the window: a refill
    state = State();
    // The window starts 128 units before the position read, 2000 - 128 = 1872, and that room stays
    // unfilled until a backward read needs it.
    EXPECT_EQ(state.base, 1872);
    EXPECT_EQ(state.first, 2000);
    EXPECT_EQ(state.freeBefore, 128);
    EXPECT_EQ(state.valid, 128);

    EXPECT_EQ(store.GetChar(1930), text[1930]);  // backwards inside the window
    state = State();
    EXPECT_EQ(state.base, 1872);
    EXPECT_EQ(state.first, 1872);
    // The run now goes from 1872 to the old end at 2128, which is 256 units, without a refill.
    EXPECT_EQ(state.valid, 256);
    EXPECT_EQ(state.freeBefore + state.valid + state.freeAfter, CSharedAccessCache::kWindow);

    char16_t units[790];
    ASSERT_EQ(store.GetChars(2100, 790, units), 790);  // forwards, up to the window end
    EXPECT_EQ(std::u16string(units, 790), text.substr(2100, 790));
    state = State();
    // The read ends at 2890, and the run is filled on to the end of the window.
    EXPECT_EQ(state.first + state.valid, 1872 + CSharedAccessCache::kWindow);
}

TEST_F(SharedAccessCacheTest, NeverCountsTheEndOfTextUnit) {
    EXPECT_EQ(store.GetChar(2950), text[2950]);
    CSharedAccessCache::State state = State();
    EXPECT_EQ(state.first, 2950);
    // Only 50 units lie between 2950 and the end of the text at 3000, so the run is shorter than
    // the usual 128.
    EXPECT_EQ(state.valid, 50);
    EXPECT_EQ(store.GetChar(3000), CTextStore::kEndOfText);
    state = State();
    EXPECT_EQ(state.first, 2950);
    EXPECT_EQ(state.valid, 50);
}

TEST_F(SharedAccessCacheTest, FollowsRawChangesOfItsOwner) {
    EXPECT_EQ(store.GetChar(1000), text[1000]);
    const CSharedAccessCache::State before = State();
    ASSERT_EQ(store.InsertChars(5, 10, u"0123456789"), 10);  // before the window: it shifts
    CSharedAccessCache::State state = State();
    // Only the positions move by the ten inserted units; the cached units stay the same.
    EXPECT_EQ(state.base, before.base + 10);
    EXPECT_EQ(state.first, before.first + 10);
    EXPECT_EQ(store.GetChar(1010), text[1000]);
    EXPECT_EQ(State().valid, before.valid);  // answered from the cache

    ASSERT_EQ(store.InsertChars(1020, 3, u"XYZ"), 3);  // inside the run
    ASSERT_EQ(store.SetChars(1030, 2, u"!?"), 2);
    ASSERT_EQ(store.DeleteChars(1040, 4), 4);
    std::u16string expected = text;
    // Each position counts in the text as the edits before it left it, so these have to keep the
    // order of the store calls.
    expected.insert(5, u"0123456789");
    expected.insert(1020, u"XYZ");
    expected.replace(1030, 2, u"!?");
    expected.erase(1040, 4);
    // An emptied cache would show -1 here, so the three edits inside the run were carried into it.
    EXPECT_EQ(State().first, 1010);
    for (int32_t at = 1010; at < 1130; ++at) ASSERT_EQ(store.GetChar(at), expected[at]) << at;
    EXPECT_EQ(State().first, 1010);

    ASSERT_EQ(store.DeleteChars(1000, 20), 20);  // from before the run into it: emptied
    // The deletion covers 1000 to 1020 and the run starts at 1010, so its start is lost; the next
    // read fills the cache again.
    EXPECT_EQ(State().owner, nullptr);
    EXPECT_EQ(State().first, -1);
    expected.erase(1000, 20);
    EXPECT_EQ(store.GetChar(1000), expected[1000]);
    EXPECT_EQ(State().owner, &store);
    EXPECT_EQ(test::TextOf(store), expected);

    // The count includes the end-of-text unit, so subtracting 11 leaves ten units of text and that
    // one.
    const int32_t allButTen = store.GetCount() - 11;
    ASSERT_EQ(store.DeleteChars(0, allButTen), allButTen);
    EXPECT_FALSE(store.IsHugeStorage());
    EXPECT_EQ(State().owner, nullptr);
}

// Two threads read two long stores through the one cache, each checking what it reads.
TEST(SharedAccessCacheThreadsTest, ReadsOfTwoStoresStayCorrect) {
    CTextStore first(nullptr, 0, false);
    CTextStore second(nullptr, 0, false);
    const std::u16string firstText = Letters(20000);
    // The second argument gives this text other letters than the first, so that a unit taken from
    // the wrong store can show up as a mismatch.
    const std::u16string secondText = Letters(20000, 13);
    test::Append(first, firstText);
    test::Append(second, secondText);
    // Each thread counts into its own int, which is read only after join, so the counters need no
    // lock. The fixed seeds repeat the same positions in each run.
    const auto reader = [](CTextStore* store, const std::u16string* text, unsigned seed, int* mismatches) {
        std::mt19937 random(seed);
        std::vector<char16_t> units(700);
        for (int round = 0; round < 4000; ++round) {
            const auto at = static_cast<int32_t>(random() % text->size());
            if (round % 3 == 0) {
                const int32_t n = static_cast<int32_t>(random() % units.size()) + 1;
                const int32_t got = store->GetChars(at, n, units.data());
                for (int32_t i = 0; i < got; ++i) {
                    // A block read near the end can return fewer units than asked for and can
                    // include the end-of-text unit at position 20000.
                    const char16_t expected = static_cast<size_t>(at + i) < text->size() ? (*text)[at + i] : CTextStore::kEndOfText;
                    if (units[i] != expected) ++*mismatches;
                }
            } else if (store->GetChar(at) != (*text)[at]) {
                ++*mismatches;
            }
        }
    };
    int firstMismatches = 0;
    int secondMismatches = 0;
    std::thread one(reader, &first, &firstText, 1u, &firstMismatches);
    std::thread two(reader, &second, &secondText, 2u, &secondMismatches);
    one.join();
    two.join();
    EXPECT_EQ(firstMismatches, 0);
    EXPECT_EQ(secondMismatches, 0);
}

}  // namespace
}  // namespace vlk
