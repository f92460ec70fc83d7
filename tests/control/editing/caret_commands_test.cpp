// The caret's movement commands over a laid-out body text: line ends, pages, field items, column
// blocks and the switch to another tile.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "control/editing/edit_caret.h"
#include "control/editing/edit_controller_site.h"
#include "control/editing/edit_view_site.h"
#include "control/textstore/text_field_access.h"
#include "tests/control/editing/caret_move_fixture.h"

namespace vlk::testing {
namespace {

using CaretCommandsTest = CaretMoveFixture;

constexpr int32_t kEndOfLine = 10;
constexpr int32_t kPrevPage = 20;

TEST_F(CaretCommandsTest, EndOfLineGoesAfterTheLinesLastCharacter) {
    Load(u"abcd\nef");
    CEditCaret& caret = Caret();
    const struct {
        Place from;
        int32_t index;
    } cases[] = {{{0, 1}, 4}, {{1, 0}, 7}};  // before the break; before the text's end mark
    for (const auto& c : cases) {
        ASSERT_EQ(caret.MoveTo(c.from.item, c.from.line, -1, -1, 0, 1), 1);
        ASSERT_EQ(caret.Move(kEndOfLine, CEditCaret::kSelectPlain), 1);
        EXPECT_EQ(caret.GetCharIndex(), c.index);
    }
}

TEST_F(CaretCommandsTest, EndOfLineAtTheEndIsRefusedUnlessTheCaretStopsAtLineEdges) {
    Load(u"abcd\nef");
    CEditCaret& caret = Caret();
    ASSERT_EQ(caret.Move(kEndOfLine, CEditCaret::kSelectPlain), 1);
    caret.SetError(0);
    EXPECT_EQ(caret.Move(kEndOfLine, CEditCaret::kSelectPlain), 0);
    EXPECT_EQ(caret.GetError(), caret_error::kPlacementRefused);
    caret.SetStateBits(caret_state::kStopLineEdge);
    EXPECT_EQ(caret.Move(kEndOfLine, CEditCaret::kSelectPlain), 1);
    EXPECT_EQ(PlaceOf(caret), (Place{0, 4}));
}

TEST_F(CaretCommandsTest, PrevPageOnTheFirstPageStaysThereAndPlacesTheCaretAgain) {
    Load(u"abcd\nef");
    CEditCaret& caret = Caret();
    ASSERT_EQ(caret.MoveTo(1, 1, -1, -1, 0, 1), 1);
    EXPECT_EQ(caret.Move(kPrevPage, CEditCaret::kSelectPlain), 1);
    EXPECT_EQ(caret.GetPosition().Page, 0);
    EXPECT_EQ(PlaceOf(caret), (Place{0, 0}));
}

TEST_F(CaretCommandsTest, ColumnMovesOnAPageWithoutColumnsReportNoColumnBlock) {
    Load(u"abcd\nef");
    CEditCaret& caret = Caret();
    for (int32_t direction : {-1, 1}) {
        caret.SetError(0);
        EXPECT_EQ(caret.MoveColumnBlock(direction), 0);
        EXPECT_EQ(caret.GetError(), CEditCaret::kErrorNoColumnBlock);
        caret.SetError(0);
        EXPECT_EQ(caret.MoveColumn(direction), 0);
        EXPECT_EQ(caret.GetError(), CEditCaret::kErrorNoColumnBlock);
        EXPECT_EQ(PlaceOf(caret), (Place{0, 0}));
    }
}

TEST_F(CaretCommandsTest, FieldJumpsGoToTheInputFieldsAroundTheCaret) {
    SetBodyText(u"ab\ncd\nef");
    CTextFieldAccess fields(AreaDescriptor{AreaDescriptor::kBody, 0, 0, 0}, nullptr);
    fields.Init(Body(), nullptr);
    // From the back, so that the indices before stay: an input field in line 2, a field of
    // another kind in line 1, an input field in line 0.
    const int32_t third = fields.InsertField(7, 52, 0, 0, nullptr, 0, 1, 0, 1, u"5", nullptr, nullptr);
    const int32_t second = fields.InsertField(4, 10, 0, 0, nullptr, 0, 1, 0, 1, u"5", nullptr, nullptr);
    const int32_t first = fields.InsertField(1, 50, 0, 0, nullptr, 0, 1, 0, 1, u"5", nullptr, nullptr);
    ASSERT_GT(third, 0);
    ASSERT_GT(second, 0);
    ASSERT_GT(first, 0);
    ASSERT_EQ(Manager().ResetLayout(0), 1);
    ASSERT_EQ(Manager().LayoutAll(), 1);
    StartCaret();
    CEditCaret& caret = Caret();
    // The caret stands at the end of the field item it jumps to.
    const int32_t firstEnd = 1 + first;
    const int32_t thirdEnd = 7 + first + second + third;
    EXPECT_EQ(caret.JumpFieldNext(), 1);
    EXPECT_EQ(caret.GetCharIndex(), firstEnd);
    EXPECT_EQ(caret.JumpFieldNext(), 1) << "the field of another kind is passed";
    EXPECT_EQ(caret.GetPosition().Line, 2);
    EXPECT_EQ(caret.GetCharIndex(), thirdEnd);
    EXPECT_EQ(caret.JumpFieldNext(), 0);
    EXPECT_EQ(caret.GetCharIndex(), thirdEnd);
    EXPECT_EQ(caret.JumpFieldPrev(), 1) << "the field the caret stands after is passed";
    EXPECT_EQ(caret.GetCharIndex(), firstEnd);
    EXPECT_EQ(caret.JumpFieldPrev(), 0);
    EXPECT_EQ(caret.GetCharIndex(), firstEnd);
}

class TileView final : public IEditViewSite {
public:
    int32_t active = 0;
    int32_t ActiveTile() const override { return active; }
};

class TileController final : public IEditControllerSite {
public:
    explicit TileController(TileView& view) : view_(view) {}
    int32_t tiles = 2;
    bool ActivateTile(int32_t tile) override {
        if (tile >= tiles) return false;
        view_.active = tile;
        return true;
    }

private:
    TileView& view_;
};

TEST_F(CaretCommandsTest, APaneJumpTakesThePlaceTheCaretHadInThatTile) {
    Load(u"abcd\nef\ngh");
    TileView view;
    TileController controller(view);
    edit_->SetViewSite(&view);
    edit_->SetControllerSite(&controller);
    CEditCaret& caret = Caret();
    caret.TrackActiveTile();
    ASSERT_EQ(caret.MoveTo(1, 1, -1, -1, 0, 1), 1);
    EXPECT_EQ(caret.JumpToPane(0), 0) << "the caret's own tile";
    EXPECT_EQ(caret.JumpToPane(5), 0) << "no such tile";
    EXPECT_EQ(view.active, 0);
    ASSERT_EQ(caret.JumpToPane(1), 1);
    EXPECT_EQ(view.active, 1);
    ASSERT_NE(caret.GetJumpBackRecord(), nullptr);
    ASSERT_EQ(caret.MoveTo(0, 2, -1, -1, 0, 1), 1);
    // Back in tile 0 the caret stands where it stood there.
    ASSERT_EQ(caret.JumpToPane(0), 1);
    EXPECT_EQ(PlaceOf(caret), (Place{1, 1}));
    edit_->SetControllerSite(nullptr);
    edit_->SetViewSite(nullptr);
}

}  // namespace
}  // namespace vlk::testing
