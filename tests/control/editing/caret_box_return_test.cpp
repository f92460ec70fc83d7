// The caret across its mode switches: put back into its own box for the frame units and the
// zoom frame, its character grid, the points it is placed back at when it leaves the ruled-line
// cursor or a range of half cells, the x measured again after an edit; and the rank operation
// object over the control.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "control/areas/text_area_context.h"
#include "control/editing/caret_geometry.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_controller_site.h"
#include "control/editing/edit_public.h"
#include "control/editing/para_cursor.h"
#include "control/editing/rank_op.h"
#include "control/layout/pages/layout_keys.h"
#include "tests/control/editing/edit_engine_fixture.h"
#include "tests/control/editing/edit_sites_fake.h"

namespace vlk::testing {
namespace {

// A controller that records where it was asked to place the caret.
class PointController final : public IEditControllerSite {
public:
    int32_t PlaceAtPoint(int32_t x, int32_t y) override {
        placedAt.push_back({x, y});
        return 1;
    }
    std::vector<CALayoutPoint> placedAt;
};

class CaretBoxReturnTest : public EditEngineFixture {
protected:
    void SetUp() override {
        EditEngineFixture::SetUp();
        SetBodyText(u"abcdef\nghij\nklmnop");
        EditRoot().SetViewSite(&view_);
        EditRoot().SetControllerSite(&controller_);
        ASSERT_EQ(Caret().MoveTo(2, 1, -1, -1, 0, 1), 1);
    }
    void TearDown() override {
        EditRoot().SetControllerSite(nullptr);
        EditRoot().SetViewSite(nullptr);
        EditEngineFixture::TearDown();
    }
    CEditCaret& Caret() { return EditRoot().GetCaret(); }
    // The item whose origin lies nearest the page point on the caret's line.
    int32_t NearestItem(const CALayoutPoint& point) {
        CParaCursor& cursor = Caret().GetCursor();
        EXPECT_EQ(cursor.SeekPara(Caret().GetPosition().Line), Caret().GetPosition().Line);
        return cursor.ClampLine(Caret().PageToLocalPoint(point.X, point.Y).X, 3);
    }

