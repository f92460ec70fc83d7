// A range walked segment by segment: runs of shown lines between its ends, forwards and backwards.
#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "control/editing/edit_public.h"
#include "control/editing/para_cursor.h"
#include "control/editing/para_table.h"
#include "control/editing/range_unit.h"
#include "control/layout/line_records.h"
#include "tests/control/editing/caret_move_fixture.h"

namespace vlk::testing {
namespace {

// A segment as {start line, start index, end line, end index}.
struct Segment {
    int32_t startLine;
    int32_t start;
    int32_t endLine;
    // One past the last character, so a segment that reaches the end of the 22-character sample
    // ends at 22.
    int32_t end;
    bool operator==(const Segment&) const = default;
};

class RangeSegmentsTest : public CaretMoveFixture {
protected:
    void SetUp() override {
        CaretMoveFixture::SetUp();
        // The breaks at 10 and 17 count as characters, so the lines start at 0, 11 and 18 and the
        // text ends at 22; the expected numbers below rest on this.
        Load(u"abcdefghij\nklmnop\nqrst");
    }
    // Gives null when the unit can't be made or the span is refused, so the tests assert on the
    // pointer before they walk it.
    std::unique_ptr<CRangeUnit> Range(int32_t start, int32_t end, int32_t type = CRangeUnit::kTypeCharacters) {
        std::unique_ptr<CRangeUnit> unit = CRangeUnit::Make(*edit_);
        if (unit == nullptr || unit->BeginSpan(type, 0, start, end) != 1) return nullptr;
        return unit;
    }
    static std::vector<Segment> Walk(CRangeUnit& unit, uint32_t flags) {
        std::vector<Segment> segments;
        CTextPos start;
        CTextPos end;
        int32_t index = -1;
        // -1 asks for the first segment, and the returned index is passed back in for the next; a
        // negative result ends the walk. Indices count up from 0 in walking order, backwards too.
        while ((index = unit.NextSegment(index, start, end, flags)) >= 0) {
            EXPECT_EQ(index, static_cast<int32_t>(segments.size()));
            segments.push_back({start.Line, start.CharIndex, end.Line, end.CharIndex});
            // Gives up after the fourth segment, so a walk that fails to end shows up as a wrong
            // result instead of a hang.
            if (segments.size() > 3) break;
        }
        return segments;
    }
    // Sets the hidden flag directly in the line's layout record, with no new layout asked for. A
    // failed assertion leaves only this helper, not the calling test.
    void HideLine(int32_t line) {
        CParaCursor cursor(edit_->GetLayoutState());
        ASSERT_EQ(cursor.SelectText(0), 1);
        CALayoutLine* shown = cursor.GetTable().GetParaLine(line);
        ASSERT_NE(shown, nullptr);
        shown->Flags |= CParaTable::kHiddenPara;
    }
};

TEST_F(RangeSegmentsTest, ShownLinesMakeOneSegmentEitherWay) {
    std::unique_ptr<CRangeUnit> oneLine = Range(2, 5);
    ASSERT_NE(oneLine, nullptr);
    EXPECT_EQ(Walk(*oneLine, 0), (std::vector<Segment>{{0, 2, 0, 5}}));
    std::unique_ptr<CRangeUnit> threeLines = Range(2, 20);
    ASSERT_NE(threeLines, nullptr);
    EXPECT_EQ(Walk(*threeLines, 0), (std::vector<Segment>{{0, 2, 2, 20}}));
    EXPECT_EQ(Walk(*threeLines, CRangeUnit::kSegmentBackwards), (std::vector<Segment>{{0, 2, 2, 20}}));
}

TEST_F(RangeSegmentsTest, AHiddenLineEndsASegment) {
    std::unique_ptr<CRangeUnit> range = Range(2, 20);
    ASSERT_NE(range, nullptr);
    HideLine(1);
    const std::vector<Segment> forwards = Walk(*range, 0);
    ASSERT_EQ(forwards.size(), 2u);
    EXPECT_EQ(forwards[0].startLine, 0);
    EXPECT_EQ(forwards[0].start, 2);
    EXPECT_EQ(forwards[0].endLine, 0);
    EXPECT_EQ(forwards[1], (Segment{2, 18, 2, 20}));
    const std::vector<Segment> backwards = Walk(*range, CRangeUnit::kSegmentBackwards);
    ASSERT_EQ(backwards.size(), 2u);
    // Walking backwards reverses only the order of the segments; within each, the start still
    // comes before the end.
    EXPECT_EQ(backwards[0], forwards[1]);
    EXPECT_EQ(backwards[1], forwards[0]);
}

TEST_F(RangeSegmentsTest, ABoxRangeOrAClosedRangeGivesNoSegment) {
    std::unique_ptr<CRangeUnit> range = Range(2, 20);
    ASSERT_NE(range, nullptr);
    range->Begin(CRangeUnit::kTypeRectangle, range->GetStartPos(), range->GetEndPos());
    EXPECT_TRUE(Walk(*range, 0).empty());
    range->Begin(CRangeUnit::kTypeCharacters, range->GetStartPos(), range->GetStartPos());
    EXPECT_TRUE(Walk(*range, 0).empty());
}

TEST_F(RangeSegmentsTest, LineUnitFlagsWidenCharacterRangesToWholeLines) {
    std::unique_ptr<CRangeUnit> threeLines = Range(2, 20);
    ASSERT_NE(threeLines, nullptr);
    const std::vector<Segment> whole{{0, 0, 2, 22}};
    EXPECT_EQ(Walk(*threeLines, CRangeUnit::kSegmentLineUnits), whole);
    EXPECT_EQ(Walk(*threeLines, CRangeUnit::kSegmentLineUnits | CRangeUnit::kSegmentUntrimmed), whole);
    EXPECT_EQ(Walk(*threeLines, CRangeUnit::kSegmentLineUnits | CRangeUnit::kSegmentBackwards), whole);
    // Every line starts at an element of its own: trimming leaves the ends where they are.
    EXPECT_EQ(Walk(*threeLines, 0), Walk(*threeLines, CRangeUnit::kSegmentUntrimmed));
    // A range within one line is one piece: its ends stay.
    std::unique_ptr<CRangeUnit> oneLine = Range(12, 14);
    ASSERT_NE(oneLine, nullptr);
    EXPECT_EQ(Walk(*oneLine, CRangeUnit::kSegmentLineUnits), (std::vector<Segment>{{1, 12, 1, 14}}));
    // A range of whole lines keeps its ends.
    std::unique_ptr<CRangeUnit> lines = Range(12, 14, CRangeUnit::kTypeLines);
    ASSERT_NE(lines, nullptr);
    EXPECT_EQ(Walk(*lines, CRangeUnit::kSegmentLineUnits), Walk(*lines, 0));
}

}  // namespace
}  // namespace vlk::testing
