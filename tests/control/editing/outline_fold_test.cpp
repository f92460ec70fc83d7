// The rank display level of the panes and the outline folds of the body text: a level switches
// the print-image view to the draft view and flags the control; collapse and expand fold and
// unfold a heading's body in the draft view only, and the caret follows to a shown paragraph.
#include "control/editing/outline_fold.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "control/editing/edit_caret.h"
#include "control/editing/edit_layout_state.h"
#include "control/editing/edit_public.h"
#include "control/editing/edit_view_site.h"
#include "control/editing/rank_op.h"
#include "tests/control/editing/edit_engine_fixture.h"

namespace vlk::testing {
namespace {

// Panes that keep a rank display level and a screen type (1 the print image, 0 draft).
class OutlinePanes final : public IEditViewSite {
public:
    int32_t DefaultScreenType() const override { return screenType; }
    int32_t GetRankDisplayLevel() const override { return level; }
    void SetRankDisplayLevel(int32_t value) override {
        level = value;
        ++levelsSet;
    }
    void SwitchImageToDraft() override {
        if (screenType == 1) screenType = 0;
    }
    void ResetViewOptionBits() override { ++resets; }
    int32_t screenType = 1;
    int32_t level = -1;
    int32_t levelsSet = 0;
    int32_t resets = 0;
};

class OutlineFoldTest : public EditEngineFixture {
protected:
    // Lines: 0 "Head" (rank 1), 1 "body" (none), 2 "sub" (rank 2), 3 "Next" (rank 1), 4 "tail".
    void SetUp() override {
        EditEngineFixture::SetUp();
        SetBodyText(u"Head\nbody\nsub\nNext\ntail");
        ASSERT_EQ(Caret().SetFunctionMode(1), 1);
        for (const auto& [line, rank] : {std::pair{0, 1}, std::pair{2, 2}, std::pair{3, 1}}) {
            CaretTo(line);
            ASSERT_EQ(CRankOp(Control()).SetRank(rank), 1) << line;
        }
        EditRoot().SetViewSite(&panes_);
        EditRoot().RefreshViewFlags();
    }
    void TearDown() override { EditRoot().SetViewSite(nullptr); }
    CEditCaret& Caret() { return EditRoot().GetCaret(); }
    void CaretTo(int32_t line) { ASSERT_EQ(Caret().MoveTo(0, line, -1, -1, 0, 1), 1); }
    // Whether each line's paragraph is shown at the panes' level.
    std::vector<bool> Shown() {
        COutlineFold fold(EditRoot());
        std::vector<bool> shown;
        for (int32_t line = 0; line <= 4; ++line) shown.push_back(fold.IsParaShown(line, panes_.level));
        return shown;
    }

    OutlinePanes panes_;
};

TEST_F(OutlineFoldTest, ALevelSwitchesToTheDraftViewAndZeroShowsEveryRank) {
    CRankOp op(Control());
    const int32_t highest = op.GetHighestRank();
    for (const int32_t refused : {-1, highest + 1}) {
        op.SetRankDisplay(refused);
        EXPECT_EQ(panes_.levelsSet, 0) << refused;
    }
    EXPECT_EQ(panes_.screenType, 1);
    EXPECT_EQ(panes_.resets, 0);
    op.SetRankDisplay(1);
    EXPECT_EQ(panes_.level, 1);
    EXPECT_EQ(panes_.resets, 1) << "the first level resets the view options";
    EXPECT_EQ(op.GetRankDisplay(), 1);
    EXPECT_EQ(panes_.screenType, 0) << "the print image gave way to the draft view";
    EXPECT_TRUE(EditRoot().GetLayoutState().IsDraftView());
    EXPECT_TRUE(Control().TestStatusFlag(CRankOp::kFlagRankDisplay));
    EXPECT_EQ(Shown(), (std::vector<bool>{true, false, false, true, false}));
    op.SetRankDisplay(2);
    EXPECT_EQ(panes_.resets, 1) << "another level while one is in force resets nothing";
    op.SetRankDisplay(0);
    EXPECT_EQ(panes_.level, -1);
    EXPECT_EQ(op.GetRankDisplay(), 0);
    EXPECT_FALSE(Control().TestStatusFlag(CRankOp::kFlagRankDisplay));
    EXPECT_EQ(Shown(), (std::vector<bool>(5, true)));
    EXPECT_EQ(panes_.resets, 1);
    op.SetRankDisplay(1);
    EXPECT_EQ(panes_.resets, 2);
}

TEST_F(OutlineFoldTest, OutsideTheDraftViewNothingFolds) {
    CaretTo(0);
    EXPECT_EQ(CRankOp(Control()).Expand(), 0);
    EXPECT_EQ(CRankOp(Control()).Collapse(), 0);
    EXPECT_FALSE(COutlineFold(EditRoot()).IsUnfolded(1));
}

TEST_F(OutlineFoldTest, ExpandUnfoldsAHeadingsBodyAndCollapseFoldsItWithTheCaretFollowing) {
    CRankOp op(Control());
    op.SetRankDisplay(1);
    CaretTo(0);
    ASSERT_EQ(op.Expand(), 1);
    EXPECT_EQ(Shown(), (std::vector<bool>{true, true, true, true, false})) << "the body up to the next rank-1 heading";
    EXPECT_EQ(Caret().GetParaIndex(), 2) << "the caret goes to the last paragraph that came into view";
    CaretTo(0);
    EXPECT_EQ(op.Expand(), 0) << "the body shows already";
    CaretTo(4);
    EXPECT_EQ(op.Expand(), 0) << "the last paragraph has no body";

    // Collapsing in the body folds the body that holds it; the caret's paragraph goes out of
    // view, and the caret goes back to the last shown paragraph before it, the heading.
    CaretTo(2);
    ASSERT_EQ(op.Collapse(), 1);
    EXPECT_EQ(Shown(), (std::vector<bool>{true, false, false, true, false}));
    EXPECT_EQ(Caret().GetParaIndex(), 0);
    EXPECT_EQ(op.Collapse(), 0) << "nothing left to fold";

    // A heading folds its own body; the other heading's body stays unfolded.
    CaretTo(3);
    ASSERT_EQ(op.Expand(), 1);
    CaretTo(0);
    ASSERT_EQ(op.Expand(), 1);
    CaretTo(0);
    ASSERT_EQ(op.Collapse(), 1);
    EXPECT_EQ(Caret().GetParaIndex(), 0) << "the heading stays in view with the caret";
    EXPECT_EQ(Shown(), (std::vector<bool>{true, false, false, true, true}));
}

}  // namespace
}  // namespace vlk::testing
