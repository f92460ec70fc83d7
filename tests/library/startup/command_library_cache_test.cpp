// The command library cache: which library loads and unloads are asked of the host, and the
// slots' states, as commands take and release their libraries; the drawing library held once.

#include "library/startup/command_library_cache.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace klib {
namespace {

constexpr int32_t kDraw = 7;
constexpr int32_t kTool2 = 14;
constexpr int32_t kGetAtt = 4;
constexpr int32_t kVez = 17;

class CommandLibraryCacheTest : public ::testing::Test {
protected:
    void Load(int32_t kind) {
        cache_.Load(kind, [this](std::u16string_view name) { calls_.push_back(u"load " + std::u16string(name)); });
    }
    void Unload(int32_t kind) {
        cache_.Unload(kind, [this](std::u16string_view name) { calls_.push_back(u"unload " + std::u16string(name)); });
    }

    CommandLibraryCache cache_;
    std::vector<std::u16string> calls_;
};

TEST_F(CommandLibraryCacheTest, TwoUsesLoadOnceAndKeepTheLibraryAfterTheLastRelease) {
    Load(kVez);
    Load(kVez);
    Unload(kVez);
    EXPECT_EQ(cache_.StateOf(kVez), CommandLibraryCache::kInUse);
    Unload(kVez);
    EXPECT_EQ(calls_, std::vector<std::u16string>{u"load Vez"});
    EXPECT_EQ(cache_.StateOf(kVez), CommandLibraryCache::kReleasedLast);
    EXPECT_EQ(cache_.UsesOf(kVez), 0);
}

TEST_F(CommandLibraryCacheTest, TheThirdReleaseUnloadsTheLibraryReleasedLongestAgo) {
    for (const int32_t kind : {kDraw, kTool2, kGetAtt}) Load(kind);
    Unload(kDraw);
    Unload(kTool2);
    EXPECT_EQ(calls_.size(), 3U);
    Unload(kGetAtt);
    EXPECT_EQ(calls_.back(), u"unload Draw");
    EXPECT_EQ(cache_.StateOf(kDraw), CommandLibraryCache::kNotLoaded);
    EXPECT_EQ(cache_.StateOf(kTool2), CommandLibraryCache::kReleasedBefore);
    EXPECT_EQ(cache_.StateOf(kGetAtt), CommandLibraryCache::kReleasedLast);
    // Loading Draw again loads it anew; Tool2, still loaded, is only taken back into use.
    Load(kDraw);
    EXPECT_EQ(calls_.back(), u"load Draw");
    const size_t before = calls_.size();
    Load(kTool2);
    EXPECT_EQ(calls_.size(), before);
    EXPECT_EQ(cache_.StateOf(kTool2), CommandLibraryCache::kInUse);
    EXPECT_EQ(cache_.StateOf(kGetAtt), CommandLibraryCache::kReleasedLast);
}

TEST_F(CommandLibraryCacheTest, TakingBackTheLastReleasedMovesTheEarlierOneUp) {
    Load(kDraw);
    Load(kTool2);
    Unload(kDraw);
    Unload(kTool2);  // Tool2 2, Draw 3
    Load(kTool2);
    EXPECT_EQ(cache_.StateOf(kTool2), CommandLibraryCache::kInUse);
    EXPECT_EQ(cache_.StateOf(kDraw), CommandLibraryCache::kReleasedLast);
}

TEST_F(CommandLibraryCacheTest, UnknownKindsAndUnmatchedReleasesChangeNothing) {
    Load(5);
    Unload(5);
    Unload(kVez);
    EXPECT_TRUE(calls_.empty());
    EXPECT_EQ(cache_.StateOf(kVez), CommandLibraryCache::kNotLoaded);
    EXPECT_EQ(cache_.UsesOf(kVez), 0);
    // After an extra release the count is back at 0: one load makes it 1 again.
    Load(kVez);
    EXPECT_EQ(cache_.UsesOf(kVez), 1);
}

TEST(DrawCommandLibraryTest, HeldOnceHoweverOftenAskedAndReleasedOnlyWhenHeld) {
    const int32_t before = TheCommandLibraryCache().UsesOf(kDraw);
    UnloadDrawCommandLibraryOnce();
    EXPECT_EQ(TheCommandLibraryCache().UsesOf(kDraw), before);
    LoadDrawCommandLibraryOnce();
    LoadDrawCommandLibraryOnce();
    EXPECT_EQ(TheCommandLibraryCache().UsesOf(kDraw), before + 1);
    UnloadDrawCommandLibraryOnce();
    UnloadDrawCommandLibraryOnce();
    EXPECT_EQ(TheCommandLibraryCache().UsesOf(kDraw), before);
}

}  // namespace
}  // namespace klib
