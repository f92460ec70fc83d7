/*
 * Checks the frame table in memory: slots, z-order, chains, blocked text spans, hit tests, names,
 * searches and marks, and the index map that turns source indices into slots. Most tests fill a
 * fixture table that starts empty, change it through the table's calls and read the result back by
 * slot index. Where a case needs the starting orders or a frame of its own, the loop builds a
 * local table instead. The figure tests at the end use frames that report a figure number, so that
 * marking a frame can be followed to the entry in the table's figure manager.
 */
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <vector>

#include "control/frames/doc_frame_table.h"
#include "control/frames/index_map.h"
#include "tests/control/frames/frame_test_support.h"

namespace vlk {
namespace {

using test::MakeFrame;
using test::TestFrame;

// Holds one table, which gtest builds afresh for each test, so slot numbers start at 0 everywhere.
// Frames are handed over by unique_ptr and belong to the table afterwards.
class FrameTableTest : public ::testing::Test {
protected:
    // n frames of a kind in slots 0 .. n-1.
    void Fill(int32_t n, int16_t kind = CDocFrame::kFigure) {
        // The check on the index holds only for a table without slots, so call this first. A
        // failed ASSERT here leaves just this helper, and the calling test runs on.
        for (int32_t i = 0; i < n; ++i) ASSERT_EQ(table.RegisterFrame(std::make_unique<TestFrame>(kind)), i);
    }
    // Lists orders by slot, not by order: the value at position i belongs to slot i. Slots emptied
    // by a deletion are listed too, so positions do not shift.
    std::vector<int32_t> ZOrders() const {
        std::vector<int32_t> orders;
        for (int32_t i = 0; i < table.GetSlotCount(); ++i) orders.push_back(table.GetFrameZOrder(i));
        return orders;
    }

