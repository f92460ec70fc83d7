// The outline display through the real panes and the page layout: while the panes show rank 1
// only, the lines of the headings' bodies have no height on the pages or in the draft column;
// unfolding a body gives its lines back, folding it takes them again, and showing every rank
// gives every line back.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "control/editing/edit_caret.h"
#include "control/editing/rank_op.h"
#include "control/layout/line_records.h"
#include "control/layout/line_services.h"
#include "control/layout/pages/area_layout.h"
#include "tests/support/pane_fixture.h"

namespace vlk {
namespace {

class OutlineLayoutTest : public testing::PaneFixture {
protected:
    // Lines: 0 "Head" (rank 1), 1 and 2 its body, 3 "Next" (rank 1), 4 its body.
    void SetUp() override {
        PaneFixture::SetUp();
        if (HasFatalFailure()) return;
        SetBodyText(u"Head\rbody one\rbody two\rNext\rtail");
        for (const auto& [line, rank] : {std::pair{0, 1}, std::pair{3, 1}}) {
            CaretTo(line);
            ASSERT_EQ(CRankOp(Control()).SetRank(rank), 1) << line;
        }
    }
    void CaretTo(int32_t line) { ASSERT_EQ(EditRoot().GetCaret().MoveTo(0, line, -1, -1, 0, 1), 1); }
    // Which of the five lines are left out (no height on the pages, hidden in the draft column).
    std::vector<bool> LeftOut() {
        std::vector<bool> out;
        CAAreaLayout& area = *Layout().GetMainArea();
        for (int32_t line = 0; line < 5; ++line) {
            const CALayoutLine* record = area.GetLine(line);
            EXPECT_NE(record, nullptr) << line;
            if (record == nullptr) return out;
            const bool hidden = (record->Flags & line_flag::kDraftHidden) != 0;
            EXPECT_EQ(hidden, (record->Flags & line_flag::kNoHeight) != 0) << line;
            out.push_back(hidden);
        }
        return out;
    }
};

TEST_F(OutlineLayoutTest, FoldedBodiesLeaveThePagesAndComeBackUnfolded) {
    EXPECT_EQ(LeftOut(), (std::vector<bool>{false, false, false, false, false}));
    CRankOp(Control()).SetRankDisplay(1);
    EXPECT_EQ(LeftOut(), (std::vector<bool>{false, true, true, false, true}));
    const int32_t foldedTop = Layout().GetMainArea()->GetLine(3)->Y;

    CaretTo(0);
    ASSERT_EQ(CRankOp(Control()).Expand(), 1);
    EXPECT_EQ(LeftOut(), (std::vector<bool>{false, false, false, false, true}));
    EXPECT_GT(Layout().GetMainArea()->GetLine(3)->Y, foldedTop);  // the body takes its room again

    CaretTo(0);
    ASSERT_EQ(CRankOp(Control()).Collapse(), 1);
    EXPECT_EQ(LeftOut(), (std::vector<bool>{false, true, true, false, true}));
    EXPECT_EQ(Layout().GetMainArea()->GetLine(3)->Y, foldedTop);

    CRankOp(Control()).SetRankDisplay(0);
    EXPECT_EQ(LeftOut(), (std::vector<bool>{false, false, false, false, false}));
}

}  // namespace
}  // namespace vlk
