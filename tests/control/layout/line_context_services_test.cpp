// Positioning the area context on a line, the answers read from it, the pitch conversions on a
// line index and the line rectangles, laid out and below the text.

#include <gtest/gtest.h>

#include "line_services_fixture.h"

namespace vlk::testing {
namespace {

TEST_F(LineServicesTest, PositioningLoadsTheParagraphOfTheLine) {
    struct Case {
        int32_t line;
        int answer;
        int32_t paragraph;
    };
    // Lines 0-2 form the first paragraph, line 3 the second; the end mark and beyond reset.
    const Case cases[] = {{0, 1, 0}, {2, 1, 0}, {3, 1, 26}, {4, 0, -1}, {kMax, 0, -1}};
    for (const Case& c : cases) {
        area.loadedParagraph = -2;
        EXPECT_EQ(services.PositionContextAtParagraph(c.line, 0), c.answer) << c.line;
        EXPECT_EQ(area.loadedParagraph, c.paragraph) << c.line;
        EXPECT_EQ(table.ContextBorrowed, 1);
        EXPECT_EQ(services.Context(), &area);
        services.ReleaseContext();
        EXPECT_EQ(services.Context(), nullptr);
    }

    table.GetLine(1)->Depth = 2;
    EXPECT_EQ(services.PositionContextAtLine(1, 0), 1);
    EXPECT_EQ(area.nestedPos, 10);
    EXPECT_EQ(area.nestedDepth, 2);
    services.ReleaseContext();

    FixedAreaContext other;
    services.SeekContextToLine(other, 3);
    EXPECT_EQ(other.loadedParagraph, 26);
    EXPECT_EQ(other.nestedPos, 26);
    services.SeekContextToLine(other, 6);
    EXPECT_EQ(other.loadedParagraph, -1);
    EXPECT_TRUE(cursor.moves.size() == 6u);  // seeking a given context never moves the cursor
}

TEST_F(LineServicesTest, PositioningIfFreeLeavesABorrowedContextWhereItIs) {
    ASSERT_EQ(services.PositionContextAtLine(3, 0), 1);
    const size_t moves = cursor.moves.size();
    area.loadedParagraph = -2;
    EXPECT_EQ(services.PositionContextIfFree(1, 0), 0);
    EXPECT_EQ(services.PositionParagraphIfFree(1, 0), 0);
    // Queries inside the operation read the context as it stands and keep it borrowed.
    EXPECT_EQ(services.GetDraftLineHeight(6), 120);
    EXPECT_EQ(services.GetLineHeightOrDefault(6), 100);
    EXPECT_EQ(cursor.moves.size(), moves);
    EXPECT_EQ(area.loadedParagraph, -2);
    EXPECT_EQ(table.ContextBorrowed, 1);
    // A query that always positions keeps the borrow of the operation around it.
    int32_t width = 0;
    int32_t height = 0;
    EXPECT_EQ(services.GetCharSizeAt(0, width, height), 100);
    EXPECT_EQ(area.loadedParagraph, 0);
    EXPECT_EQ(table.ContextBorrowed, 1);
    services.ReleaseContext();

    EXPECT_EQ(services.PositionParagraphIfFree(1, 0), 1);
    services.ReleaseContext();
    CALineServices blind(table, nullptr);
    EXPECT_EQ(blind.PositionContext(1, 0), 0);
    EXPECT_EQ(blind.PositionContextAtLine(1, 0), -1);
    EXPECT_EQ(blind.PositionContextIfFree(1, 0), -1);
    EXPECT_EQ(blind.PositionParagraphIfFree(1, 0), -1);
    EXPECT_EQ(table.ContextBorrowed, 0);
    cursor.context = nullptr;
    EXPECT_EQ(services.PositionContext(1, 0), 0);
    EXPECT_EQ(table.ContextBorrowed, 0);
}

TEST_F(LineServicesTest, CharacterSizesAndLineValuesFromTheContext) {
    struct Case {
        CALineCharScale scale;
        int32_t width, height;
    };
    const Case cases[] = {
        {{100, 100, 1000, 1000}, 100, 100},
        {{100, 80, 1500, 500}, 150, 40},
        {{kMax, kMax, 2000, 0}, kMax, 0},  // scaled sizes stay in range
    };
    for (const Case& c : cases) {
        area.baseScale = c.scale;
        area.currentScale = c.scale;
        int32_t width = 0;
        int32_t height = 0;
        EXPECT_EQ(services.GetLineCharSize(2, width, height), c.height);
        EXPECT_EQ(width, c.width);
        EXPECT_EQ(services.GetCharSizeAt(5, width, height), c.height);
        EXPECT_EQ(width, c.width);
    }
    EXPECT_EQ(services.GetSpaceAboveLine(3), 5);
    EXPECT_EQ(services.GetLineAdvanceAt(3), 10);
    EXPECT_EQ(services.GetDraftLineHeight(3), 120);
    EXPECT_EQ(services.GetContextClearance(3), 20);
    EXPECT_EQ(services.GetContextTableFlag(3), 3);
    EXPECT_EQ(services.GetLinePitch(1), table.GetLine(1)->Pitch);
    area.pitch = 37;
    EXPECT_EQ(services.GetLinePitch(4), 37);
    EXPECT_EQ(table.ContextBorrowed, 0);
}

TEST_F(LineServicesTest, ResettingTheLineStateReachesTheContextOnlyWhenItIsThere) {
    EXPECT_EQ(services.ResetLineState(1), 1);
    EXPECT_EQ(area.lineStateResets, 1);
    EXPECT_EQ(table.ContextBorrowed, 0);
    cursor.context = nullptr;
    EXPECT_EQ(services.ResetLineState(1), 0);
    EXPECT_EQ(area.lineStateResets, 1);
}

TEST_F(LineServicesTest, CodeWidths) {
    // Text: 0-24 full width, 25 paragraph break, 26 'a', 27 space, 28 'b', 29 tab, 30-31 full
    // width, 32 the end of the text.
    area.pitchWord = 90;
    struct Case {
        int32_t position, width;
    };
    const Case cases[] = {{0, 90}, {25, 90}, {26, 45}, {27, 45}, {29, 0}, {31, 90}, {32, 45}, {-3, 45}};
    for (const Case& c : cases) EXPECT_EQ(services.GetCodeWidth(3, c.position), c.width) << c.position;
}

TEST_F(LineServicesTest, TabWidthsAreWidenedByTheLinesSpread) {
    table.GetLine(3)->PitchBase = 1000;
    table.GetLine(3)->PitchExtra = 100;
    EXPECT_EQ(services.GetTabWidthAt(3, 150), 400 + 40 - 150);
    table.GetLine(3)->PitchBase = 0;  // bad data leaves the stop unstretched
    EXPECT_EQ(services.GetTabWidthAt(3, 150), 250);
}

TEST_F(LineServicesTest, ConversionsUseTheLinesGridOrTheContextBelowTheText) {
    CALayoutLine& line = *table.GetLine(1);
    line.Pitch = 10;
    line.PitchBase = 1000;
    line.PitchExtra = 100;
    line.Segments.front().FrameLeft = 0;
    EXPECT_EQ(services.HalfPitchToOffset(1, 4), 22);
    EXPECT_EQ(services.GetDoublePitch(1), 20);
    EXPECT_TRUE(cursor.moves.empty());  // a laid-out line never touches the context

    // Below the text: the context's pitch and spread, the current box's left edge.
    area.pitch = 10;
    area.spreadBase = 1000;
    area.spreadExtra = 0;
    cursor.boxLeft = 100;
    EXPECT_EQ(services.PitchCountToOffset(6, 4), 140);
    EXPECT_EQ(services.OffsetToPitchCount(6, 145), 4);
    EXPECT_EQ(services.HalfPitchToOffset(6, 3), 15);
    EXPECT_DOUBLE_EQ(services.OffsetToHalfPitch(6, 20), 4.1);
    EXPECT_FALSE(cursor.moves.empty());
    EXPECT_EQ(table.ContextBorrowed, 0);

    // Zero pitches and spreads from bad data divide by nothing.
    area.pitch = 0;
    area.spreadBase = 0;
    area.spreadExtra = 0;
    EXPECT_EQ(services.OffsetToPitchCount(6, 145), 0);
    EXPECT_EQ(services.OffsetToHalfPitch(6, 145), 0.0);
    EXPECT_EQ(services.HalfPitchToOffset(6, 3), 0);
    line.Pitch = 0;
    line.PitchBase = 0;
    EXPECT_EQ(services.OffsetToPitchCount(1, 145), 0);
    EXPECT_EQ(services.PitchCountToOffset(1, 4), 0);
}

TEST_F(LineServicesTest, SamePitchAsNext) {
    for (int32_t i = 0; i < 4; ++i) table.GetLine(i)->Pitch = 100;
    table.GetLine(2)->Pitch = 50;
    area.pitch = 100;
    const int expected[] = {1, 0, 0, 1, 1};
    for (int32_t i = 0; i < 5; ++i) EXPECT_EQ(services.SamePitchAsNext(i), expected[i]) << i;
    EXPECT_EQ(services.SamePitchAsNext(kMax), 0);
}

TEST_F(LineServicesTest, RectanglesOfLaidOutLines) {
    CALayoutLine& line = *table.GetLine(1);
    line.SpaceBefore = 12;
    line.Height = 100;
    CALineRect rect;
    rect.Line = 1;
    EXPECT_EQ(services.GetLineRect(rect), 150);
    EXPECT_EQ(rect.Top, 162);
    EXPECT_EQ(rect.Bottom, 262);
    EXPECT_EQ(rect.Left, 0);
    EXPECT_EQ(rect.Right, 1000);
    EXPECT_EQ(rect.DraftTop, 150);
    EXPECT_TRUE(cursor.moves.empty());

    // A line of a ruled table spans the current box.
    line.Cells = std::make_unique<CALineCellList>();
    line.Cells->Cells.push_back(std::make_unique<CALineCell>());
    EXPECT_EQ(services.GetLineRect(rect), 150);
    EXPECT_EQ(rect.Left, 100);
    EXPECT_EQ(rect.Right, 1100);
    EXPECT_EQ(table.ContextBorrowed, 0);
}

TEST_F(LineServicesTest, VirtualLinesBelowTheTextAreEstimatedBandByBand) {
    // The end mark stands at 600; each virtual line: above 5, height 100, below 7, clearance 20.
    struct Case {
        int32_t line, top, draftTop;
    };
    const Case cases[] = {{4, 605, 600}, {5, 605 + 132, 750}, {7, 605 + 3 * 132, 1050}};
    for (const Case& c : cases) {
        CALineRect rect;
        rect.Line = c.line;
        EXPECT_EQ(services.GetLineRect(rect), 150) << c.line;
        EXPECT_EQ(rect.Line, c.line);
        EXPECT_EQ(rect.Top, c.top) << c.line;
        EXPECT_EQ(rect.Bottom, c.top + 100) << c.line;
        EXPECT_EQ(rect.Left, 100);
        EXPECT_EQ(rect.Right, 1100);
        EXPECT_EQ(rect.DraftTop, c.draftTop) << c.line;
    }
    EXPECT_EQ(table.ContextBorrowed, 0);

    // A frame refuses the bands it reaches into: the line moves down by height + clearance.
    cursor.frameTop = 740;
    cursor.frameBottom = 760;
    CALineRect rect;
    rect.Line = 5;
    EXPECT_EQ(services.GetLineRect(rect), 150);
    EXPECT_EQ(rect.Top, 605 + 132 + 120);
    // Asking with clearance widens the tested band.
    cursor.bands.clear();
    cursor.asksClearance = true;
    EXPECT_EQ(services.GetLineRect(rect), 150);
    ASSERT_FALSE(cursor.bands.empty());
    EXPECT_EQ(cursor.bands.front(), (std::pair<int32_t, int32_t>{605, 725}));

    // Past the last box nothing is answered; the cursor's own record is taken when it has one.
    cursor.boxBottom = 800;
    rect = CALineRect{};
    rect.Line = 9;
    EXPECT_EQ(services.GetLineRect(rect), 0);
    EXPECT_EQ(rect.Top, 0);
    cursor.metrics[9] = CALineRect{0, 1, 2, 3, 4, 5, 6};
    EXPECT_EQ(services.GetLineRect(rect), 6);
    EXPECT_EQ(rect.Line, 9);
    EXPECT_EQ(rect.Top, 2);
}

TEST_F(LineServicesTest, EstimatesStartAtTheCursorsLineWhenItIsLater) {
    cursor.cursorLine = 6;
    cursor.cursorTop = 2000;
    CALineRect rect;
    rect.Line = 7;
    ASSERT_EQ(services.EstimateLineRect(rect), 1);
    EXPECT_EQ(rect.Top, 2000 + 132 + 5);
    EXPECT_EQ(rect.DraftTop, 600 + 3 * 150);
    // The cursor's own line past the last box still gets its band.
    cursor.boxBottom = 1000;
    rect.Line = 6;
    ASSERT_EQ(services.EstimateLineRect(rect), 1);
    EXPECT_EQ(rect.Top, 2005);
    rect.Line = 5;  // before the cursor's line: not estimated
    EXPECT_EQ(services.EstimateLineRect(rect), 0);
}

TEST_F(LineServicesTest, BandsThatNeverMoveDownAreNotWalked) {
    area.stdHeight = 0;
    area.clearance = 0;
    CALineRect rect;
    rect.Line = 6;
    EXPECT_EQ(services.EstimateLineRect(rect), 0);
    area.stdHeight = 100;
    area.spaceBelow = -200;
    EXPECT_EQ(services.EstimateLineRect(rect), 0);
    // A cursor that refuses every band ends at the end of the coordinates.
    area.spaceBelow = 7;
    area.stdHeight = 1 << 28;
    cursor.frameTop = std::numeric_limits<int32_t>::min();
    cursor.boxBottom = kMax;
    EXPECT_EQ(services.EstimateLineRect(rect), 0);
}

TEST_F(LineServicesTest, VirtualLinesOfTheCurrentBox) {
    // From the end mark (line 4 at 600) to the box's last line 8; a frame refuses line 6's
    // first band, which moves down by height + clearance.
    cursor.frameTop = 880;
    cursor.frameBottom = 900;
    std::vector<CALineRect> rects;
    ASSERT_EQ(services.GetVirtualLineRects(rects), 5);
    const int32_t tops[] = {605, 737, 869 + 120, 1121, 1253};
    for (int32_t i = 0; i < 5; ++i) {
        EXPECT_EQ(rects[i].Line, 4 + i);
        EXPECT_EQ(rects[i].Top, tops[i]) << i;
        EXPECT_EQ(rects[i].Bottom, tops[i] + 100) << i;
        EXPECT_EQ(rects[i].Left, 100);
        EXPECT_EQ(rects[i].Right, 1100);
        EXPECT_EQ(rects[i].DraftTop, 600 + i * 150);
        EXPECT_EQ(rects[i].DraftHeight, 150);
    }
    EXPECT_EQ(cursor.collected, 0);
    EXPECT_EQ(table.ContextBorrowed, 0);

    // A later box starts at its own first line and flow top; past the last box only the
    // box's first line is answered.
    cursor.frameTop = kMax;
    cursor.boxFirstLine = 10;
    cursor.boxLastLine = 12;
    cursor.boxTop = 3000;
    cursor.boxBottom = 3000;
    rects.clear();
    ASSERT_EQ(services.GetVirtualLineRects(rects), 1);
    EXPECT_EQ(rects[0].Line, 10);
    EXPECT_EQ(rects[0].Top, 3005);
    EXPECT_EQ(rects[0].DraftTop, 600 + 6 * 150);
}

TEST_F(LineServicesTest, ObjectLines) {
    area.objects[20] = {16, 0};
    area.objects[26] = {81, 3};
    int32_t subKind = 0;
    int32_t value = 0;
    EXPECT_EQ(services.GetObjectLineInfo(2, subKind, value), 1);
    EXPECT_EQ(subKind, 16);
    EXPECT_EQ(services.GetObjectLineInfo(1, subKind, value), 0);
    EXPECT_EQ(services.GetObjectLineInfo(4, subKind, value), 0);
    EXPECT_EQ(services.ObjectLineStopsLayout(15), 0);  // line 2 is no object line yet
    table.GetLine(2)->Flags |= line_flag::kObjectLine;
    table.GetLine(3)->Flags |= line_flag::kObjectLine;
    EXPECT_EQ(services.ObjectLineStopsLayout(15), 1);
    EXPECT_EQ(services.ObjectLineStopsLayout(20), 1);
    area.objects[26] = {80, 0};
    EXPECT_EQ(services.ObjectLineStopsLayout(20), 0);
    EXPECT_EQ(services.ObjectLineStopsLayout(kMax), 0);
}

TEST_F(LineServicesTest, ObjectRunsBeforeALineRestartTheLayoutAtTheirFirstLine) {
    // Lines 0-2 hold objects: sub-kinds 16, 5 and 80; line 3 follows them.
    for (const int32_t i : {0, 1, 2}) table.GetLine(i)->Flags |= line_flag::kObjectLine;
    area.objects[0] = {16, 0};
    area.objects[10] = {5, 0};
    area.objects[20] = {80, 0};
    EXPECT_EQ(services.ObjectRunStart(3), 0);
    EXPECT_EQ(cursor.restarts, (std::vector<int32_t>{0}));
    // A box that the layout manager confirms begins at line 1 cuts the run off.
    table.GetLine(1)->Flags |= line_flag::kBoxStart;
    cursor.confirmedBoxStart = 1;
    EXPECT_EQ(services.ObjectRunStart(3), 3);
    cursor.confirmedBoxStart = -1;
    area.objects[20] = {5, 0};
    area.objects[0] = {5, 0};
    EXPECT_EQ(services.ObjectRunStart(3), 3);  // no object of a kind that stays
    cursor.allowsRestart = false;
    area.objects[0] = {16, 0};
    EXPECT_EQ(services.ObjectRunStart(3), 3);
    EXPECT_EQ(cursor.restarts.size(), 1u);
    EXPECT_EQ(services.ObjectRunStart(kMax), kMax);
}

TEST_F(LineServicesTest, GapsAbove) {
    for (int32_t i = 1; i < table.LineCount(); ++i) {
        CALayoutLine& before = *table.GetLine(i - 1);
        table.GetLine(i)->Y = before.GetNextLineTop();
    }
    table.GetLine(2)->Y += 30;  // pushed down by a frame
    table.GetLine(3)->Y += 30;
    table.GetLine(3)->Flags |= line_flag::kBoxStart;
    const int expected[] = {0, 0, 1, 0};
    for (int32_t i = 0; i < 4; ++i) EXPECT_EQ(services.HasGapAbove(i), expected[i]) << i;

    // Virtual lines follow each other by the empty line's height: no gap, unless the
    // cursor's metrics put one lower.
    area.spaceAbove = 0;
    area.spaceBelow = 0;
    EXPECT_EQ(services.HasGapAbove(6), 0);
    cursor.metrics[6] = CALineRect{6, 100, 2000, 1100, 2100, 0, 150};
    EXPECT_EQ(services.HasGapAbove(6), 1);
}

TEST_F(LineServicesTest, KeepWithNextMovesTheChainToTheNextBox) {
    table.GetLine(0)->Flags |= line_flag::kBoxStart;
    table.GetLine(1)->Flags |= line_flag::kKeepWithNext;
    table.GetLine(2)->Flags |= line_flag::kKeepWithNext;
    EXPECT_EQ(services.KeepWithNextStart(3), 1);
    EXPECT_NE(table.GetLine(1)->Flags & line_flag::kMovedToNextBox, 0u);
    EXPECT_EQ(cursor.stops, (std::vector<int32_t>{1}));
    EXPECT_EQ(services.KeepWithNextStart(1), 1);  // nothing keeps line 0 with it

    // A chain reaching the box start, or a box whose earlier lines are all object lines, stays.
    table.GetLine(0)->Flags |= line_flag::kKeepWithNext;
    EXPECT_EQ(services.KeepWithNextStart(3), 3);
    table.GetLine(0)->Flags &= ~line_flag::kKeepWithNext;
    table.GetLine(0)->Flags |= line_flag::kObjectLine;
    table.GetLine(1)->Flags |= line_flag::kObjectLine;
    table.GetLine(1)->Flags &= ~line_flag::kMovedToNextBox;
    EXPECT_EQ(services.KeepWithNextStart(3), 3);
    EXPECT_EQ(table.GetLine(1)->Flags & line_flag::kMovedToNextBox, 0u);
    EXPECT_EQ(cursor.stops.size(), 1u);
}

}  // namespace
}  // namespace vlk::testing
