// Lines, items and elements that callers give are checked against what the layout has: any
// value out of range answers none, and nothing overflows.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

#include "control/editing/para_cursor.h"
#include "control/editing/text_access.h"
#include "tests/control/editing/edit_engine_fixture.h"

namespace vlk::testing {
namespace {

using HostileIndexTest = EditEngineFixture;

// The two ends of the type make index arithmetic such as v - 1 or v + 1 overflow wherever it is
// done before the range check.
constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
constexpr int32_t kMax = std::numeric_limits<int32_t>::max();

TEST_F(HostileIndexTest, IndexesOutsideTheLayoutAnswerNone) {
    SetBodyText(u"abc\ndef");
    CParaCursor cursor(State());
    CParaTable& table = cursor.GetTable();
    // The text has only paragraphs 0 and 1, so 500 is merely too large. kMax - 1 still survives
    // one increment and kMax does not, which tells an off-by-one check from a missing one.
    for (const int32_t v : {kMin, -2, kMax - 1, kMax, 500}) {
        EXPECT_EQ(table.GetParaStart(v), -1) << v;
        EXPECT_EQ(table.GetParaEnd(v), -1) << v;
        EXPECT_EQ(table.GetParaLength(v), 0) << v;
        EXPECT_EQ(table.GetRow(0, v, false), nullptr) << v;
        EXPECT_EQ(table.GetRow(v, 0, false), nullptr) << v;
        EXPECT_EQ(table.GetLineItemCount(v, 0), 0) << v;
        EXPECT_EQ(table.GetItemEnd(v, 0), -1) << v;
        EXPECT_EQ(table.GetPosInLine(0, 0, v, true, false), -1) << v;
        EXPECT_EQ(table.GetPosInLine(v, 0, 0, false, false), -1) << v;
        EXPECT_EQ(table.GetPosInLine(0, v, 0, false, false), -1) << v;
        // The group lookups differ from the calls above: for a paragraph the layout does not have
        // they hand back the index they were given, not -1.
        EXPECT_EQ(table.GetGroupFirstPara(v), v) << v;
        EXPECT_EQ(table.GetGroupLastPara(v), v) << v;
        EXPECT_EQ(table.GetParaAreaId(v), CParaTable::kTextLineMark) << v;
        CALayoutPoint point;
        EXPECT_EQ(table.GetLineOrigin(0, v, point, false), 0) << v;
        EXPECT_EQ(table.GetLineSize(0, v).Width, 0) << v;
        // Results cast to void are not pinned down. These calls only have to return for such
        // arguments without a crash or an overflow.
        static_cast<void>(table.FindParaAt(v, 0, kMax, false, false));
        static_cast<void>(table.FindParaAtDraft(v, v, false));
        static_cast<void>(table.FindPara(v, v));
        CALayoutKey key;
        int32_t page = 0;
        EXPECT_EQ(cursor.GetParaKeyOf(v, key, page), 0) << v;
        EXPECT_EQ(cursor.GetParaPage(v), -1) << v;
        static_cast<void>(cursor.SeekAtOffset(0, v));
        static_cast<void>(cursor.GetHalfLineOrigin(v, v, 0, point));
        // The width of this rectangle, kMax - kMin, does not fit in 32 bits, so the conversion is
        // tried with its corners at the extremes as well as with a bad page.
        static_cast<void>(CTextAccess::BoxToPage(CALayoutRect{kMin, kMin, kMax, kMax}, true, v, v));
        static_cast<void>(cursor.GetTextAccess().LocalToPage(v, cursor.GetParaLayoutKey(0), v, v, false));
    }
    // The line calls below work on the cursor's current paragraph, so it has to stand on one
    // first. From here on only the line index is bad.
    ASSERT_EQ(cursor.SeekPara(0), 0);
    for (const int32_t v : {kMin, -2, kMax}) {
        EXPECT_EQ(cursor.FindLine(v, true, true), -1) << v;
        EXPECT_EQ(cursor.IsLineUsable(v, true), 0) << v;
        EXPECT_EQ(cursor.GetPosInLine(v, 0, false), -1) << v;
        CALayoutPoint point;
        // Unlike GetLineOrigin of the table, which answers 0 for a bad line, the cursor's version
        // succeeds with a line it does have.
        EXPECT_EQ(cursor.GetLineOrigin(v, point, false), 1) << "clamped to the line's items";
        EXPECT_EQ(cursor.CountSkippedLines(0, v), 0) << v;
        // A negative line comes back unchanged, while one past the end comes back as the
        // paragraph's last line.
        EXPECT_EQ(cursor.NextCaretStopLine(v, 0), v < 0 ? v : cursor.GetLastLineIndex()) << v;
        static_cast<void>(cursor.CaretStopLineFrom(v, 0));
        static_cast<void>(cursor.PrevCaretStopLine(v, 0));
    }
    // The calls that answered none must have given back each lock they took, or the depth would
    // still be above zero here.
    EXPECT_EQ(table.GetLockDepth(), 0);
}

TEST_F(HostileIndexTest, SeekingALinePastTheEndStepsBackToTheLastAtOnce) {
    SetBodyText(u"abc\ndef");
    State().SetPageEndFlag(true);
    CParaCursor cursor(State());
    // Paragraph 1 is the last one, so 1 is an exact hit and the others fall back to it. With kMax,
    // stepping back one paragraph at a time would take about two thousand million steps.
    for (const int32_t v : {1, 2, 500, kMax}) EXPECT_EQ(cursor.SeekPara(v), 1) << v;
}

TEST_F(HostileIndexTest, ALineOffsetPastThePageEndsAtItsLastLine) {
    std::u16string text;
    // Two hundred short paragraphs are meant to fill more than one page, and the assertions on
    // first and last below stop the test if page 1 holds none.
    for (int i = 0; i < 200; ++i) text += u"a\n";
    SetBodyText(text);
    CParaCursor cursor(State());
    const int32_t first = cursor.FirstParaOfPage(1);
    const int32_t last = cursor.LastParaOfPage(1);
    ASSERT_GT(first, 0);
    ASSERT_GE(last, first);
    // Offset 1 is the second paragraph of the page. The min covers a page that holds a single
    // paragraph, where first + 1 would already be beyond it.
    EXPECT_EQ(cursor.PageRelativeToAbsolute(1, 1), std::min(last, first + 1));
    // As first is above zero, adding it to kMax would overflow, so the offset must be limited
    // before the sum is made.
    for (const int32_t v : {kMax - 1, kMax}) EXPECT_EQ(cursor.PageRelativeToAbsolute(v, 1), last) << v;
}

}  // namespace
}  // namespace vlk::testing
