// The steps of the caret's page point: the step sizes, the page's edges and the carry onto the
// neighbouring page, the lock bits and the controller's refusal.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "control/editing/caret_hit_test.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_controller_site.h"
#include "control/editing/edit_view_site.h"
#include "control/editing/caret_placement_state.h"
#include "control/layout/pages/layout_manager.h"
#include "platform/win/input_state.h"
#include "tests/control/editing/caret_move_fixture.h"

namespace vlk::testing {
namespace {

// Codes for Move that step the page point itself. The plain arrow codes 0 to 3 are used further
// down, where they step the point of the same kind of caret.
constexpr int32_t kPointUp = 34;
constexpr int32_t kPointDown = 35;
constexpr int32_t kPointLeft = 36;
constexpr int32_t kPointRight = 37;

class GridView final : public IEditViewSite {
public:
    bool IsGridShown(int32_t& snapWord) const override {
        // The snap word is written even when the grid is hidden, so the tests can combine the two
        // settings freely.
        snapWord = snap;
        return shown;
    }
    bool GetGridSpacing(int32_t, int32_t& across, int32_t& down) const override {
        // The two spacings differ, so a step that took the wrong axis would end on a different
        // number.
        across = 30;
        down = 40;
        return true;
    }
    // The view's snapping: to whole hundreds counted from 10 on the caret's page 0 only.
    bool SnapToViewGrid(int32_t page, const CALayoutPoint& point, CALayoutPoint& out) const override {
        if (page != 0) return false;
        // Integer division drops the remainder: 444 + 40 is 484, which gives 400 and then 410, and
        // 221 + 40 is 261, which gives 200 and then 210. For other pages the function has already
        // returned false without touching the output.
        out = {(point.X + 40) / 100 * 100 + 10, (point.Y + 40) / 100 * 100 + 10};
        return true;
    }
    bool shown = true;
    int32_t snap = 0;
};

class PointController final : public IEditControllerSite {
public:
    int32_t PlaceAtPoint(int32_t x, int32_t y) override {
        // The point is recorded before the answer is given, so refused placements are counted too.
        placed.push_back({x, y});
        return accepts ? 1 : 0;
    }
    std::vector<CALayoutPoint> placed;
    bool accepts = true;
};

class CaretPointStepsTest : public CaretMoveFixture {
protected:
    // A text of two pages or more with a caret of kind 2 at a point of a page.
    void StartAt(int32_t page, CALayoutPoint point) {
        std::u16string text;
        for (int i = 0; i < 120; ++i) text += u"a\n";
        Load(text);
        // A failed ASSERT leaves only this helper and not the test that called it. The view, the
        // controller and the starting point would then not be set.
        ASSERT_GE(Manager().GetPageCount(), 2);
        edit_->SetViewSite(&view_);
        edit_->SetControllerSite(&controller_);
        Caret().SetCaretKind(caret_kind::kNone);
        // Page and point are written directly and last, after the kind has changed, so that the
        // caret starts exactly where the test asks, without a placement or a snap.
        Caret().GetPosition().Page = page;
        Caret().SetPoint(point);
    }
    void TearDown() override {
        if (edit_ != nullptr) {
            // Both objects are members of this class and are destroyed before the base fixture's
            // members, so they are detached before the base teardown runs.
            edit_->SetViewSite(nullptr);
            edit_->SetControllerSite(nullptr);
        }
        CaretMoveFixture::TearDown();
    }
    CALayoutRect PageRect(int32_t page) {
        CALayoutRect rect;
        // EXPECT is used because ASSERT can't appear in a function that returns a value. If the
        // lookup fails, the test is marked as failed and goes on with the rectangle as it is.
        EXPECT_TRUE(Manager().GetPageRect(page, Manager().GetPageStyle(page), rect));
        return rect;
    }
    struct At {
        int32_t page;
        int32_t x;
        int32_t y;
        friend bool operator==(const At&, const At&) = default;
    };
    At Where() { return {Caret().GetPosition().Page, Caret().GetPoint().X, Caret().GetPoint().Y}; }