    CDocFrameTable table{nullptr};
};

// A frame's index is its identity: deleting slot 3 must not renumber slot 4. The freed slot is the
// next one handed out, until reuse is switched off.
TEST_F(FrameTableTest, DeletedSlotStaysEmptyAndIsReusedUnlessReuseIsOff) {
    Fill(5);
    EXPECT_EQ(table.DeleteFrame(3), 1);
    EXPECT_EQ(table.GetFrame(3), nullptr);
    for (int32_t i : {0, 1, 2, 4}) EXPECT_EQ(table.GetFrame(i)->GetIndex(), i);
    EXPECT_EQ(table.DeleteFrame(3), 0);
    // The top bit of an index is ignored, so 0x80000004 finds the frame in slot 4.
    EXPECT_EQ(table.GetFrame(static_cast<int32_t>(0x80000000u | 4)), table.GetFrame(4));
    EXPECT_EQ(table.RegisterFrame(std::make_unique<TestFrame>()), 3);
    EXPECT_EQ(table.DeleteFrame(1), 1);
    table.SetNoSlotReuse(1);
    // Slot 1 is free, but with reuse off the new frame goes behind the last slot, 4, and gets 5.
    // Six slots then hold five live frames.
    EXPECT_EQ(table.RegisterFrame(std::make_unique<TestFrame>()), 5);
    EXPECT_EQ(table.GetLiveFrameCount(), 5);
}

TEST_F(FrameTableTest, NewFramesLieOnTopAndDeletionClosesUpTheZOrder) {
    Fill(4);
    EXPECT_EQ(ZOrders(), (std::vector<int32_t>{1, 2, 3, 4}));
    // Slot 1 has order 2. Once it is gone, orders 3 and 4 drop to 2 and 3, so the live frames keep
    // orders 1 to 3 without a gap.
    ASSERT_EQ(table.DeleteFrame(1), 1);
    EXPECT_EQ(ZOrders(), (std::vector<int32_t>{1, 0, 2, 3}));  // the empty slot answers 0
}

// The first argument of a move is a slot, the second a 1-based order. Orders stay a permutation of
// 1 to 5, since the frames passed over shift by one towards the place left free.
TEST_F(FrameTableTest, MovesInTheZOrderShiftTheFramesBetween) {
    const struct {
        int32_t from;
        int32_t to;
        std::vector<int32_t> orders;  // of slots 0-4, which start at 1-5
    } cases[] = {
        {1, 4, {1, 4, 2, 3, 5}},  // order 2 to 4: 3 and 4 become 2 and 3
        {3, 2, {1, 3, 4, 2, 5}},  // order 4 to 2: 2 and 3 become 3 and 4
        {0, 5, {5, 1, 2, 3, 4}},
        {4, 0, {2, 3, 4, 5, 1}},  // below 1 goes to the back
        {2, INT32_MAX, {1, 2, 5, 3, 4}},  // beyond the front goes to the front
        {2, INT32_MIN, {2, 3, 1, 4, 5}},
    };
    for (const auto& c : cases) {
        // A new table per case brings the orders back to 1-5; on a shared table each case would
        // start from the result of the one before.
        CDocFrameTable local(nullptr);
        for (int i = 0; i < 5; ++i) ASSERT_EQ(local.RegisterFrame(std::make_unique<TestFrame>()), i);
        local.MoveToZOrder(c.from, c.to);
        std::vector<int32_t> orders;
        for (int i = 0; i < 5; ++i) orders.push_back(local.GetFrameZOrder(i));
        EXPECT_EQ(orders, c.orders) << c.from << " to " << c.to;
    }
    Fill(3);
    table.SwapZOrder(0, 2);
    EXPECT_EQ(ZOrders(), (std::vector<int32_t>{3, 2, 1}));
    // An index without a frame, as the partner of a swap or as the frame to move, leaves the
    // orders alone.
    table.SwapZOrder(0, 7);
    table.MoveToZOrder(-1, 1);
    EXPECT_EQ(ZOrders(), (std::vector<int32_t>{3, 2, 1}));
}

TEST_F(FrameTableTest, ChainsLinkReleaseAndSplit) {
    Fill(4, CDocFrame::kLayoutBox);
    ASSERT_EQ(table.LinkFrames(0, 1), 1);
    ASSERT_EQ(table.LinkFrames(1, 2), 1);
    // The question is whether the second frame comes somewhere before the first. It looks past
    // direct neighbours, so 0 counts for 2 in 0-1-2, while a frame is not its own predecessor.
    EXPECT_EQ(table.IsChainPredecessor(2, 0), 1);
    EXPECT_EQ(table.IsChainPredecessor(0, 2), 0);
    EXPECT_EQ(table.IsChainPredecessor(1, 1), 0);
    // The walks move the index passed by reference, so the tail search starts from the head just
    // found.
    int32_t at = 2;
    table.GoToChainHead(at);
    EXPECT_EQ(at, 0);
    table.GoToChainTail(at);
    EXPECT_EQ(at, 2);

    // A-B-C less B is A-C.
    EXPECT_EQ(table.ReleaseLink(1), 1);
    EXPECT_EQ(table.GetNextLink(0), 2);
    EXPECT_EQ(table.GetPrevLink(2), 0);
    EXPECT_EQ(table.GetPrevLink(1), -1);
    EXPECT_EQ(table.GetNextLink(1), -1);
    EXPECT_EQ(table.IsFrameChained(1), 0);
    // The head leaves: the rest keeps no previous frame.
    EXPECT_EQ(table.ReleaseLink(0), 1);
    EXPECT_EQ(table.GetPrevLink(2), -1);
    EXPECT_EQ(table.IsFrameChained(0), 0);

    ASSERT_EQ(table.LinkFrames(2, 3), 1);
    // A split cuts the link in front of the given frame. Frame 2 has no previous frame, so nothing
    // is cut and 2-3 stays; splitting at 3 clears both sides.
    EXPECT_EQ(table.SplitLink(2), 0);  // a chain head
    EXPECT_EQ(table.GetNextLink(2), 3);
    EXPECT_EQ(table.SplitLink(3), 1);
    EXPECT_EQ(table.GetNextLink(2), -1);
    EXPECT_EQ(table.GetPrevLink(3), -1);
    EXPECT_EQ(table.ReleaseLink(9), 0);
}

// A result of 1 does not mean that both sides were linked. Frame 1 refuses links and keeps -1,
// while frame 0 still records it as its next. An index without a frame gives 0.
TEST_F(FrameTableTest, LinksStayOffFramesThatCannotChain) {
    ASSERT_EQ(table.RegisterFrame(std::make_unique<TestFrame>(CDocFrame::kLayoutBox)), 0);
    ASSERT_EQ(table.RegisterFrame(std::make_unique<TestFrame>(CDocFrame::kFigure, false)), 1);
    EXPECT_EQ(table.LinkFrames(0, 1), 1);
    EXPECT_EQ(table.GetNextLink(0), 1);
    EXPECT_EQ(table.GetPrevLink(1), -1);
    EXPECT_EQ(table.LinkFrames(0, 5), 0);
}

// The main check is that each call returns: in the ring 0-1-2-0 no link is ever -1, so a walk that
// waits for the chain's end would hang.
TEST_F(FrameTableTest, WalksAlongACircularChainEnd) {
    Fill(3, CDocFrame::kLayoutBox);
    ASSERT_EQ(table.LinkFrames(0, 1), 1);
    ASSERT_EQ(table.LinkFrames(1, 2), 1);
    ASSERT_EQ(table.LinkFrames(2, 0), 1);  // as a damaged file could have it
    int32_t at = 1;
    table.GoToChainHead(at);
    table.GoToChainTail(at);
    // Slot 7 is not in the ring, so the search cannot stop on a match and has to notice that it
    // has gone round.
    EXPECT_EQ(table.IsChainPredecessor(0, 7), 0);
    table.GetFrame(1)->Mark();
    table.PrepareChainsForDelete();  // ends, and flags the first frame not marked
    // In a ring the first unmarked frame depends on where the walk begins, so a flag on either 0
    // or 2 is accepted.
    EXPECT_NE(table.GetFrame(0)->GetStateBits() | table.GetFrame(2)->GetStateBits(), 0u);
}

TEST_F(FrameTableTest, PrepareChainsForDeleteFlagsTheFirstFrameNotMarked) {
    Fill(4, CDocFrame::kLayoutBox);
    ASSERT_EQ(table.LinkFrames(0, 1), 1);
    ASSERT_EQ(table.LinkFrames(1, 2), 1);
    // A flag left over from earlier. The next preparation must clear it, as frame 3 is in no chain
    // that loses a frame.
    table.GetFrame(3)->SetStateBits(CDocFrame::kReaddState);
    table.MarkFrame(0);
    EXPECT_EQ(table.GetMarkedCount(), 1);
    table.PrepareChainsForDelete();
    // Frame 0 is marked, so in 0-1-2 the first frame that remains is 1, and it alone gets the
    // flag.
    const std::vector<uint32_t> expected{0, CDocFrame::kReaddState, 0, 0};
    for (int32_t i = 0; i < 4; ++i) EXPECT_EQ(table.GetFrame(i)->GetStateBits(), expected[i]) << i;
    table.MarkFrame(1);
    table.MarkFrame(2);
    table.PrepareChainsForDelete();  // every frame of the chain is marked
    for (int32_t i = 0; i < 4; ++i) EXPECT_EQ(table.GetFrame(i)->GetStateBits(), 0u) << i;
    table.SetMarkFilter(0);
    // Nothing here marked frame 3; with the filter at 0 it counts as marked all the same.
    EXPECT_EQ(table.IsFrameMarked(3), 1);
}

// The frame runs from 1000 to 4000 and its margin of 100 makes that 900 to 4100, on a line from 0
// to 10000. A side that may not take text is blocked out to the end of the line: wrapping before
// gives 900 to 10000. Automatic wrapping with hAlign 0 picks the side with more room, while hAlign
// 1 keeps the text before the frame. Wrapping through returns 0 and leaves start and end as they
// were.
TEST_F(FrameTableTest, BlockedSpanByTextAlign) {
    const struct {
        int16_t textAlign;
        int16_t hAlign;
        int32_t result;
        int32_t start;
        int32_t end;
    } cases[] = {
        {CDocFrame::kWrapAutomatic, 0, 1, 0, 4100},  // less room before (900) than after (5900)
        {CDocFrame::kWrapAutomatic, 1, 1, 900, 10000},
        {CDocFrame::kWrapBothSides, 0, 1, 900, 4100},
        {CDocFrame::kWrapBefore, 0, 1, 900, 10000},
        {CDocFrame::kWrapAfter, 0, 1, 0, 4100},
        {CDocFrame::kWrapThrough, 0, 0, -1, -1},
        {CDocFrame::kWrapNone, 0, 1, 0, 10000},
    };
    for (const auto& c : cases) {
        CDocFrameTable local(nullptr);
        auto frame = MakeFrame(CDocFrame::kLayoutBox, {1000, 0, 4000, 500});
        frame->SetTextMargin(100);
        frame->SetTextAlign(c.textAlign);
        frame->SetHAlign(c.hAlign);
        const int32_t index = local.RegisterFrame(std::move(frame));
        int32_t start = -1;
        int32_t end = -1;
        EXPECT_EQ(local.GetFrameBlockedSpan(index, true, {1000, 0}, {0, 100, 10000, 300}, start, end), c.result)
            << c.textAlign;
        EXPECT_EQ(start, c.start) << c.textAlign;
        EXPECT_EQ(end, c.end) << c.textAlign;
    }
}

TEST_F(FrameTableTest, BlockedSpanOfVerticalTextTurnsTheLine) {
    auto frame = MakeFrame(CDocFrame::kLayoutBox, {0, 0, 1000, 2000});
    // The reference stays valid after the move, because only ownership passes to the table and the
    // frame itself stays where it is.
    TestFrame& shape = *frame;
    const int32_t index = table.RegisterFrame(std::move(frame));
    int32_t start = 0;
    int32_t end = 0;
    EXPECT_EQ(table.GetFrameBlockedSpan(index, false, {10, 20}, {110, 220, 160, 920}, start, end), 1);
    // Less the origin, the line is 100 to 150 by 200 to 900. Turned, 100 to 150 becomes top and
    // bottom, and the other pair is measured back from the frame's width of 1000: 1000 - 900 = 100
    // is the left, 1000 - 200 = 800 the right.
    ASSERT_EQ(shape.clips.size(), 1u);
    EXPECT_EQ(shape.clips[0].left, 100);
    EXPECT_EQ(shape.clips[0].top, 100);
    EXPECT_EQ(shape.clips[0].right, 800);
    EXPECT_EQ(shape.clips[0].bottom, 150);
    EXPECT_EQ(table.GetFrameBlockedSpan(index + 1, false, {}, {}, start, end), 0);
    // extreme coordinates neither overflow nor turn the span round
    table.SetTextMargin(index, INT32_MAX);
    ASSERT_EQ(table.GetFrameBlockedSpan(index, true, {}, {INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX}, start, end), 1);
    // The left edge 0 less the margin is -INT32_MAX, which still fits. The right edge 1000 plus
    // the margin does not, and is held at INT32_MAX.
    EXPECT_EQ(start, -INT32_MAX);
    EXPECT_EQ(end, INT32_MAX);
}

// Answers are 1 for a hit, 0 for a miss and -1 for no frame. A frame of Type 1 is hit even by the
// far point (5000, 5000); after the change to Type 0 that point misses, and the one 50 units
// inside the border still hits.
TEST_F(FrameTableTest, HitTestNearTheBorderAndInside) {
    auto frame = MakeFrame(CDocFrame::kLayoutBox, {1000, 1000, 2000, 2000});
    frame->SetType(1);
    const int32_t index = table.RegisterFrame(std::move(frame));
    const struct {
        int32_t x;
        int32_t y;
        int32_t hit;
    } cases[] = {{1050, 1500, 1}, {1500, 1500, 1}, {999, 1500, 1}, {5000, 5000, 1}};
    for (const auto& c : cases) EXPECT_EQ(table.HitTestFrame(index, 1000, 1000, c.x, c.y), c.hit) << c.x;
    table.SetType(index, 0);
    EXPECT_EQ(table.HitTestFrame(index, 1000, 1000, 5000, 5000), 0);
    EXPECT_EQ(table.HitTestFrame(index, 1000, 1000, 1050, 1500), 1);
    EXPECT_EQ(table.HitTestFrame(index + 1, 0, 0, 0, 0), -1);
}

TEST_F(FrameTableTest, BadIndicesGiveTheDefaults) {
    Fill(2);
    ASSERT_EQ(table.DeleteFrame(1), 1);
    // Two negative indices, the slot emptied above, the first index past the end and the largest
    // one.
    for (const int32_t bad : {-5, -1, 1, 2, INT32_MAX}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(table.GetFrameKind(bad), 0xFFFF);
        EXPECT_EQ(table.GetPrevLink(bad), -1);
        EXPECT_EQ(table.GetNextLink(bad), -1);
        EXPECT_EQ(table.GetWidth(bad), -1);
        EXPECT_EQ(table.GetHeight(bad), -1);
        // A missing frame counts as not printed, unlike the other yes/no getters here, which
        // answer 0.
        EXPECT_EQ(table.IsNotPrinted(bad), 1);
        EXPECT_EQ(table.GetFrameType(bad), 0);
        EXPECT_EQ(table.GetTextAlign(bad), 0);
        EXPECT_EQ(table.GetTextMargin(bad), 0);
        EXPECT_EQ(table.GetFrameZOrder(bad), 0);
        EXPECT_EQ(table.IsFrontLayer(bad), 0);
        EXPECT_EQ(table.GetHOffset(bad), 0);
        EXPECT_EQ(table.GetFrameCapabilityA(bad), 0);
        EXPECT_EQ(table.IsFrameChained(bad), 0);
        EXPECT_EQ(table.GetFrameTextStoreId(bad), -1);
        EXPECT_EQ(table.GetFrameBoxRecord(bad), nullptr);
        EXPECT_EQ(table.GetEffectiveCharFrameBase(bad), 0);
        EXPECT_EQ(table.GetFigureNumber(bad), -1);
        EXPECT_EQ(table.SetName(bad, u"x"), 0);
        EXPECT_EQ(table.SendBehindText(bad), 0);
        // Values that no default would produce, to show that a bad index leaves the caller's
        // variables untouched.
        int32_t width = 7;
        int32_t height = 8;
        table.GetFrameSize(bad, width, height);
        EXPECT_EQ(width, 7);
        EXPECT_EQ(height, 8);
        int32_t step = bad;
        EXPECT_EQ(table.StepToNextLink(step), 0);
        EXPECT_EQ(step, bad);
        table.SetWidth(bad, 5);  // changes nothing, touches nothing
        table.SetOffset(bad, {1, 1});
    }
    EXPECT_EQ(table.GetFrameKind(0), CDocFrame::kFigure);
    // A figure has no text store either, so -1 from this getter does not prove that the index is
    // bad.
    EXPECT_EQ(table.GetFrameTextStoreId(0), -1);
}

// The layout box has its negative offsets raised to 0; the figure keeps -5 and -7.
TEST_F(FrameTableTest, OffsetsOfFiguresMayBeNegative) {
    ASSERT_EQ(table.RegisterFrame(std::make_unique<TestFrame>(CDocFrame::kLayoutBox)), 0);
    ASSERT_EQ(table.RegisterFrame(std::make_unique<TestFrame>(CDocFrame::kFigure)), 1);
    table.SetOffset(0, {-5, -7});
    table.SetOffset(1, {-5, -7});
    EXPECT_EQ(table.GetHOffset(0), 0);
    EXPECT_EQ(table.GetVOffset(0), 0);
    EXPECT_EQ(table.GetHOffset(1), -5);
    EXPECT_EQ(table.GetVOffset(1), -7);
}

TEST_F(FrameTableTest, NamesAreUniquePerKindAndAtMost32Units) {
    ASSERT_EQ(table.RegisterFrame(std::make_unique<TestFrame>(CDocFrame::kLayoutBox)), 0);
    ASSERT_EQ(table.RegisterFrame(std::make_unique<TestFrame>(CDocFrame::kLayoutBox)), 1);
    ASSERT_EQ(table.RegisterFrame(std::make_unique<TestFrame>(CDocFrame::kFigure)), 2);
    const std::u16string longest(32, u'n');
    const std::u16string tooLong(33, u'n');
    EXPECT_EQ(table.SetName(0, u"Box"), 1);
    EXPECT_EQ(table.SetName(1, u"Box"), 0);  // the same kind has it
    EXPECT_EQ(table.SetName(2, u"Box"), 1);  // another kind
    // Setting an empty name reports success without changing anything, so 1 does not prove that
    // the name was taken over.
    EXPECT_EQ(table.SetName(0, u""), 1);     // keeps the old name
    char16_t name[kFrameNameUnits + 1] = {};
    table.GetName(0, name);
    EXPECT_EQ(std::u16string(name), u"Box");
    EXPECT_EQ(table.SetName(1, tooLong.c_str()), 0);
    EXPECT_EQ(table.SetName(1, longest.c_str()), 1);
    EXPECT_EQ(table.IsNameFree(u"", CDocFrame::kLayoutBox), 1);
    // No frame has this name; it is refused for its 33 units alone.
    EXPECT_EQ(table.IsNameFree(tooLong.c_str(), CDocFrame::kFigure), 0);
    EXPECT_EQ(table.IsNameFree(u"Box", CDocFrame::kLayoutBox), 0);
    EXPECT_EQ(table.IsNameFree(u"Box", CDocFrame::kMergeField), 1);
    int32_t found = 9;
    EXPECT_EQ(table.FindFrameByName(CDocFrame::kFigure, u"Box", found), 1);
    EXPECT_EQ(found, 2);
    EXPECT_EQ(table.FindFrameByName(CDocFrame::kMergeField, u"Box", found), 0);
    // A failed search overwrites the result with -1, so the 2 found before is not left standing.
    EXPECT_EQ(found, -1);
    // a frame's own name is cut to 32 units
    TestFrame scratch;
    // The frame cuts an overlong name, whereas the table's SetName refuses it and returns 0.
    scratch.SetName(tooLong.c_str());
    scratch.GetName(name);
    EXPECT_EQ(std::u16string(name), longest);
}

TEST_F(FrameTableTest, SearchesSkipEmptySlotsAndOtherKinds) {
    const int16_t kinds[] = {CDocFrame::kFigure, CDocFrame::kLayoutBox, CDocFrame::kFigure, CDocFrame::kFigure};
    for (const int16_t kind : kinds) ASSERT_GE(table.RegisterFrame(std::make_unique<TestFrame>(kind)), 0);
    ASSERT_EQ(table.DeleteFrame(2), 1);
    int32_t index = 0;
    // Counting starts at 0 and passes over the emptied slot 2: figure 0 is in slot 0 and figure 1
    // in slot 3, so there is no figure 2.
    EXPECT_EQ(table.FindNthFrameOfKind(CDocFrame::kFigure, 1, index), 1);
    EXPECT_EQ(index, 3);
    EXPECT_EQ(table.FindNthFrameOfKind(CDocFrame::kFigure, 2, index), 0);
    EXPECT_EQ(index, -1);
    EXPECT_EQ(table.GetFrameOfKind(1, CDocFrame::kLayoutBox), table.GetFrame(1));
    EXPECT_EQ(table.GetFrameOfKind(1, CDocFrame::kFigure), nullptr);
}

TEST_F(FrameTableTest, InsertionContextsTakeTheTypesTheySuit) {
    Fill(3);
    // Slot number and Type are made equal, so the loop below can use one variable for both.
    for (int16_t type = 0; type < 3; ++type) table.SetType(type, type);
    // contexts 0-8 for Types 0, 1 and 2
    const std::vector<std::vector<int32_t>> allowed = {{1, 0, 0}, {1, 0, 0}, {1, 1, 0}, {1, 1, 0}, {1, 1, 1},
                                                       {1, 0, 0}, {1, 1, 0}, {1, 1, 1}, {0, 0, 0}};
    for (int32_t context = 0; context < 9; ++context) {
        for (int32_t type = 0; type < 3; ++type) {
            EXPECT_EQ(table.IsFrameAllowedIn(type, context, false), allowed[context][type]) << context << " " << type;
        }
    }
    EXPECT_EQ(table.IsFrameAllowedIn(-1, 0, false), 1);  // a bad index counts as Type 0
}

TEST_F(FrameTableTest, ListFrameIdsMapsSourceIndicesOfInsertedFrames) {
    Fill(4);
    const int32_t sources[] = {30, 10, 20, 40};
    for (int32_t i = 0; i < 4; ++i) {
        table.GetFrame(i)->SetSourceIndex(sources[i]);
        // Frame 3 has a source index but is not an inserted frame, so 40 must not get into the
        // map.
        if (i != 3) table.GetFrame(i)->SetStateBits(CDocFrame::kInsertedState);
    }
    CIndexMap map;
    // A leftover pair, which the listing has to drop: the count afterwards is 3, not 4.
    ASSERT_TRUE(map.Add(99, 99));
    ASSERT_EQ(table.ListFrameIds(map), 1);
    ASSERT_EQ(map.GetCount(), 3);
    EXPECT_TRUE(map.IsSorted());
    EXPECT_EQ(map.At(0).key, 10);
    EXPECT_EQ(map.Lookup(30), 0);
    EXPECT_EQ(map.Lookup(20), 2);
    EXPECT_EQ(map.Lookup(40), -1);
    // Deletes the three inserted frames and leaves the one in slot 3.
    table.DeletePendingFrames();
    EXPECT_EQ(table.GetLiveFrameCount(), 1);
    table.ClearFrameFlags(~0u);
    FrameIterator it;
    EXPECT_EQ(table.NextFrameWithState(it, CDocFrame::kInsertedState), 0);
}

TEST(IndexMapTest, LookupFindsTheFirstPairOfAKeyScannedOrSearched) {
    for (const int32_t n : {3, 6, 7, 100}) {
        // The argument is the answer for a key that is not in the map; a map built without it
        // answers -1.
        CIndexMap map(-7);
        // Keys go in from high to low, so the lookup of key 2 before Sort works on unsorted pairs.
        for (int32_t i = n - 1; i >= 0; --i) ASSERT_TRUE(map.Add(i * 2, i));
        // Sorting has to keep pairs of equal key in the order they were added, or key 4 could
        // answer 1000 instead of 2.
        ASSERT_TRUE(map.Add(4, 1000));  // a second pair for key 4 comes later
        EXPECT_EQ(map.Lookup(2), 1) << n;
        map.Sort();
        for (int32_t i = 0; i < n; ++i) {
            if (i != 2) { EXPECT_EQ(map.Lookup(i * 2), i) << n; }
        }
        EXPECT_EQ(map.Lookup(4), 2) << n;
        EXPECT_EQ(map.Lookup(5), -7) << n;
        EXPECT_EQ(map.Lookup(-1), -7) << n;
        EXPECT_EQ(map.Lookup(INT32_MAX), -7) << n;
    }
    CIndexMap map;
    ASSERT_TRUE(map.Add(1, 1));
    // A refused size, zero or above the limit, returns false and leaves the pair in place, as the
    // last lookup shows.
    EXPECT_FALSE(map.Reserve(0));
    EXPECT_FALSE(map.Reserve(CIndexMap::kMaxPairs + 1));
    EXPECT_TRUE(map.Reserve(16));
    EXPECT_EQ(map.Lookup(1), 1);
}

}  // namespace
}  // namespace vlk

