// The caret sent into another text or onto a page: a range keeps it in its text, a text without
// a laid-out line and a page that does not exist refuse it, and the movement rule's restrictions
// keep it on its page and out of kinds of boxes.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "control/editing/caret_hit_test.h"
#include "control/editing/caret_placement_state.h"
#include "control/editing/edit_caret.h"
#include "control/editing/point_restriction.h"
#include "control/editing/text_access.h"
#include "control/layout/pages/layout_manager.h"
#include "tests/control/editing/caret_move_fixture.h"

namespace vlk::testing {
namespace {

constexpr uint16_t kFootnoteText = 1;
constexpr uint16_t kNoSuchText = 77;

class CaretTextSwitchTest : public CaretMoveFixture {
protected:
    void SetUp() override {
        CaretMoveFixture::SetUp();
        std::u16string text;
        // The 120 one-letter paragraphs make 240 units, enough lines to run past the first page.
        // Tests below address page 1, counted from 0, so the assertion after the load stops them
        // early if the text ever fits on fewer pages.
        for (int i = 0; i < 120; ++i) text += u"a\n";
        Load(text);
        ASSERT_GE(Manager().GetPageCount(), 2);
    }
};

TEST_F(CaretTextSwitchTest, ARangeKeepsTheCaretInItsOwnText) {
    ASSERT_EQ(Caret().BeginRange(0), 1);
    ASSERT_TRUE(Caret().HasRange());
    EXPECT_EQ(Caret().SwitchText(CTextPos::kBodyText), 1) << "its own text is allowed";
    // With a range open the refusal is reported as kMoveRefused, unlike the 104 that an unknown
    // text gives without a range in the next test. The range is therefore confirmed first.
    EXPECT_EQ(Caret().SwitchText(kFootnoteText), 0);
    EXPECT_EQ(Caret().GetError(), caret_error::kMoveRefused);
    EXPECT_EQ(Caret().GetTextId(), CTextPos::kBodyText);
}

TEST_F(CaretTextSwitchTest, ATextWithoutALaidOutLineRefusesTheCaret) {
    const CTextPos before = Caret().GetPosition();
    EXPECT_EQ(Caret().SwitchText(kNoSuchText), 0);
    EXPECT_EQ(Caret().GetError(), 104);
    EXPECT_EQ(Caret().GetPosition().CharIndex, before.CharIndex);
    EXPECT_EQ(Caret().GetTextId(), CTextPos::kBodyText);
}

TEST_F(CaretTextSwitchTest, PagesThatDoNotExistOrThatTheRuleKeepsTheCaretFromAreRefused) {
    const CALayoutKey none{};
    EXPECT_EQ(Caret().GoToPage(none, -1), 0);
    EXPECT_EQ(Caret().GetError(), 104);
    CALayoutKey second;
    ASSERT_EQ(Caret().FindPageKey(CTextPos::kBodyText, 1, second), 1);
    Caret().SetRuleWord(caret_rule::kStayOnPage);
    EXPECT_EQ(Caret().GoToPage(second, 1), 0);
    EXPECT_EQ(Caret().GetError(), caret_error::kPlacementRefused);
    EXPECT_EQ(Caret().GetPosition().Page, 0);
    // The call that was just refused succeeds once the rule word is 0, so the rule and not the
    // target page was the obstacle.
    Caret().SetRuleWord(0);
    EXPECT_EQ(Caret().GoToPage(second, 1), 1);
    EXPECT_EQ(Caret().GetPosition().Page, 1);
}

TEST_F(CaretTextSwitchTest, APointOfAPaperTakesTheCaretToThePageAndBoxUnderIt) {
    CTextAccess& access = Caret().GetCursor().GetTextAccess();
    CALayoutKey second;
    ASSERT_EQ(Caret().FindPageKey(CTextPos::kBodyText, 1, second), 1);
    CALayoutRect box;
    ASSERT_EQ(GetBoxRect(access, second, 1, box), 1);
    const int32_t paper = access.GetPaperOfPage(1);
    ASSERT_GE(paper, 0);
    // Ten units in from the top left corner lies inside the box. PageAtPoint is asserted first so
    // that a failure of GoToPointPage points at the move rather than at the page lookup.
    const CALayoutPoint inside{box.Left + 10, box.Top + 10};
    ASSERT_EQ(Caret().PageAtPoint(inside, paper), 1);
    EXPECT_EQ(Caret().GoToPointPage(inside, paper), 1);
    EXPECT_EQ(Caret().GetPosition().Page, 1);

    // A negative paper is an error, yet the caret's own page is tried.
    Caret().SetError(0);
    // The caret already stands on page 1, so trying its own page finds the same box and the call
    // returns 1. Error 104 is recorded all the same: a result of 1 does not imply a clear error.
    EXPECT_EQ(Caret().GoToPointPage(inside, -1), 1);
    EXPECT_EQ(Caret().GetError(), 104);
    // A point where no page of the paper lies, and one on the page beside every box.
    EXPECT_EQ(Caret().GoToPointPage({-90000, -90000}, paper), 0);
    EXPECT_EQ(Caret().GetError(), 104);
    // One unit left of and above the box is still on the page, so the page is found and only the
    // box is missing: 102 instead of 104.
    EXPECT_EQ(Caret().GoToPointPage({box.Left - 1, box.Top - 1}, paper), 0);
    EXPECT_EQ(Caret().GetError(), 102);
    EXPECT_EQ(Caret().GetPosition().Page, 1);
}

TEST_F(CaretTextSwitchTest, CountedByPaperAPointFindsTheBodyLineBelowIt) {
    CTextAccess& access = Caret().GetCursor().GetTextAccess();
    CALayoutKey first;
    ASSERT_EQ(Caret().FindPageKey(CTextPos::kBodyText, 0, first), 1);
    CALayoutRect box;
    ASSERT_EQ(GetBoxRect(access, first, 0, box), 1);
    CALayoutKey key;
    int32_t page = -1;
    ASSERT_EQ(Caret().FindPageKeyAtOffset({box.Left + 10, box.Top + 10}, 0, key, page), 1);
    EXPECT_EQ(key, first);
    EXPECT_EQ(page, 0);
    EXPECT_EQ(Caret().FindPageKeyAtOffset({box.Left + 10, box.Bottom + 5000}, 0, key, page), 0) << "below every line";
    EXPECT_EQ(Caret().GetError(), 102);
    EXPECT_EQ(Caret().FindPageKeyAtOffset({0, 0}, 9999, key, page), 0) << "no such page";

    Caret().SetStateBits(caret_state::kPagesByPaper);
    // Without the state bit this far point gave 0 and error 104 in the test above; with it the
    // paper alone decides the page.
    EXPECT_EQ(Caret().PageAtPoint({-90000, -90000}, access.GetPaperOfPage(1)), 1) << "the paper's first page";
    ASSERT_EQ(Caret().MoveTo(0, 0, -1, -1, 0, 1), 1);
    CALayoutKey second;
    ASSERT_EQ(Caret().FindPageKey(CTextPos::kBodyText, 1, second), 1);
    ASSERT_EQ(GetBoxRect(access, second, 1, box), 1);
    EXPECT_EQ(Caret().GoToPointPage({box.Left + 10, box.Top + 10}, access.GetPaperOfPage(1)), 1);
    EXPECT_EQ(Caret().GetPosition().Page, 1);
    Caret().ClearStateBits(caret_state::kPagesByPaper);
}

TEST_F(CaretTextSwitchTest, TheRulesRestrictionsRefusePointsPagesAndKindsOfBoxes) {
    // This point is what the rules compare with. Under kKeepLine {500, 200} passes because its
    // second coordinate is still 200, and {100, 300} fails. Under kKeepItem {500, 200} fails as
    // well.
    Caret().SetPoint({100, 200});
    Caret().SetRuleWord(caret_rule::kKeepLine | caret_rule::kStayOnPage | caret_rule::kNoNoteBoxes);
    EXPECT_TRUE(CPointRestriction::AcceptsPoint(Caret(), {500, 200}));
    EXPECT_FALSE(CPointRestriction::AcceptsPoint(Caret(), {100, 300}));
    EXPECT_TRUE(CPointRestriction::AcceptsPage(Caret(), Caret().GetPosition().Page));
    EXPECT_FALSE(CPointRestriction::AcceptsPage(Caret(), Caret().GetPosition().Page + 1));
    EXPECT_FALSE(CPointRestriction::AcceptsBox(Caret(), CALayoutKey{3}, -1));
    EXPECT_FALSE(CPointRestriction::AcceptsBox(Caret(), CALayoutKey{17}, -1));
    EXPECT_TRUE(CPointRestriction::AcceptsBox(Caret(), CALayoutKey{4}, -1));
    // Setting the rule word replaces the earlier rules instead of adding to them: key 3, refused a
    // moment ago, is accepted again, and key 4 changes the other way.
    Caret().SetRuleWord(caret_rule::kKeepItem | caret_rule::kNoKind4Boxes);
    EXPECT_FALSE(CPointRestriction::AcceptsPoint(Caret(), {500, 200}));
    EXPECT_FALSE(CPointRestriction::AcceptsBox(Caret(), CALayoutKey{4}, -1));
    EXPECT_TRUE(CPointRestriction::AcceptsBox(Caret(), CALayoutKey{3}, -1));
    Caret().SetRuleWord(0);
}

}  // namespace
}  // namespace vlk::testing