    GridView view_;
    PointController controller_;
};

TEST_F(CaretPointStepsTest, StepsGoByTheGridAndStopAtThePagesEdges) {
    StartAt(0, {1000, 1000});
    const CALayoutRect rect = PageRect(0);
    ASSERT_EQ(Caret().Move(kPointDown, CEditCaret::kSelectPlain), 1);
    EXPECT_EQ(Where(), (At{0, 1000, 1100})) << "100 both ways while the grid shows without snapping";
    // With snapping on, the step becomes the view's spacing of 30 across and 40 down: 1000 + 30
    // gives 1030, and 1100 - 40 gives 1060.
    view_.snap = 1;
    ASSERT_EQ(Caret().Move(kPointRight, CEditCaret::kSelectPlain), 1);
    EXPECT_EQ(Where(), (At{0, 1030, 1100})) << "the view's grid spacing with snapping";
    ASSERT_EQ(Caret().Move(kPointUp, CEditCaret::kSelectPlain), 1);
    EXPECT_EQ(Where(), (At{0, 1030, 1060}));
    // Horizontal writing: left and right stop at the page's edges.
    Caret().SetPoint({rect.Left + 10, 1060});
    ASSERT_EQ(Caret().Move(kPointLeft, CEditCaret::kSelectPlain), 1);
    EXPECT_EQ(Where(), (At{0, rect.Left, 1060}));
    ASSERT_EQ(Caret().Move(kPointLeft, CEditCaret::kSelectPlain), 1);
    EXPECT_EQ(Where(), (At{0, rect.Left, 1060}));
    Caret().SetPoint({rect.Right - 5, 1060});
    ASSERT_EQ(Caret().Move(kPointRight, CEditCaret::kSelectPlain), 1);
    // The right edge itself lies outside the page, so the last column is Right - 1. From Right - 5
    // a full step of 30 would go past it.
    EXPECT_EQ(Where(), (At{0, rect.Right - 1, 1060}));
    // Six moves were made and all six reached the controller, including the one that left the
    // point at the left edge.
    EXPECT_EQ(controller_.placed.size(), 6u);
}

TEST_F(CaretPointStepsTest, VerticalStepsCarryOntoTheNeighbouringPageAtItsEdge) {
    StartAt(1, {1000, 0});
    const CALayoutRect second = PageRect(1);
    const CALayoutRect first = PageRect(0);
    // The distance of 20 is shorter than the step of 100. The point therefore needs two moves to
    // leave the page: the first is cut short at the top, and only a step that starts at the edge
    // carries on to the other page.
    Caret().SetPoint({1000, second.Top + 20});
    ASSERT_EQ(Caret().Move(kPointUp, CEditCaret::kSelectPlain), 1);
    EXPECT_EQ(Where(), (At{1, 1000, second.Top})) << "first to the top";
    ASSERT_EQ(Caret().Move(kPointUp, CEditCaret::kSelectPlain), 1);
    EXPECT_EQ(Where(), (At{0, 1000, first.Bottom - 1})) << "from the top on to the last row of the page before";
    ASSERT_EQ(Caret().Move(kPointDown, CEditCaret::kSelectPlain), 1);
    EXPECT_EQ(Where(), (At{1, 1000, second.Top})) << "from the bottom on to the top of the next";
    // The last page the pagination reached (its index is the page count) takes the step too.
    const int32_t last = Manager().GetPageCount();
    ASSERT_GE(Manager().LastLineOfPage(last), Manager().FirstLineOfPage(last)) << "the last page holds text";
    // The caret is set on the last row of the page before, so a single step must carry it over to
    // the top of the last page.
    Caret().GetPosition().Page = last - 1;
    Caret().SetPoint({1000, PageRect(last - 1).Bottom - 1});
    ASSERT_EQ(Caret().Move(kPointDown, CEditCaret::kSelectPlain), 1);
    EXPECT_EQ(Where(), (At{last, 1000, PageRect(last).Top}));
    // Page 0's top leads nowhere.
    Caret().GetPosition().Page = 0;
    Caret().SetPoint({1000, first.Top});
    ASSERT_EQ(Caret().Move(kPointUp, CEditCaret::kSelectPlain), 1);
    EXPECT_EQ(Where(), (At{0, 1000, first.Top}));
}

TEST_F(CaretPointStepsTest, LocksAndRefusalsLeaveThePoint) {
    StartAt(0, {1000, 1000});
    // The lock works per axis: Down is refused while Right still goes through and takes x from
    // 1000 to 1100.
    Caret().SetPointLock(CEditCaret::kPointLockVertical);
    EXPECT_EQ(Caret().Move(kPointDown, CEditCaret::kSelectPlain), 0);
    EXPECT_EQ(Caret().GetError(), caret_error::kMoveRefused);
    ASSERT_EQ(Caret().Move(kPointRight, CEditCaret::kSelectPlain), 1);
    Caret().SetPointLock(CEditCaret::kPointLockHorizontal);
    EXPECT_EQ(Caret().Move(kPointLeft, CEditCaret::kSelectPlain), 0);
    EXPECT_EQ(Caret().GetError(), caret_error::kMoveRefused);
    Caret().SetPointLock(0);
    controller_.accepts = false;
    EXPECT_EQ(Caret().Move(kPointDown, CEditCaret::kSelectPlain), 0);
    // A lock and a controller's refusal give different errors. The lock stops the move itself;
    // here the new point was offered and turned down.
    EXPECT_EQ(Caret().GetError(), caret_error::kPlacementRefused);
    // Of all the steps tried only the one to the right was accepted, so x is 1100 and y is still
    // 1000.
    EXPECT_EQ(Where(), (At{0, 1100, 1000}));
}

TEST_F(CaretPointStepsTest, TheArrowsOfACaretOfKindTwoStepItsPointByTheCharacterGrid) {
    StartAt(0, {1000, 1000});
    // With the view's grid hidden the steps follow the character grid. Its size depends on the
    // layout, so the test checks directions and compares distances instead of expecting fixed
    // numbers.
    view_.shown = false;
    ASSERT_EQ(Caret().Move(1, CEditCaret::kSelectPlain), 1);  // Down
    const int32_t down = Caret().GetPoint().Y - 1000;
    EXPECT_GT(down, 0);
    ASSERT_EQ(Caret().Move(3, CEditCaret::kSelectPlain), 1);  // Right
    const int32_t across = Caret().GetPoint().X - 1000;
    EXPECT_GT(across, 0);
    Caret().SetV6Mode(2);
    ASSERT_EQ(Caret().Move(0, CEditCaret::kSelectPlain), 1);  // Up: the whole pitch
    // The left side is the distance moved up, from 1000 + down to the new y. In this mode it must
    // be longer than the earlier step down, so the point ends above 1000.
    EXPECT_GT(1000 + down - Caret().GetPoint().Y, down);
    EXPECT_EQ(Caret().Move(13, CEditCaret::kSelectPlain), 0) << "paragraph moves have no point step";
}

TEST_F(CaretPointStepsTest, LineMovesOfACaretOfKindTwoGoToTheEdgesOfTheBoxUnderIt) {
    StartAt(0, {0, 0});
    // The point where the text caret stood, inside the body's box.
    Caret().SetCaretKind(caret_kind::kText);
    ASSERT_EQ(Caret().MoveTo(1, 3, -1, -1, 0, 1), 1);
    const CALayoutPoint inside = Caret().GetPoint();
    Caret().SetCaretKind(caret_kind::kNone);
    CTextAccess& access = Caret().GetCursor().GetTextAccess();
    CALayoutKey key;
    CALayoutRect box;
    ASSERT_EQ(BoxKeyAtPoint(access, 0, inside.X, inside.Y, key), 1);
    ASSERT_EQ(GetBoxRect(access, key, 0, box), 1);
    // The cases run one after another without resetting the point, so each starts at the x the
    // last one left. This works because every target lies within the same box and y never changes.
    const struct {
        int32_t code;
        int32_t x;
    } cases[] = {{11, box.Left}, {10, box.Right - 1}, {12, (box.Left + box.Right) / 2}, {9, box.Right - 1}};
    for (const auto& c : cases) {
        ASSERT_EQ(Caret().Move(c.code, CEditCaret::kSelectPlain), 1) << "code " << c.code;
        EXPECT_EQ(Where(), (At{0, c.x, inside.Y})) << "code " << c.code;
    }
    Caret().SetPointLock(CEditCaret::kPointLockHorizontal);
    EXPECT_EQ(Caret().Move(11, CEditCaret::kSelectPlain), 0);
    EXPECT_EQ(Caret().GetError(), caret_error::kMoveRefused);
    // The lock must be lifted first. Otherwise the next move would be stopped by it and report a
    // refused move, not the missing box.
    Caret().SetPointLock(0);
    Caret().SetPoint({-50000, -50000});
    EXPECT_EQ(Caret().Move(11, CEditCaret::kSelectPlain), 0) << "no box there";
    EXPECT_EQ(Caret().GetError(), caret_error::kPlacementRefused);
}

}  // namespace
}  // namespace vlk::testing