namespace vlk {
namespace {

// A figure frame of a given figure number.
class NumberedFigure final : public test::TestFrame {
public:
    explicit NumberedFigure(int32_t number) : number_(number) {}
    // This number is what ties the frame to its entry in the figure manager; the table searches by
    // it and flags by it.
    int32_t GetFigureNumber() const override { return number_; }

private:
    int32_t number_;
};

TEST(FrameTableFiguresTest, MarkingAFigureFrameFlagsItsFigureForTransfer) {
    CDocFrameTable table(nullptr);
    CFigureManager* figures = table.GetFigureManager();
    ASSERT_NE(figures, nullptr);
    for (int32_t i = 0; i < 2; ++i) ASSERT_EQ(figures->AddFigureEntry(CFigureEntry{}), i);
    ASSERT_EQ(table.RegisterFrame(std::make_unique<NumberedFigure>(1)), 0);
    ASSERT_EQ(table.RegisterFrame(std::make_unique<test::TestFrame>(CDocFrame::kLayoutBox)), 1);
    EXPECT_EQ(table.FindFigureFrame(1), 0);
    EXPECT_EQ(table.FindFigureFrame(0), -1);
    EXPECT_EQ(table.GetFigureNumber(0), 1);

    table.MarkFigureFrame(1);  // not a figure
    EXPECT_EQ(table.GetMarkedCount(), 0);
    // Marking reaches two places: the frame's own mark, which the table counts, and the transfer
    // flag of figure 1, the one this frame shows. Figure 0 stays unflagged.
    table.MarkFigureFrame(0);
    EXPECT_EQ(table.GetMarkedCount(), 1);
    EXPECT_EQ(figures->GetFigureEntry(1)->transfer, 1);
    EXPECT_EQ(figures->GetFigureEntry(0)->transfer, 0);
    table.GetFrame(0)->Unmark();
    EXPECT_EQ(table.GetMarkedCount(), 0);

    // Resets the transfer flags, so that the checks below see only what IsFrameAllowedIn sets.
    figures->ClearMarks();
    table.SetType(0, 1);
    EXPECT_EQ(table.IsFrameAllowedIn(0, 2, false), 1);
    EXPECT_EQ(figures->GetFigureEntry(1)->transfer, 0);
    // The third argument asks for the figure to be flagged as well, but that happens only if the
    // frame is allowed. Type 1 does not suit context 0, so the flag stays 0; context 2 takes it
    // and sets the flag.
    EXPECT_EQ(table.IsFrameAllowedIn(0, 0, true), 0);
    EXPECT_EQ(figures->GetFigureEntry(1)->transfer, 0);
    EXPECT_EQ(table.IsFrameAllowedIn(0, 2, true), 1);
    EXPECT_EQ(figures->GetFigureEntry(1)->transfer, 1);
}

}  // namespace
}  // namespace vlk
