/*
 * Exercises a table that keeps document frames in numbered slots: walking it by state bits, taking
 * frames out, emptying it, resetting it with its client document and figures, and passing redraw
 * areas to a layout. The frames and items used here add one to a counter when destroyed, so
 * ownership can be read off that counter. Most tests call Fill first, which clears the counter,
 * then act on the table and compare a walk over it with the slots expected. Documents and layouts
 * handed to the table are plain pointers to locals, so a test that lends one takes it back before
 * it ends.
 */
#include "control/frames/doc_frame_table.h"

#include "control/frames/client_document.h"
#include "control/frames/frame_layout.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace vlk {
namespace {

// A figure frame that counts its destruction.
class CountedFrame final : public CDocFrame {
public:
    // The bits are set before the frame is registered, so the first walk over the table already
    // sees them.
    CountedFrame(uint32_t flags, int32_t& destroyed) : destroyed_(destroyed) { SetStateBits(flags); }
    ~CountedFrame() override { ++destroyed_; }
    uint16_t GetKind() const override { return kFigure; }

private:
    // A reference, so the counter has to outlive the frame, including a frame that dies with its
    // table.
    int32_t& destroyed_;
};

class DocFrameTableTest : public ::testing::Test {
protected:
    // Fills slots 0 .. flags.size() - 1, one frame a slot with those flags, then empties the
    // slots marked empty.
    void Fill(const std::vector<uint32_t>& flags, const std::vector<int32_t>& empty = {}) { Fill(table, flags, empty); }
    // Expects an empty target, since the indices in empty are counted from slot 0. A failed ASSERT
    // leaves only this helper, not the test that called it.
    void Fill(CDocFrameTable& target, const std::vector<uint32_t>& flags, const std::vector<int32_t>& empty) {
        for (uint32_t f : flags) ASSERT_GE(target.RegisterFrame(std::make_unique<CountedFrame>(f, destroyed)), 0);
        for (int32_t index : empty) ASSERT_NE(target.TakeFrame(index), nullptr);
        // Frames taken out above have already counted their end, so the count starts again and
        // covers only what the test itself destroys.
        destroyed = 0;
    }
    std::vector<int32_t> Walk(uint32_t mask) { return Walk(table, mask); }
    // Collects the indices a fresh iterator yields until the table reports no more. After the end
    // the iterator must hold no frame, and a further call must still answer 0.
    static std::vector<int32_t> Walk(const CDocFrameTable& target, uint32_t mask) {
        std::vector<int32_t> visited;
        FrameIterator it;
        // The limit of 100 ends a walk that would go round for ever; the iterator then still holds
        // a frame, so the check after the loop fails instead of the test hanging.
        while (target.NextFrameWithState(it, mask) == 1 && visited.size() < 100) {
            EXPECT_EQ(it.frame, target.GetFrame(it.index));
            visited.push_back(it.index);
        }
        EXPECT_EQ(it.frame, nullptr);
        EXPECT_EQ(target.NextFrameWithState(it, mask), 0);
        return visited;
    }

    // Declared ahead of the table because members are destroyed in reverse order: frames left in
    // the table still write to this counter as they go.
    int32_t destroyed = 0;
    CDocFrameTable table{nullptr};
};

TEST_F(DocFrameTableTest, NextFrameVisitsOccupiedSlotsWithTheMaskBits) {
    // Mask 0 accepts any occupied slot; otherwise one shared bit is enough. With flags 1, 2, 4, 6
    // and mask 0x6, the first frame gives 1 & 6 = 0 and is passed over, the others share 2, 4 and
    // 6, so slots 1, 2 and 3 are visited.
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
        // A table for each case, because Fill counts its slots from 0.
        CDocFrameTable local(nullptr);
        Fill(local, c.flags, c.empty);
        EXPECT_EQ(Walk(local, c.mask), c.visited);
    }
}