namespace vlk::testing {
namespace {

TEST_F(CaretPointStepsTest, SnapModesFollowTheViewsGridAndTheAltKey) {
    StartAt(0, {1000, 1000});
    struct Case {
        const char* name;
        bool shown;
        int32_t snap;
        bool alt;
        int32_t stepKind;
        int32_t mode;
    };
    // Without Alt the choice follows the view: no grid, a grid with snapping, or a grid without
    // it. Alt replaces that choice for step kinds 1 and 2, so the last case, with kind 3, gets the
    // same mode as if the key were up.
    const Case cases[] = {
        {"no grid: the character grid", false, 0, false, 0, CEditCaret::kSnapCharGrid},
        {"grid with snapping: the view's grid", true, 1, false, 0, CEditCaret::kSnapViewGrid},
        {"grid without snapping: the grid of 100", true, 0, false, 0, CEditCaret::kSnapFixedGrid},
        {"Alt turns the character grid into the view's", false, 0, true, 1, CEditCaret::kSnapViewGrid},
        {"Alt turns the view's grid into the grid of 100", true, 1, true, 2, CEditCaret::kSnapFixedGrid},
        {"Alt counts for step kinds 1 and 2 only", false, 0, true, 3, CEditCaret::kSnapCharGrid},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        view_.shown = c.shown;
        view_.snap = c.snap;
        // The value 4 is the bit for Alt, and 0 means that no modifier is held.
        plat::win::SetModifierKeys(c.alt ? 4 : 0);
        EXPECT_EQ(Caret().ChooseSnapMode(c.stepKind, 0), c.mode);
    }
    // The key state is set through a free function and not through the fixture, so it is cleared
    // here to keep Alt from being seen by later tests.
    plat::win::SetModifierKeys(0);
}

TEST_F(CaretPointStepsTest, SnappedPointsLandOnTheirGrid) {
    StartAt(0, {1000, 1000});
    // Each axis goes to the nearest hundred on its own, negative values included: 149 falls to
    // 100, while -151 goes to -200. The next check adds the halfway value: 150 goes away from zero
    // to 200.
    EXPECT_EQ(Caret().SnapInMode({149, -151}, CEditCaret::kSnapFixedGrid), (CALayoutPoint{100, -200}));
    EXPECT_EQ(Caret().SnapInMode({-149, 150}, CEditCaret::kSnapFixedGrid), (CALayoutPoint{-100, 200}));
    // The view's grid snaps the page point on the caret's page; a page without a grid leaves it.
    EXPECT_EQ(Caret().SnapInMode({444, 221}, CEditCaret::kSnapViewGrid), (CALayoutPoint{410, 210}));
    // For page 1 the view's snapping answers false, and the point must then come back unchanged
    // instead of falling back to another grid.
    Caret().GetPosition().Page = 1;
    EXPECT_EQ(Caret().SnapInMode({444, 221}, CEditCaret::kSnapViewGrid), (CALayoutPoint{444, 221}));
    Caret().GetPosition().Page = 0;
    // Snapping off, and the rule's keep bits, leave the point's axes as they were given.
    Caret().SetSnappingOff(true);
    // The grid is shown without snapping, so the grid of 100 would turn this point into 100, 200.
    // Getting it back untouched shows that the switch comes before the choice of grid.
    EXPECT_EQ(Caret().SnapPoint({149, 151}, 0, 0), (CALayoutPoint{149, 151}));
    Caret().SetSnappingOff(false);
    view_.snap = 0;
    // The keep line rule holds y in place: 151 stays, where the grid of 100 would give 200. Only y
    // is checked.
    Caret().SetRuleWord(caret_rule::kKeepLine);
    EXPECT_EQ(Caret().SnapPoint({149, 151}, 0, 0).Y, 151);
    Caret().SetRuleWord(0);
}

}  // namespace
}  // namespace vlk::testing
