// Line, segment and draft-view queries of the line table over a small laid-out text.

#include <gtest/gtest.h>

#include "line_services_fixture.h"

namespace vlk::testing {
namespace {

TEST_F(LineServicesTest, TheTextLaysOutIntoFourLinesAndTheEndMark) {
    ASSERT_EQ(starts, (std::vector<int32_t>{0, 10, 20, 26, 33}));
    EXPECT_EQ(services.EndMarkIndex(), 4);
}

TEST_F(LineServicesTest, FindLineOfPosition) {
    struct Case {
        int32_t line, position;
        bool backward;
        int32_t expected;
    };
    const Case cases[] = {
        {0, 0, false, 0},   {0, 9, false, 0},    {0, 10, false, 1},  {1, 25, false, 2},
        {0, 26, false, 3},  {0, 32, false, 3},   {0, 500, false, 4}, {2, 5, false, 2},
        {3, 25, true, 2},   {3, 26, true, 3},    {4, 40, true, 4},   {kMax, 40, true, 4},
        {2, -1, true, -1},  {-5, 0, true, -1},   {kMin, 0, false, 0},  {kMax, 5, false, 4},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(services.FindLineOfPosition(c.line, c.position, c.backward), c.expected)
            << c.line << " " << c.position << " " << c.backward;
    }
}

TEST_F(LineServicesTest, ParagraphEndsAndLineFlags) {
    const int expectedEnds[] = {0, 0, 1, 1, 0};
    for (int32_t i = 0; i < 5; ++i) EXPECT_EQ(services.EndsParagraph(i), expectedEnds[i]) << i;

    table.GetLine(1)->Flags |= line_flag::kKeepWithNext | line_flag::kNoHeight | line_flag::kDraftHidden;
    table.GetLine(2)->Flags |= line_flag::kObjectLine | line_flag::kHasPageRef;
    table.GetLine(2)->ObjectValue = 7;
    table.GetLine(3)->Flags |= line_flag::kEndsAtCode13;
    EXPECT_EQ(services.KeepsWithNext(1), 1);
    EXPECT_EQ(services.IsZeroHeightLine(1), 1);
    EXPECT_EQ(services.IsDraftHiddenLine(1), 1);
    EXPECT_EQ(services.GetObjectLineValue(2), 7);
    EXPECT_EQ(services.GetObjectLineValue(1), kNone16);
    EXPECT_EQ(services.LineHasKind5(2), 1);
    EXPECT_EQ(services.LineHasBreakOrKind7(3), 1);
    EXPECT_EQ(services.LineHasBreakOrKind7(0), 0);
}

TEST_F(LineServicesTest, FieldBoundLines) {
    // The last line of a paragraph ended by break code 13, an object line, a line before one
    // that starts inside a field.
    table.GetLine(0)->Flags |= line_flag::kEndsAtCode13;
    table.GetLine(2)->Depth = 1;
    EXPECT_EQ(services.IsFieldBound(0), 1);
    EXPECT_EQ(services.IsFieldBound(1), 1);
    EXPECT_EQ(services.IsFieldBound(2), 1);
    EXPECT_EQ(services.IsFieldBound(3), 0);
    EXPECT_EQ(services.IsFieldBound(4), 0);
}

TEST_F(LineServicesTest, SegmentEdges) {
    CALayoutLine& line = *table.GetLine(1);
    ASSERT_EQ(line.SetSegmentCount(3), 1);
    // The segments cover 0 to 200, 200 to 500 and 500 to 1000. The middle one is skipped and has
    // no start position. The last is inset by 20 at the left and 100 at the right, and its text
    // begins at 600.
    line.Segments[0] = CALineSegment{10, 0, 200, 0, 200, 0, 200, kNone16, 0, 0};
    line.Segments[1] = CALineSegment{-1, 200, 300, 200, 500, 200, 500, 9, 0, segment_flag::kSkipped};
    line.Segments[2] = CALineSegment{15, 500, 500, 520, 900, 600, 900, kNone16, 2, 0};
    int32_t x = -1;
    // A result of 0 is no failure here, since x is still written and goes from -1 to 0. It says
    // that the edge has no indent.
    EXPECT_EQ(services.GetLineLeftEdge(1, x), 0);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(services.GetLineRightEdge(1, x), 1);  // a right indent of 100
    EXPECT_EQ(x, 900);
    EXPECT_EQ(services.GetSegmentTextLeft(1, 2, x), 1);
    EXPECT_EQ(x, 600);
    EXPECT_EQ(services.GetSegmentTextLeft(1, 1, x), 0);
    EXPECT_EQ(services.GetSegmentAlign(1, 2), 2);
    EXPECT_EQ(services.GetSegmentAlign(1, 1), 0);
    EXPECT_EQ(services.GetSegmentAlign(1, 3), 0);
    EXPECT_EQ(services.GetSegmentAlign(1, -1), 0);

    // Only obstacles: the last usable segment answers.
    for (CALineSegment& s : line.Segments) s.Flags |= segment_flag::kSkipped;
    EXPECT_EQ(services.GetLineLeftEdge(1, x), 1);
    EXPECT_EQ(x, 520);
}

TEST_F(LineServicesTest, IndexesOutsideTheLaidOutLinesAnswerFailure) {
    // Index 4 is inside the table, but it is the end mark, which these queries treat like an index
    // outside it.
    for (const int32_t index : {-1, 4, 5, kMax, kMin}) {
        int32_t value = 1234;
        EXPECT_EQ(services.GetLineSpaceBefore(index), 0) << index;
        EXPECT_EQ(services.GetLineSpaceAfter(index), 0) << index;
        EXPECT_EQ(services.GetLineSpacingTermAt(index), 0) << index;
        EXPECT_EQ(services.GetBaselineMode(index), 0) << index;
        EXPECT_EQ(services.GetSpacingMode(index, value), 255) << index;
        EXPECT_EQ(services.GetContextSetting2(index), 0) << index;
        EXPECT_EQ(services.GetContextSetting3(index), 0) << index;
        EXPECT_EQ(services.GetSegmentAlign(index, 0), 0) << index;
        EXPECT_EQ(services.GetSegmentTextLeft(index, 0, value), 0) << index;
        EXPECT_EQ(services.GetLineRightEdge(index, value), 0) << index;
        EXPECT_EQ(services.GetLineLeftEdge(index, value), 0) << index;
        EXPECT_EQ(value, 1234) << index;
        EXPECT_EQ(services.EndsParagraph(index), 0) << index;
        EXPECT_EQ(services.KeepsWithNext(index), 0) << index;
        EXPECT_EQ(services.IsFieldBound(index), 0) << index;
        EXPECT_EQ(services.GetObjectLineValue(index), kNone16) << index;
        EXPECT_EQ(services.KeepWithNextStart(index), index) << index;
        // Indexes 4, 5 and kMax are replaced by kMin, so this query is checked with negative
        // indexes alone.
        EXPECT_EQ(services.HasGapAbove(index < 4 ? index : kMin), 0) << index;
    }
}

TEST_F(LineServicesTest, DefaultsOfLinesBeyondTheTextComeFromTheContext) {
    EXPECT_EQ(services.GetLineHeightOrDefault(1), table.GetLine(1)->Height);
    EXPECT_EQ(services.GetLineAdvanceOrDefault(1), table.GetLine(1)->GetAdvance());
    // These indexes have no laid-out height, so the context supplies it: stdHeight 100, clearance
    // 20 and the spaces 5 and 7 make 132. The clearance counts although the cursor's asksClearance
    // is false.
    for (const int32_t index : {4, 9, kMax}) {
        EXPECT_EQ(services.GetLineHeightOrDefault(index), 100) << index;
        EXPECT_EQ(services.GetLineAdvanceOrDefault(index), 100 + 20 + 5 + 7) << index;
        EXPECT_EQ(services.GetLineSpacingOrDefault(index), 100 + 20 + 5 + 7) << index;
    }
    EXPECT_EQ(table.ContextBorrowed, 0);
    // Without a cursor the context cannot be positioned: nothing to read.
    CALineServices blind(table, nullptr);
    EXPECT_EQ(blind.GetLineHeightOrDefault(7), 0);
    EXPECT_EQ(blind.GetLineDraftAdvance(7), CALineServices::kDraftGap);
}

TEST_F(LineServicesTest, DraftPositionsBeyondTheLastLaidOutLine) {
    table.GetLine(3)->DraftY = 460;  // a taller line 2 in the draft view
    struct Case {
        int32_t line, draftY, advance;
    };
    const Case cases[] = {
        {0, 0, 150}, {2, 300, 160}, {3, 460, 140},
        {4, 600, 150}, {5, 750, 150}, {7, 1050, 150},  // the end mark, then the standard advance
    };
    for (const Case& c : cases) {
        EXPECT_EQ(services.GetLineDraftY(c.line), c.draftY) << c.line;
        EXPECT_EQ(services.GetLineDraftAdvance(c.line), c.advance) << c.line;
    }
    EXPECT_EQ(services.GetLineDraftY(kMax), kMax);
    EXPECT_EQ(services.GetLineDraftY(-1), 0);

    struct Find {
        int32_t y, start, expected;
    };
    const Find finds[] = {
        {0, 0, 0},   {149, 0, 0}, {150, 0, 1}, {459, 0, 2}, {460, 4, 3},  {10, 3, 0},
        {599, 9, 3}, {600, 0, 4}, {749, 0, 4}, {750, 1, 5}, {1100, 0, 7}, {-50, 2, 0},
    };
    for (const Find& f : finds) {
        EXPECT_EQ(services.FindLineAtDraftY(f.y, f.start), f.expected) << f.y << " from " << f.start;
    }
    EXPECT_EQ(services.FindLineAtDraftY(kMax, kMin), 4 + (kMax - 600) / 150);
}

TEST_F(LineServicesTest, DraftPositionsAreRecomputedFromTheLines) {
    for (int32_t i = 0; i < 4; ++i) {
        table.GetLine(i)->DraftHeight = 100;
        table.GetLine(i)->StdHeight = 100;
    }
    table.GetLine(1)->Flags |= line_flag::kDraftHidden;  // cleared: its paragraph is shown
    table.GetLine(2)->DraftHeight = 200;
    area.hiddenParagraphs.insert(26);  // the second paragraph, line 3
    ASSERT_EQ(services.RecomputeDraftPositions(), 1);
    EXPECT_EQ(cursor.draftChanges, 1);
    const int32_t draftYs[] = {0, 150, 300, 550, 550};
    for (int32_t i = 0; i < 5; ++i) EXPECT_EQ(table.GetLine(i)->DraftY, draftYs[i]) << i;
    EXPECT_EQ(services.IsDraftHiddenLine(1), 0);
    EXPECT_EQ(services.IsDraftHiddenLine(3), 1);
    EXPECT_EQ(table.ContextBorrowed, 0);

    // A pending line keeps its flags and leaves the next line where it stands.
    table.GetLine(3)->Flags |= line_flag::kRelayoutPending;
    table.GetLine(4)->DraftY = 999;
    area.hiddenParagraphs.clear();
    ASSERT_EQ(services.RecomputeDraftPositions(), 1);
    EXPECT_EQ(table.GetLine(4)->DraftY, 999);
    EXPECT_EQ(services.IsDraftHiddenLine(3), 1);

    CALineServices blind(table, nullptr);
    EXPECT_EQ(blind.RecomputeDraftPositions(), 0);
}

TEST_F(LineServicesTest, AHiddenLastLineHoldingOnlyTheEndOfTheTextKeepsItsHeight) {
    SetText(Kana(3) + u"\n");
    starts = LayOut();
    ASSERT_EQ(starts, (std::vector<int32_t>{0, 4, 5}));
    for (int32_t i = 0; i < 2; ++i) table.GetLine(i)->DraftHeight = 100;
    area.hiddenParagraphs = {0, 4};
    ASSERT_EQ(services.RecomputeDraftPositions(), 1);
    EXPECT_EQ(services.IsDraftHiddenLine(0), 1);
    EXPECT_EQ(services.IsDraftHiddenLine(1), 0);
    EXPECT_EQ(table.GetLine(1)->DraftY, 0);
    EXPECT_EQ(table.GetLine(2)->DraftY, 150);
}

TEST_F(LineServicesTest, DraftAdvanceFromBadHeightsNeverDividesByZero) {
    area.stdHeight = -CALineServices::kDraftGap;
    EXPECT_EQ(services.GetLineDraftAdvance(4), 0);
    EXPECT_EQ(services.FindLineAtDraftY(100000, 0), 4);
    EXPECT_EQ(services.GetLineDraftY(6), 600);
}

}  // namespace
}  // namespace vlk::testing