TEST_F(DocFrameTableTest, NextFrameStartsOverBelowMinusOneAndStopsPastTheEnd) {
    Fill({0, 0, 0});
    // The iterator's index is the slot visited last, and the search goes on from the next one.
    // With three slots, starting from 1 finds slot 2, while starting from 2 finds nothing and
    // leaves the index at 3, the slot count. INT32_MAX must end at 3 too, so the step to the next
    // slot may not overflow.
    const struct {
        int32_t from;
        int32_t result;
        int32_t index;  // afterwards
    } cases[] = {{-1, 1, 0}, {INT32_MIN, 1, 0}, {0, 1, 1}, {1, 1, 2}, {2, 0, 3}, {3, 0, 3}, {INT32_MAX, 0, 3}};
    for (const auto& c : cases) {
        FrameIterator it{c.from, nullptr};
        EXPECT_EQ(table.NextFrameWithState(it, 0), c.result) << c.from;
        EXPECT_EQ(it.index, c.index) << c.from;
    }
}

TEST_F(DocFrameTableTest, DeleteAllFramesDestroysEveryFrameAndLeavesTheTableUsable) {
    Fill({1, 2, 3}, {1});
    table.DeleteAllFrames();
    // Three frames less the one Fill took out of slot 1.
    EXPECT_EQ(destroyed, 2);
    EXPECT_TRUE(Walk(0).empty());
    table.DeleteAllFrames();
    EXPECT_EQ(destroyed, 2);
    // Slot 0 again and not 3: the emptied table hands out its slots from the start.
    EXPECT_EQ(table.RegisterFrame(std::make_unique<CountedFrame>(0, destroyed)), 0);
    EXPECT_EQ(Walk(0), std::vector<int32_t>{0});
}

TEST_F(DocFrameTableTest, TheTableDestroysItsFramesWithItself) {
    {
        // The inner block ends the table's life before the count is read.
        CDocFrameTable local(nullptr);
        for (int i = 0; i < 3; ++i) ASSERT_EQ(local.RegisterFrame(std::make_unique<CountedFrame>(0, destroyed)), i);
    }
    EXPECT_EQ(destroyed, 3);
}

TEST_F(DocFrameTableTest, TakeFrameLeavesTheSlotEmptyForTheNextFrame) {
    Fill({0, 0});
    // With two frames, 2 is the first index past the end; like -1, it gives null and not a
    // failure.
    EXPECT_EQ(table.TakeFrame(2), nullptr);
    EXPECT_EQ(table.TakeFrame(-1), nullptr);
    auto removed = table.TakeFrame(0);
    ASSERT_NE(removed, nullptr);
    EXPECT_FALSE(table.IsValidIndex(0));
    EXPECT_EQ(table.TakeFrame(0), nullptr);
    // Slot 1 is still occupied, so the new frame fills the gap at 0 and is not appended at 2.
    EXPECT_EQ(table.RegisterFrame(std::make_unique<CountedFrame>(0, destroyed)), 0);
}

}  // namespace
}  // namespace vlk

