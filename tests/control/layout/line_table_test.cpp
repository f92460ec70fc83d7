// The line table's structure: reset, lazy position shifting, segments, the item buffer's growth,
// the vertical model of a line, repaint marks and the pending lists.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "control/core/shell/undo_journal.h"
#include "control/layout/line_table.h"
#include "platform/util/byte_order.h"
#include "tests/control/core/shell/fake_undo_control_site.h"
#include "tests/control/layout/shift_record_reader.h"

namespace vlk {
namespace {

// A table of n lines starting at 0, 10, 20, ... with every position current.
void MakeLines(CALineTable& table, int32_t n) {
    // A failed ASSERT returns only from this helper, so the calling test would carry on with a
    // half-built table. Reset already leaves two lines, hence the loop counts lines instead of
    // appending n times.
    ASSERT_EQ(table.Reset(0), 1);
    while (table.LineCount() < n) ASSERT_NE(table.AppendLine(), nullptr);
    for (int32_t i = 0; i < n; ++i) {
        CALayoutLine* line = table.GetLine(i);
        line->Segments.front().StartPos = 10 * i;
        line->NextStart = 10 * i + 10;
    }
}

TEST(LineTable, FreshTableHoldsLineZeroAndTheEndMark) {
    CALineTable table(nullptr, nullptr);
    ASSERT_EQ(table.Reset(0), 1);
    ASSERT_EQ(table.LineCount(), 2);
    EXPECT_EQ(table.GetLine(0)->StartPos(), 0);
    EXPECT_EQ(table.GetLine(1)->StartPos(), 1);
    EXPECT_EQ(table.GetLine(1)->RepaintState, 2);
    EXPECT_EQ(table.GetLine(2), nullptr);
    EXPECT_EQ(table.GetLine(-1), nullptr);
    EXPECT_EQ(table.ItemArray->Capacity(), 256);
    EXPECT_EQ(table.ItemArray->ItemCount, 255);
    // The size class follows the kind.
    ASSERT_EQ(table.Reset(1), 1);
    EXPECT_EQ(table.ItemArray->Capacity(), 128);
    ASSERT_EQ(table.Reset(2), 1);
    EXPECT_EQ(table.ItemArray->Capacity(), 16);
    EXPECT_EQ(table.LineCount(), 2);
}

TEST(LineTable, InsertionShiftsTheNextLineAtOnceAndLaterLinesWhenRead) {
    CALineTable table(nullptr, nullptr);
    MakeLines(table, 10);
    table.ShiftLinePositions(5, 52, 3);
    EXPECT_EQ(table.Lines[5]->NextStart, 63);
    EXPECT_EQ(table.Lines[5]->StartPos(), 50);
    EXPECT_EQ(table.Lines[6]->StartPos(), 63);
    EXPECT_EQ(table.Lines[7]->PendingShift, 3);
    EXPECT_EQ(table.Lines[7]->StartPos(), 70);  // not yet
    EXPECT_EQ(table.ShiftedThrough, 6);

    // A second edit before the read accumulates.
    table.ShiftLinePositions(5, 53, 2);
    EXPECT_EQ(table.Lines[6]->StartPos(), 65);
    EXPECT_EQ(table.Lines[7]->PendingShift, 5);

    EXPECT_EQ(table.GetLine(9)->StartPos(), 95);
    EXPECT_EQ(table.GetLine(9)->NextStart, 105);
    EXPECT_EQ(table.GetLine(7)->StartPos(), 75);
    EXPECT_EQ(table.GetLine(8)->StartPos(), 85);
    EXPECT_EQ(table.GetLine(4)->StartPos(), 40);
    for (const auto& line : table.Lines) EXPECT_EQ(line->PendingShift, 0);
}

TEST(LineTable, ShiftOwedByTheNextLineIsNotLostByAnEditJustBeforeIt) {
    CALineTable table(nullptr, nullptr);
    MakeLines(table, 10);
    table.ShiftLinePositions(2, 25, 4);  // line 3 moved, line 4 owes 4, lines 0-3 current
    ASSERT_EQ(table.ShiftedThrough, 3);
    table.ShiftLinePositions(3, 36, -1);  // line 4 owes 4 and gets -1 on top
    EXPECT_EQ(table.GetLine(4)->StartPos(), 43);
    EXPECT_EQ(table.GetLine(9)->StartPos(), 93);
}

TEST(LineTable, ShiftMovesCellsByWhereTheEditLies) {
    CALineTable table(nullptr, nullptr);
    MakeLines(table, 4);
    CALayoutLine& line = *table.GetLine(1);
    line.Cells = std::make_unique<CALineCellList>();
    auto cell = [&](int32_t start, int32_t end) {
        auto c = std::make_unique<CALineCell>();
        c->TextStart = start;
        c->TextEnd = end;
        c->ShiftedLength = end - start;
        line.Cells->Cells.push_back(std::move(c));
    };
    cell(10, 14);  // ends exactly where the deletion is
    cell(14, 18);  // starts after it
    // An edge moves only when it lies strictly after the edit position. The first cell ends at 14
    // and stays as it is; the second shrinks from 14-18 to 14-17.
    table.ShiftLinePositions(1, 14, -1);
    const auto& cells = line.Cells->Cells;
    EXPECT_EQ(cells[0]->TextEnd, 14);
    EXPECT_EQ(cells[0]->ShiftedLength, 4);
    EXPECT_EQ(cells[1]->TextStart, 14);  // TextStart 14 is not after 14: only its end moves
    EXPECT_EQ(cells[1]->TextEnd, 17);
    table.ShiftLinePositions(1, 11, 2);
    EXPECT_EQ(cells[0]->TextStart, 10);
    EXPECT_EQ(cells[0]->TextEnd, 16);
    EXPECT_EQ(cells[1]->TextStart, 16);
}

TEST(LayoutLine, SetSegmentCountKeepsTheLineStart) {
    CALayoutLine line;
    ASSERT_EQ(line.Init(), 1);
    line.Segments.front().StartPos = 120;
    line.Segments.front().Right = 500;
    ASSERT_EQ(line.SetSegmentCount(3), 1);
    ASSERT_EQ(line.SegmentCount(), 3);
    EXPECT_EQ(line.GetSegment(0)->StartPos, 120);
    EXPECT_EQ(line.GetSegment(1)->StartPos, -1);
    line.Segments[1].StartPos = 130;
    line.Segments[1].Right = 7;
    // Setting the count the line already has still does work: start positions survive, 130 here,
    // but Right goes from 7 to 0.
    ASSERT_EQ(line.SetSegmentCount(3), 1);
    EXPECT_EQ(line.GetSegment(1)->StartPos, 130);
    EXPECT_EQ(line.GetSegment(1)->Right, 0);
    EXPECT_EQ(line.GetSegment(3), nullptr);
    EXPECT_EQ(line.GetSegment(-1), nullptr);
}

TEST(LineItemArray, GrowsByItsStepUpToTheLimit) {
    struct Case {
        int32_t sizeClass, initial, step;
    };
    // The limit cuts the last step short: size class 0 goes 256, 512, 514 and class 1 goes 128,
    // 256, 384, 512, 514. Class 3 behaves like class 0.
    for (const Case c : {Case{0, 256, 256}, Case{1, 128, 128}, Case{2, 16, 16}, Case{3, 256, 256}}) {
        SCOPED_TRACE(c.sizeClass);
        CALineItemArray items(nullptr, c.sizeClass);
        ASSERT_EQ(items.Allocate(), 1);
        EXPECT_EQ(items.Capacity(), c.initial);
        items.RecordOfItem(3)->Width = 77;
        int32_t expected = c.initial;
        while (expected < CALineItemArray::kMaxCapacity) {
            ASSERT_EQ(items.Grow(), 1);
            expected = std::min(expected + c.step, CALineItemArray::kMaxCapacity);
            EXPECT_EQ(items.Capacity(), expected);
            EXPECT_EQ(items.ItemCount, expected - 1);  // building: capacity - 1
        }
        // At the limit Grow answers 0 and leaves the buffer as it is, so 0 means full. One record
        // is never an item: with capacity 514 the last valid index is 512.
        EXPECT_EQ(items.Grow(), 0);
        EXPECT_EQ(items.Capacity(), 514);
        EXPECT_EQ(items.GetItem(3)->Width, 77);
        EXPECT_NE(items.GetItem(512), nullptr);
        EXPECT_EQ(items.GetItem(513), nullptr);
        EXPECT_EQ(items.RecordOfItem(513), nullptr);
    }
}

TEST(LineItemArray, ClearForgetsTheLoadedLine) {
    CALineItemArray items(nullptr, 2);
    ASSERT_EQ(items.Allocate(), 1);
    items.ItemCount = 3;
    items.LoadedLine = 4;
    items.LoadedFlags = 0x100;
    items.Obstacles.push_back({1, 2, 3});
    items.Clear();
    // Clear puts the count back to the building value, 16 - 1 = 15, not to 0.
    EXPECT_EQ(items.ItemCount, 15);
    EXPECT_EQ(items.LoadedLine, -1);
    EXPECT_EQ(items.LoadedFlags, -1);
    EXPECT_TRUE(items.Obstacles.empty());
    EXPECT_EQ(items.GetItem(-1), nullptr);
}

TEST(LayoutLine, VerticalModel) {
    CALayoutLine line;
    line.Y = 1000;
    line.Height = 120;
    line.StdHeight = 100;
    line.Leading = 50;
    line.SpaceBefore = 7;
    line.SpaceAfter = 3;
    struct Case {
        uint16_t mode;
        int32_t value, term;
    };
    // StdHeight 100 plus Leading 50 is the 150 that modes 0 and 0xFFFF give unchanged. Fractions
    // are dropped: mode 4 gives 37 where a quarter is 37.5. Mode 9 takes SpacingValue in
    // thousandths, 150 * 1500 / 1000 = 225.
    for (const Case c : {Case{1, 0, 0}, Case{2, 0, 75}, Case{3, 0, 50}, Case{4, 0, 37}, Case{5, 0, 100},
                         Case{6, 0, 112}, Case{7, 0, 100}, Case{8, 120, 100}, Case{9, 1500, 225}, Case{0, 0, 150},
                         Case{0xFFFF, 0, 150}}) {
        SCOPED_TRACE(c.mode);
        line.SpacingMode = c.mode;
        line.SpacingValue = c.value;
        EXPECT_EQ(line.GetSpacingTerm(), c.term);
        // The spacing term takes the place of the standard height in the advance. Mode 1 gives 120
        // + 10 + 0 - 100 = 30 and mode 0 gives 180, so the next top is 1030 or 1180.
        EXPECT_EQ(line.GetAdvance(), 120 + 7 + 3 + c.term - 100);
        EXPECT_EQ(line.GetNextLineTop(), 1000 + line.GetAdvance());
    }
    // Mode 8 with SpacingValue equal to Height advances by exactly the height and spaces.
    line.SpacingMode = 8;
    line.SpacingValue = line.Height;
    EXPECT_EQ(line.GetAdvance(), 120 + 7 + 3);
    line.Flags = line_flag::kNoHeight;
    EXPECT_EQ(line.GetNextLineTop(), 1000);

    line.Flags = line_flag::kHasRuby;
    line.DraftY = 10;
    line.DraftHeight = 30;
    // Ruby adds half of StdHeight: 30 + 100 / 2 = 80.
    EXPECT_EQ(line.GetDraftHeight(), 80);
    EXPECT_EQ(line.GetNextDraftY(), 140);
    line.Flags |= line_flag::kDraftHidden;
    EXPECT_EQ(line.GetNextDraftY(), 10);
}

// Metrics of a damaged document, near the ends of 32 bits, give clamped sums rather than wrapping.
TEST(LayoutLine, VerticalModelOfExtremeMetricsIsClamped) {
    CALayoutLine line;
    line.Y = 2063597938;
    line.Height = INT32_MAX;
    line.StdHeight = INT32_MIN;
    line.Leading = INT32_MIN;
    line.SpaceBefore = 838861170;
    line.SpaceAfter = 1342177872;
    line.SpacingMode = 9;
    line.SpacingValue = INT32_MAX;
    EXPECT_EQ(line.GetSpacingTerm(), INT32_MIN);
    // The term and StdHeight cancel out, which leaves an exact sum of 4328522689. That is beyond
    // 32 bits, so INT32_MAX is expected.
    EXPECT_EQ(line.GetAdvance(), INT32_MAX);
    EXPECT_EQ(line.GetNextLineTop(), INT32_MAX);
    line.SpacingMode = 0;
    EXPECT_EQ(line.GetSpacingTerm(), INT32_MIN);
    line.Flags = line_flag::kHasRuby;
    line.DraftHeight = INT32_MAX;
    line.DraftY = INT32_MAX;
    // Half of StdHeight is -1073741824 here, so this sum fits into 32 bits and has to come out
    // exact, not clamped.
    EXPECT_EQ(line.GetDraftHeight(), INT32_MAX - 1073741824);
    EXPECT_EQ(line.GetNextDraftY(), INT32_MAX);
}

TEST(LayoutLine, ResetMetricsKeepsPlaceAndSomeFlags) {
    CALayoutLine line;
    ASSERT_EQ(line.Init(), 1);
    line.Segments.front().StartPos = 9;
    line.Y = 5;
    line.Height = 6;
    line.Ascent = 4;
    line.Flags = 0xFFFFFFFF;
    line.PendingShift = 3;
    line.ResetMetrics();
    EXPECT_EQ(line.Flags, line_flag::kKeptOnReset);
    EXPECT_EQ(line.Y, 5);
    EXPECT_EQ(line.Height, 6);
    EXPECT_EQ(line.Ascent, 0);
    EXPECT_EQ(line.PendingShift, 0);
    // 0xFFFF gives the same spacing term as mode 0, so a reset line falls back to plain spacing.
    EXPECT_EQ(line.SpacingMode, 0xFFFF);
    EXPECT_EQ(line.StartPos(), 9);
}

TEST(LineTable, MarkRepaintToTheEnd) {
    CALineTable table(nullptr, nullptr);
    MakeLines(table, 8);
    // The end mark of a fresh table already has RepaintState 2, so the states are cleared first;
    // otherwise a line could pass the check without having been marked.
    for (auto& line : table.Lines) line->RepaintState = 0;
    table.MarkRepaint(4, -1);
    for (int32_t i = 0; i < 8; ++i) EXPECT_EQ(table.Lines[i]->RepaintState, i >= 4 ? 2 : 0) << i;
    table.MarkRepaint(1, 2);
    EXPECT_EQ(table.Lines[1]->RepaintState, 2);
    EXPECT_EQ(table.Lines[3]->RepaintState, 0);
}

TEST(LineTable, PendingListsRefuseDuplicates) {
    CALineTable table(nullptr, nullptr);
    ASSERT_EQ(table.Reset(0), 1);
    EXPECT_EQ(table.AddPendingAnchor(7, 100), 0);
    // The result is the index of the new entry, and the first argument alone decides what a
    // duplicate is: 8 is accepted with the same 100, while 7 is refused even with 200.
    EXPECT_EQ(table.AddPendingAnchor(8, 100), 1);
    EXPECT_EQ(table.AddPendingAnchor(7, 200), -1);
    EXPECT_EQ(table.AddPendingMark(3, 5), 0);
    EXPECT_EQ(table.AddPendingMark(3, 6), -1);
    table.ClearPendingAnchors();
    EXPECT_EQ(table.AddPendingAnchor(7, 100), 0);
}

TEST(LineTable, GetOrAppendNextLine) {
    CALineTable table(nullptr, nullptr);
    ASSERT_EQ(table.Reset(0), 1);
    EXPECT_EQ(table.GetOrAppendNextLine(0), table.GetLine(1));
    CALayoutLine* appended = table.GetOrAppendNextLine(1);
    ASSERT_NE(appended, nullptr);
    EXPECT_EQ(table.LineCount(), 3);
    EXPECT_EQ(appended->SegmentCount(), 1);
    EXPECT_EQ(table.GetOrAppendNextLine(5), nullptr);
}

using testing::ShiftRecordReader;

TEST(LineTable, ShiftsAreJournaled) {
    test::FakeUndoControlSite site;
    CUndoJournal journal{nullptr, site};
    site.journal = &journal;
    ShiftRecordReader reader;
    ASSERT_TRUE(journal.RegisterReplayHandler(CALineTable::kShiftRecordCode, CALineTable::kShiftRecordCode, reader));
    CALineTable table(nullptr, nullptr);
    MakeLines(table, 10);
    table.BindJournal(&journal, 7);
    journal.StoreUndoStep();
    table.ShiftLinePositions(5, 52, 3);
    table.ShiftLinePositions(5, 52, 0);  // nothing moves, nothing is journaled
    table.ShiftFollowingLine(2, 25, -4);
    ASSERT_EQ(journal.Undo(), 1);
    // Undo hands the records back newest first, with the shifts as recorded and not negated. The
    // last number is the 7 given to BindJournal, and the shift by 0 left no record between the
    // two.
    EXPECT_EQ(reader.records, (std::vector<std::array<int32_t, 4>>{{2, 25, -4, 7}, {5, 52, 3, 7}}));
}

}  // namespace
}  // namespace vlk
