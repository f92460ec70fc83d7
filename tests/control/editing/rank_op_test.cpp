// The outline ranks of paragraphs: set, cleared, stepped up and down at the caret, set and
// shifted over a range, and the refusals that change nothing.
#include "control/editing/rank_op.h"

#include <gtest/gtest.h>

#include <utility>

#include "control/editing/edit_caret.h"
#include "control/editing/edit_public.h"
#include "control/editing/edit_range.h"
#include "control/editing/edit_view_site.h"
#include "control/editing/range_unit.h"
#include "tests/control/editing/edit_engine_fixture.h"

namespace vlk::testing {
namespace {

// Runs rank operations on a body of three one-line paragraphs with the caret in the middle one, so
// a change that spills to a neighbour on either side shows up. The single-paragraph operations act
// where the caret stands, and the range operations take a span of text instead. Ranks are read
// back through the caret as well, so the reading helper has to put the caret back on its line
// before the next operation.
class RankOpTest : public EditEngineFixture {
protected:
    void SetUp() override {
        EditEngineFixture::SetUp();
        SetBodyText(u"one\ntwo\nthree");
        ASSERT_EQ(Caret().SetFunctionMode(1), 1);
        ASSERT_EQ(Caret().MoveTo(0, 1, -1, -1, 0, 1), 1);
    }
    CEditCaret& Caret() { return EditRoot().GetCaret(); }
    // The rank of the paragraph that holds line n, read at the caret.
    int32_t RankOfLine(int32_t line) {
        // Kept as a copy because the next move changes the caret's own position. A missing rank
        // reads as -1 below, distinct from 0, which means no rank.
        const CTextPos at = Caret().GetPosition();
        EXPECT_EQ(Caret().MoveTo(0, line, -1, -1, 0, 1), 1);
        const int32_t rank = CRankOp(Control()).GetRank().value_or(-1);
        EXPECT_EQ(Caret().MoveTo(at.Item, at.Line, -1, -1, 0, 1), 1);
        return rank;
    }
};

TEST_F(RankOpTest, SetRanksWithinTheStyleSheetsRangeAndZeroClears) {
    CRankOp op(Control());
    const int32_t highest = op.GetHighestRank();
    ASSERT_GE(highest, 2);
    EXPECT_EQ(op.GetRank(), 0);
    // Inside the paragraph rather than at its start. The check compares the character at the
    // caret, not its index, so it holds even if setting the rank shifts the index.
    ASSERT_EQ(Caret().MoveTo(2, 1, -1, -1, 0, 1), 1);
    char16_t before = 0;
    ASSERT_EQ(Caret().GetCursor().ReadChars(Caret().GetCharIndex(), 1, &before), 1);
    ASSERT_EQ(op.SetRank(2), 1);
    EXPECT_EQ(op.GetRank(), 2);
    char16_t after = 0;
    ASSERT_EQ(Caret().GetCursor().ReadChars(Caret().GetCharIndex(), 1, &after), 1);
    EXPECT_EQ(after, before) << "the caret stays on its character";
    EXPECT_EQ(RankOfLine(0), 0) << "only the caret's paragraph";
    EXPECT_EQ(op.SetRank(highest + 1), 0);
    EXPECT_EQ(op.SetRank(-1), 0);
    EXPECT_EQ(op.GetRank(), 2) << "refusals change nothing";
    ASSERT_EQ(op.SetRank(0), 1);
    EXPECT_EQ(op.GetRank(), 0);
}

TEST_F(RankOpTest, RankUpFromOneClearsAndRankDownPastTheHighestWraps) {
    CRankOp op(Control());
    const int32_t highest = op.GetHighestRank();
    // The steps form a ring through 0: up goes 1, 0, highest, highest - 1, and down goes back
    // through highest and 0 to 1.
    ASSERT_EQ(op.SetRank(1), 1);
    ASSERT_EQ(op.RankUp(), 1);
    EXPECT_EQ(op.GetRank(), 0);
    // Without a rank and without a ranked style, up goes to the highest rank.
    ASSERT_EQ(op.RankUp(), 1);
    EXPECT_EQ(op.GetRank(), highest);
    ASSERT_EQ(op.RankUp(), 1);
    EXPECT_EQ(op.GetRank(), highest - 1);
    ASSERT_EQ(op.RankDown(), 1);
    EXPECT_EQ(op.GetRank(), highest);
    ASSERT_EQ(op.RankDown(), 1);
    EXPECT_EQ(op.GetRank(), 0) << "past the highest rank: the style's own rank, none here";
    ASSERT_EQ(op.RankDown(), 1);
    EXPECT_EQ(op.GetRank(), 1);
}

TEST_F(RankOpTest, ARangeSetsAndShiftsTheRanksOfItsParagraphs) {
    CRankOp op(Control());
    const int32_t highest = op.GetHighestRank();
    CRangeUnit range;
    ASSERT_TRUE(range.CreateCursors(EditRoot()));
    // The span starts inside "one" and ends inside "two"; a paragraph covered only in part still
    // takes the rank.
    ASSERT_EQ(range.BeginSpan(CRangeUnit::kTypeCharacters, 0, 1, 6), 1);
    ASSERT_EQ(op.SetRangeRank(range, 1), 1);
    EXPECT_EQ(RankOfLine(0), 1);
    EXPECT_EQ(RankOfLine(1), 1);
    EXPECT_EQ(RankOfLine(2), 0);
    // The whole text: each ranked paragraph moves from its own rank, the others keep none.
    ASSERT_EQ(range.BeginSpan(CRangeUnit::kTypeWholeText, 0, 0, 1), 1);
    // 1 + 2 gives 3, which needs a highest rank of at least 3, since a shift past the highest
    // leaves no rank.
    ASSERT_EQ(op.ShiftRangeRank(range, 2), 1);
    EXPECT_EQ(RankOfLine(0), 3);
    EXPECT_EQ(RankOfLine(1), 3);
    EXPECT_EQ(RankOfLine(2), 0);
    ASSERT_EQ(range.BeginSpan(CRangeUnit::kTypeWholeText, 0, 0, 1), 1);
    // 3 - highest is 0 or less and is held at 1, whereas RankUp from 1 clears the rank.
    ASSERT_EQ(op.ShiftRangeRank(range, -highest), 1);
    EXPECT_EQ(RankOfLine(0), 1) << "below rank 1 stays at 1";
    EXPECT_EQ(RankOfLine(1), 1);
    EXPECT_EQ(RankOfLine(2), 0);
    ASSERT_EQ(range.BeginSpan(CRangeUnit::kTypeWholeText, 0, 0, 1), 1);
    // 1 + highest is just one too many, and this end clears instead of holding at the limit.
    ASSERT_EQ(op.ShiftRangeRank(range, highest), 1);
    for (int32_t line = 0; line < 3; ++line) EXPECT_EQ(RankOfLine(line), 0) << "past the highest rank: none";
    // A shift must be nonzero and no larger than the highest rank in size; highest itself was
    // accepted above.
    EXPECT_EQ(op.ShiftRangeRank(range, 0), 0);
    EXPECT_EQ(op.ShiftRangeRank(range, highest + 1), 0);
    EXPECT_EQ(op.SetRangeRank(range, highest + 1), 0);
    // Here 0 is the answer for a range that lies in the body, not a refusal.
    EXPECT_EQ(CRankOp::CheckRangeInBody(range), 0);
}

// A view whose panes show paragraphs up to a rank.
class RankLevelView final : public IEditViewSite {
public:
    int32_t GetRankDisplayLevel() const override { return level; }
    int32_t level = -1;
};

TEST_F(RankOpTest, TheRankDisplayIsThePanesLevelWithEveryRankAsZero) {
    EXPECT_EQ(CRankOp(Control()).GetRankDisplay(), 0) << "the panes show every rank";
    RankLevelView view;
    EditRoot().SetViewSite(&view);
    // -1, the view's value for no limit, comes out as 0; a real level such as 3 passes through
    // unchanged.
    for (const auto& [level, shown] : {std::pair{-1, 0}, std::pair{3, 3}}) {
        view.level = level;
        EXPECT_EQ(CRankOp(Control()).GetRankDisplay(), shown) << level;
    }
    // The view is local to this test and the edit root was given its address, so it is detached
    // before it is destroyed.
    EditRoot().SetViewSite(nullptr);
}

}  // namespace
}  // namespace vlk::testing