namespace vlk {
namespace {

// A client item that counts its destruction.
class CountedItem final : public CVireClientItem {
public:
    CountedItem(int32_t frameIndex, int32_t& destroyed) : CVireClientItem(frameIndex), destroyed_(destroyed) {}
    ~CountedItem() override { ++destroyed_; }

private:
    int32_t& destroyed_;
};

TEST_F(DocFrameTableTest, ResetEmptiesTheTableTheItemsAndTheFigures) {
    Fill({0, 1, 2}, {1});
    CVireClientDoc clientDocument;
    int32_t itemsDestroyed = 0;
    // Slot 1 has an item but no frame, so the reset has to drop three items against two frames:
    // items go even where no frame refers to them.
    for (int32_t i = 0; i < 3; ++i) ASSERT_TRUE(clientDocument.AddItem(std::make_unique<CountedItem>(i, itemsDestroyed)));
    table.SetClientDocument(&clientDocument);
    CFigureManager* figures = table.GetFigureManager();
    ASSERT_NE(figures, nullptr);
    EXPECT_EQ(table.GetFigureManager(), figures);
    // An entry, a position and an origin give the figure manager something to lose in the reset.
    CFigureEntry entry;
    entry.destination = {3, 2, 2, -1};
    ASSERT_EQ(figures->AddFigureEntry(entry), 0);
    figures->SetPosition(2, 2, 3);
    figures->SetOrigin(10, 20);

    ASSERT_EQ(table.Reset(), 1);
    EXPECT_EQ(destroyed, 2);
    EXPECT_TRUE(Walk(0).empty());
    EXPECT_EQ(clientDocument.GetItemCount(), 0);
    EXPECT_EQ(itemsDestroyed, 3);
    // The manager is emptied in place and not replaced, so pointers to it stay good across a
    // reset.
    EXPECT_EQ(table.GetFigureManager(), figures);
    EXPECT_EQ(figures->GetFigureCount(), 0);
    EXPECT_EQ(figures->GetFigureEntry(0), nullptr);
    EXPECT_EQ(figures->GetCurrentDestination().page, 1);
    EXPECT_EQ(figures->GetCurrentDestination().kind, 0);
    EXPECT_EQ(figures->GetCurrentDestination().layoutSlot, -1);
    EXPECT_EQ(figures->GetOriginX(), 0);

    // The table takes frames again from slot 0; a second reset of the empty table is harmless.
    EXPECT_EQ(table.RegisterFrame(std::make_unique<CountedFrame>(0, destroyed)), 0);
    EXPECT_EQ(table.RegisterFrame(std::make_unique<CountedFrame>(0, destroyed)), 1);
    EXPECT_EQ(Walk(0), (std::vector<int32_t>{0, 1}));
    // The client document is a local that dies before the fixture's table, so it is detached
    // first. The next reset then also covers a table without a document.
    table.SetClientDocument(nullptr);
    ASSERT_EQ(table.Reset(), 1);
    EXPECT_TRUE(Walk(0).empty());
    EXPECT_EQ(CDocFrameTable(nullptr).Reset(), 1);
}

// A page layout that knows where some frames lie and records what it is asked to invalidate.
class FakeLayout final : public IFrameLayout {
public:
    // Frames 0 to 2 lie on the page with their own number; from 3 on, and for -1, the answer is
    // -1, not laid out.
    int32_t GetFramePage(int32_t frameIndex) override { return frameIndex < 3 ? frameIndex : -1; }
    // Page 1 is on no paper, shown by a negative answer. Other pages add 10, which keeps paper
    // numbers apart from page numbers in the results.
    int32_t PageToPaper(int32_t page) override { return page == 1 ? -2 : page + 10; }
    bool GetFrameObjectRect(int32_t frameIndex, FrameRect& out) override {
        if (frameIndex == 2) return false;
        out = {frameIndex, 1, frameIndex + 100, 50};
        return true;
    }
    void InvalidatePaperRect(int32_t paper, const FrameRect& rect) override {
        // Kept as five numbers, paper first. Frame 0 lies on page 0, so paper 10, with the
        // rectangle 0, 1, 100, 50.
        invalidated.push_back({paper, rect.left, rect.top, rect.right, rect.bottom});
    }

    std::vector<std::vector<int32_t>> invalidated;
};

TEST_F(DocFrameTableTest, RedrawFrameAreaInvalidatesTheLaidOutRectangleOnItsPaper) {
    const struct {
        const char* name;
        int32_t frameIndex;
        std::vector<std::vector<int32_t>> invalidated;
    } cases[] = {
        {"laid out on page 0, paper 10", 0, {{10, 0, 1, 100, 50}}},
        {"its page on no paper", 1, {}},
        {"no layout object", 2, {}},
        {"not laid out", 3, {}},
        {"no such frame", -1, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FakeLayout layout;
        table.SetLayout(&layout);
        table.RedrawFrameArea(c.frameIndex);
        EXPECT_EQ(layout.invalidated, c.invalidated);
    }
    // The last layout died with its loop pass, so the table must let go of it. A redraw without a
    // layout then has to do nothing.
    table.SetLayout(nullptr);
    table.RedrawFrameArea(0);
}

}  // namespace
}  // namespace vlk
