// Removing, inserting and truncating lines: positions owed by lazy shifts survive the edit, the
// cached line and the shifted-through index follow, and ranges outside the table are refused.

#include <gtest/gtest.h>

#include <vector>

#include "control/layout/line_table.h"

namespace vlk {
namespace {

// A table of n lines starting at 0, 10, 20, ...; an edit in line 1 leaves lines 3 and later
// owing a shift of 4.
void MakeShiftedLines(CALineTable& table, int32_t n) {
    ASSERT_EQ(table.Reset(0), 1);
    while (table.LineCount() < n) ASSERT_NE(table.AppendLine(), nullptr);
    for (int32_t i = 0; i < n; ++i) {
        CALayoutLine* line = table.GetLine(i);
        line->Segments.front().StartPos = 10 * i;
        line->NextStart = 10 * i + 10;
    }
    table.ShiftLinePositions(1, 15, 4);
    ASSERT_EQ(table.ShiftedThrough, 2);
}

std::vector<int32_t> Starts(CALineTable& table) {
    std::vector<int32_t> starts;
    for (int32_t i = 0; i < table.LineCount(); ++i) starts.push_back(table.GetLine(i)->StartPos());
    return starts;
}

TEST(LineTableEdits, RemovingLinesKeepsTheShiftsTheyOwed) {
    struct Case {
        int32_t first, last, removed;
        std::vector<int32_t> starts;
    };
    const Case cases[] = {
        {4, -1, 1, {0, 10, 24, 34, 54, 64, 74, 84}},   // one line
        {3, 5, 3, {0, 10, 24, 64, 74, 84}},            // a run of owing lines
        {6, 99, 3, {0, 10, 24, 34, 44, 54}},           // through the end of the table
        {1, 2, 2, {0, 34, 44, 54, 64, 74, 84}},        // the edited line and the one after it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.first);
        CALineTable table(nullptr, nullptr);
        MakeShiftedLines(table, 9);
        ASSERT_NE(table.GetLine(2), nullptr);  // cached; later lines still owe their shift
        EXPECT_EQ(table.RemoveLines(c.first, c.last), c.removed);
        EXPECT_EQ(table.LineCount(), 9 - c.removed);
        EXPECT_LE(table.ShiftedThrough, table.LineCount() - 1);
        EXPECT_EQ(table.CachedLine == nullptr, c.first <= 2);
        EXPECT_EQ(Starts(table), c.starts);
    }
}

TEST(LineTableEdits, RangesOutsideTheTableAreRefused) {
    CALineTable table(nullptr, nullptr);
    MakeShiftedLines(table, 4);
    EXPECT_EQ(table.RemoveLines(-1, 2), 0);
    EXPECT_EQ(table.RemoveLines(4, -1), 0);
    EXPECT_EQ(table.RemoveLines(3, 1), 0);
    EXPECT_EQ(table.RemoveLines(0, 3), 0);  // the table keeps a line and its end mark
    EXPECT_EQ(table.RemoveLines(1, 99), 0);
    EXPECT_EQ(table.InsertLine(-1), nullptr);
    EXPECT_EQ(table.InsertLine(4), nullptr);  // nothing goes after the end mark
    EXPECT_EQ(table.TruncateAfter(-1), 0);
    EXPECT_EQ(table.TruncateAfter(4), 0);
    EXPECT_EQ(table.LineCount(), 4);
    EXPECT_EQ(Starts(table), (std::vector<int32_t>{0, 10, 24, 34}));
}

TEST(LineTableEdits, AnInsertedLineTakesNothingOfTheShiftsOwedAfterIt) {
    CALineTable table(nullptr, nullptr);
    MakeShiftedLines(table, 8);
    ASSERT_NE(table.GetLine(1), nullptr);
    CALayoutLine* fresh = table.InsertLine(4);
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(table.CachedIndex, 1);  // the cached line before the insertion stays valid
    EXPECT_EQ(table.LineCount(), 9);
    EXPECT_EQ(table.ShiftedThrough, 5);
    EXPECT_EQ(table.GetLine(4), fresh);
    EXPECT_EQ(fresh->SegmentCount(), 1);
    EXPECT_EQ(fresh->PendingShift, 0);
    fresh->Segments.front().StartPos = 50;  // the caller gives it its start
    EXPECT_EQ(Starts(table), (std::vector<int32_t>{0, 10, 24, 34, 50, 44, 54, 64, 74}));
}

TEST(LineTableEdits, TruncatingMakesTheNextLineTheEndMark) {
    CALineTable table(nullptr, nullptr);
    MakeShiftedLines(table, 8);
    CALayoutLine* last = table.GetLine(2);
    last->Segments.front().Flags |= segment_flag::kEndsParagraph;
    last->Y = 100;
    last->Height = 20;
    table.GetLine(3)->Depth = 2;
    EXPECT_EQ(table.TruncateAfter(2), 1);
    ASSERT_EQ(table.LineCount(), 4);
    EXPECT_NE(table.GetLine(2)->Flags & line_flag::kLastLine, 0u);
    const CALayoutLine& end = *table.GetLine(3);
    EXPECT_EQ(end.StartPos(), table.TextEnd() + 1);
    EXPECT_EQ(end.Depth, 0);
    EXPECT_EQ(end.Cells, nullptr);
    EXPECT_EQ(end.Flags, line_flag::kParagraphStart);
    EXPECT_EQ(end.Y, last->GetNextLineTop());
    // The last line of the table gets an end mark appended.
    EXPECT_EQ(table.TruncateAfter(3), 1);
    EXPECT_EQ(table.LineCount(), 5);
    EXPECT_EQ(table.GetLine(4)->Flags, 0u);
}

}  // namespace
}  // namespace vlk