    FakeViewSite view_;
    PointController controller_;
};

TEST_F(CaretBoxReturnTest, TheFrameUnitStartsWithTheCaretBackInItsBoxAndItsGridComputed) {
    ASSERT_EQ(Caret().GetCharGrid().CharWidth, 0);
    CALayoutPoint expected;
    ASSERT_EQ(Caret().GetCaretPoint(expected, 0, false), 1);
    ASSERT_EQ(Control().SetFunctionMode(3), 1);
    ASSERT_FALSE(controller_.placedAt.empty());
    EXPECT_EQ(controller_.placedAt.front().X, expected.X);
    EXPECT_EQ(controller_.placedAt.front().Y, expected.Y);
    EXPECT_EQ(Caret().GetPosition().Line, 1);
    EXPECT_EQ(Caret().GetPosition().Item, 2);

    const CTextAreaContext* style = Manager().GetPageStyle(0);
    ASSERT_NE(style, nullptr);
    const CEditCaret::CharGrid& grid = Caret().GetCharGrid();
    EXPECT_EQ(grid.CharWidth, style->GetPageCharWidth());
    EXPECT_EQ(grid.LinePitch, style->GetPageLinePitch());
    EXPECT_GT(grid.CharWidth, 0);
    EXPECT_GT(grid.LinePitch, 0);
    EXPECT_GT(grid.LineWidth, grid.CharWidth);
}

TEST_F(CaretBoxReturnTest, ACaretWithNoBoxOnItsPageKeepsItsModeWithError102) {
    Caret().GetPosition().Page = 500;
    Caret().StoreLayoutKey(CALayoutKey{});
    EXPECT_EQ(Caret().ReturnToCaretBox(), 0);
    EXPECT_EQ(Caret().GetError(), 102);
    for (const int32_t mode : {3, 6, 12}) {  // frame unit 1 and 2, zoom frame
        EXPECT_EQ(Control().SetFunctionMode(mode), 0) << mode;
        EXPECT_EQ(Control().GetFunctionMode(), 1);
        EXPECT_EQ(Caret().GetFunctionMode(), 1);
        EXPECT_EQ(Control().GetLoadedKeyTable(), 205);
    }
    EXPECT_TRUE(controller_.placedAt.empty());
    EXPECT_EQ(Caret().GetCharGrid().CharWidth, 0);
    // The rectangle unit does not return to the box: it starts and computes the grid.
    EXPECT_EQ(Control().SetFunctionMode(13), 1);
    EXPECT_EQ(Caret().GetFunctionMode(), 12);
}

TEST_F(CaretBoxReturnTest, WithNoCaretAMoveToABoxOfAnotherTextStandsAtItsStart) {
    Caret().SetCaretKind(caret_kind::kNone);
    const CALayoutKey key = Caret().StoredLayoutKey();
    ASSERT_EQ(key.Kind, layout_kind::kBody);
    ASSERT_EQ(Caret().MoveToBox(key, 0), 1);  // its own text and page: it stays
    EXPECT_EQ(Caret().GetPosition().Line, 1);
    EXPECT_EQ(Caret().GetPosition().Item, 2);

    Caret().GetPosition().TextId = 7;
    Caret().ClearState2Bits(caret_state2::kAreaChanged);
    ASSERT_EQ(Caret().MoveToBox(key, 0), 1);
    EXPECT_EQ(Caret().GetPosition().TextId, CTextPos::kBodyText);
    EXPECT_EQ(Caret().GetPosition().Line, 0);
    EXPECT_EQ(Caret().GetPosition().Item, 0);
    EXPECT_EQ(Caret().GetPosition().CharIndex, 0);
    EXPECT_NE(Caret().GetState2() & caret_state2::kAreaChanged, 0u);
    EXPECT_GT(Caret().GetCharGrid().CharWidth, 0);

    // A key that names no box leaves the caret where it is.
    Caret().GetPosition().TextId = 7;
    EXPECT_EQ(Caret().MoveToBox(CALayoutKey{}, 0), 0);
    EXPECT_EQ(Caret().GetPosition().TextId, 7);
}

TEST_F(CaretBoxReturnTest, LeavingARangeOfHalfCellsPlacesTheCaretAtTheHalfCellAfterItsOwn) {
    // The range's caret stands on the half cells of the line's grid, 93 or 94 units each; the
    // text items of the line start at 0, 212, 424 and 520, and item 4 is its last. Leaving, the
    // text caret takes the item that holds the origin of the half cell after the caret's (its own
    // when it is the line's last).
    struct Case {
        int32_t item;
        int32_t expected;
    };
    const Case cases[] = {{1, 0}, {3, 1}, {4, 2}, {5, 3}, {159, 4}};
    Caret().SetDefaultRangeType(CRangeUnit::kTypeRectangle);
    for (const Case& c : cases) {
        ASSERT_EQ(Control().SetFunctionMode(4), 1);
        ASSERT_EQ(Caret().GetCaretKind(), caret_kind::kRuledLine);
        ASSERT_EQ(Caret().MoveTo(c.item, 1, -1, -1, 0, 1), 1);
        ASSERT_EQ(Caret().GetPosition().Item, c.item);
        ASSERT_EQ(Control().SetFunctionMode(1), 1);
        EXPECT_EQ(Caret().GetCaretKind(), caret_kind::kText);
        EXPECT_EQ(Caret().GetPosition().Line, 1);
        EXPECT_EQ(Caret().GetPosition().Item, c.expected) << c.item;
    }
}

TEST_F(CaretBoxReturnTest, LeavingTheRuledLineCursorPlacesTheCaretAtItsHalfCellsOrigin) {
    ASSERT_EQ(Control().SetFunctionMode(2), 1);
    ASSERT_EQ(Caret().GetCaretKind(), caret_kind::kRuledLine);
    ASSERT_EQ(Caret().PlaceRuledCursor(2, 1, 0, 0), 1);
    CParaCursor& cursor = Caret().GetCursor();
    CALayoutPoint origin;
    ASSERT_EQ(cursor.GetHalfLineOrigin(2, 1, 0, origin), 1);
    const CALayoutPoint cellOrigin =
        cursor.GetTextAccess().LocalToPage(Caret().GetPosition().Page, Caret().StoredLayoutKey(), origin.X, origin.Y, false);
    const CALayoutPoint caretPoint = Caret().GetPoint();
    ASSERT_EQ(Control().SetFunctionMode(1), 1);
    const int32_t expected = NearestItem(cellOrigin);
    ASSERT_NE(expected, NearestItem(caretPoint)) << "the fixture tells the two points apart";
    EXPECT_EQ(Caret().GetPosition().Item, expected);
}

TEST_F(CaretBoxReturnTest, AfterAnEditTheTextCaretMeasuresItsLineAgain) {
    struct Case {
        int32_t kind;
        bool measured;
    };
    for (const Case c : {Case{caret_kind::kText, true}, Case{caret_kind::kRuledLine, false}}) {
        Caret().SetCaretKind(c.kind);
        ASSERT_EQ(Caret().MoveTo(3, 0, -1, -1, 0, 1), 1);
        Caret().SetRememberedX(7);
        // The re-placing keeps the x; the measure afterwards does not.
        Caret().SetStateBits(caret_state::kQuietPlacement | caret_state::kEditPending);
        Caret().RestoreAfterEdit();
        Caret().ClearStateBits(caret_state::kQuietPlacement | caret_state::kEditPending);
        CParaCursor& cursor = Caret().GetCursor();
        ASSERT_EQ(cursor.SeekPara(0), 0);
        CALayoutPoint origin;
        ASSERT_EQ(cursor.GetLineOrigin(Caret().GetPosition().Item, origin, false), 1);
        const int32_t measured = RememberedX(origin.X, cursor.GetLineSize(Caret().GetPosition().Item).Width);
        EXPECT_EQ(Caret().GetRememberedX(), c.measured ? measured : 7) << c.kind;
    }
}

TEST_F(CaretBoxReturnTest, TheRankOperationObjectKeepsTheControlAndItsEditRoot) {
    const CRankOp op(Control());
    EXPECT_EQ(&op.GetControl(), &Control());
    EXPECT_EQ(op.GetEditRoot(), &EditRoot());
    CVireonControl bare;
    EXPECT_EQ(CRankOp(bare).GetEditRoot(), nullptr);
}

}  // namespace
}  // namespace vlk::testing
