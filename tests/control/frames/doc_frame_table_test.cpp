#include "control/frames/doc_frame_table.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace vlk {
namespace {

// A figure frame that counts its destruction.
class CountedFrame final : public CDocFrame {
public:
    CountedFrame(uint32_t flags, int32_t& destroyed) : destroyed_(destroyed) { SetFlags(flags); }
    ~CountedFrame() override { ++destroyed_; }
    uint16_t GetKind() const override { return kFigure; }

private:
    int32_t& destroyed_;
};

class DocFrameTableTest : public ::testing::Test {
protected:
    // Fills slots 0 .. flags.size() - 1, one frame a slot with those flags, then empties the
    // slots marked empty.
    void Fill(const std::vector<uint32_t>& flags, const std::vector<int32_t>& empty = {}) { Fill(table, flags, empty); }
    void Fill(CDocFrameTable& target, const std::vector<uint32_t>& flags, const std::vector<int32_t>& empty) {
        for (uint32_t f : flags) ASSERT_GE(target.RegisterFrame(std::make_unique<CountedFrame>(f, destroyed)), 0);
        for (int32_t index : empty) ASSERT_NE(target.RemoveFrame(index), nullptr);
        destroyed = 0;
    }
    std::vector<int32_t> Walk(uint32_t mask) { return Walk(table, mask); }
    static std::vector<int32_t> Walk(const CDocFrameTable& target, uint32_t mask) {
        std::vector<int32_t> visited;
        FrameIterator it;
        while (target.NextFrame(it, mask) == 1 && visited.size() < 100) {
            EXPECT_EQ(it.frame, target.GetFrame(it.index));
            visited.push_back(it.index);
        }
        EXPECT_EQ(it.frame, nullptr);
        EXPECT_EQ(target.NextFrame(it, mask), 0);
        return visited;
    }

    int32_t destroyed = 0;
    CDocFrameTable table{nullptr};
};

TEST_F(DocFrameTableTest, NextFrameVisitsOccupiedSlotsWithTheMaskBits) {
    const struct {
        const char* name;
        std::vector<uint32_t> flags;
        std::vector<int32_t> empty;
        uint32_t mask;
        std::vector<int32_t> visited;
    } cases[] = {
        {"empty table", {}, {}, 0, {}},
        {"only the middle slot holds a frame", {0, 0, 0}, {0, 2}, 0, {1}},
        {"every frame for mask 0", {0, 1, 2}, {}, 0, {0, 1, 2}},
        {"one of the mask bits is enough", {1, 2, 4, 6}, {}, 0x6, {1, 2, 3}},
        {"no frame has the bits", {1, 2, 4}, {}, 0x80000000, {}},
        {"empty slots are passed", {8, 8, 8, 8}, {0, 1, 3}, 8, {2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CDocFrameTable local(nullptr);
        Fill(local, c.flags, c.empty);
        EXPECT_EQ(Walk(local, c.mask), c.visited);
    }
}

TEST_F(DocFrameTableTest, NextFrameStartsOverBelowMinusOneAndStopsPastTheEnd) {
    Fill({0, 0, 0});
    const struct {
        int32_t from;
        int32_t result;
        int32_t index;  // afterwards
    } cases[] = {{-1, 1, 0}, {INT32_MIN, 1, 0}, {0, 1, 1}, {1, 1, 2}, {2, 0, 3}, {3, 0, 3}, {INT32_MAX, 0, 3}};
    for (const auto& c : cases) {
        FrameIterator it{c.from, nullptr};
        EXPECT_EQ(table.NextFrame(it, 0), c.result) << c.from;
        EXPECT_EQ(it.index, c.index) << c.from;
    }
}

TEST_F(DocFrameTableTest, DeleteAllFramesDestroysEveryFrameAndLeavesTheTableUsable) {
    Fill({1, 2, 3}, {1});
    table.DeleteAllFrames();
    EXPECT_EQ(destroyed, 2);
    EXPECT_TRUE(Walk(0).empty());
    table.DeleteAllFrames();
    EXPECT_EQ(destroyed, 2);
    EXPECT_EQ(table.RegisterFrame(std::make_unique<CountedFrame>(0, destroyed)), 0);
    EXPECT_EQ(Walk(0), std::vector<int32_t>{0});
}

TEST_F(DocFrameTableTest, TheTableDestroysItsFramesWithItself) {
    {
        CDocFrameTable local(nullptr);
        for (int i = 0; i < 3; ++i) ASSERT_EQ(local.RegisterFrame(std::make_unique<CountedFrame>(0, destroyed)), i);
    }
    EXPECT_EQ(destroyed, 3);
}

TEST_F(DocFrameTableTest, RemoveFrameLeavesTheSlotEmptyForTheNextFrame) {
    Fill({0, 0});
    EXPECT_EQ(table.RemoveFrame(2), nullptr);
    EXPECT_EQ(table.RemoveFrame(-1), nullptr);
    auto removed = table.RemoveFrame(0);
    ASSERT_NE(removed, nullptr);
    EXPECT_FALSE(table.IsValidIndex(0));
    EXPECT_EQ(table.RemoveFrame(0), nullptr);
    EXPECT_EQ(table.RegisterFrame(std::make_unique<CountedFrame>(0, destroyed)), 0);
}

}  // namespace
}  // namespace vlk
