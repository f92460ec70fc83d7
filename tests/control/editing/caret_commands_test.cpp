// The caret's movement commands over a laid-out body text: line ends, pages, field items, column
// blocks and the switch to another tile.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "control/core/shell/control_event_sink.h"
#include "control/core/shell/vireon_control.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_view_site.h"
#include "control/textstore/text_field_access.h"
#include "tests/control/editing/caret_move_fixture.h"

namespace vlk::testing {
namespace {

using CaretCommandsTest = CaretMoveFixture;

// These codes are passed to CEditCaret::Move; the tests below give the sentence moves (15 and 16)
// and the jump back (17) as plain numbers.
constexpr int32_t kEndOfLine = 10;
constexpr int32_t kNextPage = 19;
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
    // The error is cleared first, so that the code read below can only come from the refused move.
    caret.SetError(0);
    EXPECT_EQ(caret.Move(kEndOfLine, CEditCaret::kSelectPlain), 0);
    EXPECT_EQ(caret.GetError(), caret_error::kPlacementRefused);
    caret.SetStateBits(caret_state::kStopLineEdge);
    EXPECT_EQ(caret.Move(kEndOfLine, CEditCaret::kSelectPlain), 1);
    EXPECT_EQ(PlaceOf(caret), (Place{0, 4}));
}

TEST_F(CaretCommandsTest, PageMovesKeepTheRowAndLineAndStayWithinThePages) {
    Load(u"abcd\nef");
    CEditCaret& caret = Caret();
    // One page: the previous page of page 0 is page 0, the next one the last there is; either
    // places the caret again where it stands.
    for (const int32_t code : {kPrevPage, kNextPage}) {
        SCOPED_TRACE(::testing::Message() << "code " << code);
        ASSERT_EQ(caret.MoveTo(1, 1, -1, -1, 0, 1), 1);
        EXPECT_EQ(caret.Move(code, CEditCaret::kSelectPlain), 1);
        EXPECT_EQ(caret.GetPosition().Page, 0);
        EXPECT_EQ(PlaceOf(caret), (Place{1, 1}));
    }
}

TEST_F(CaretCommandsTest, PageMovesGoToTheSameRowOfTheNextPage) {
    std::u16string text;
    // 120 short paragraphs are meant to overflow one page; the assertion on the second page's
    // first line checks that they did.
    for (int i = 0; i < 120; ++i) text += u"line\n";
    Load(text);
    CEditCaret& caret = Caret();
    CParaCursor& cursor = caret.GetCursor();
    const int32_t second = cursor.FirstParaOfPage(1);
    ASSERT_GT(second, 2) << "the text fills more than one page";
    ASSERT_EQ(caret.MoveTo(2, 2, -1, -1, 0, 1), 1);
    ASSERT_EQ(caret.Move(kNextPage, CEditCaret::kSelectPlain), 1);
    EXPECT_EQ(caret.GetPosition().Page, 1);
    EXPECT_EQ(PlaceOf(caret), (Place{second + 2, 2}));
    ASSERT_EQ(caret.Move(kPrevPage, CEditCaret::kSelectPlain), 1);
    EXPECT_EQ(PlaceOf(caret), (Place{2, 2}));
}

// Both the block move and the column move must fail in either direction with the same error code
// and leave the caret at the start of the text. The error is reset before each call, so neither
// check can pass on the other's code.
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

// InsertField's result is used as the number of characters the field takes up, which is why the
// expected indices are sums of these results. The jumps stop at kinds 50 and 52 and pass kind 10,
// in both directions.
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
    // The third field went in at index 7 when the text was still bare. The two later insertions
    // before it push it back by first + second, and its own length leads to its end.
    const int32_t thirdEnd = 7 + first + second + third;
    EXPECT_EQ(caret.JumpFieldNext(), 1);
    EXPECT_EQ(caret.GetCharIndex(), firstEnd);
    EXPECT_EQ(caret.JumpFieldNext(), 1) << "the field of another kind is passed";
    EXPECT_EQ(caret.GetPosition().Line, 2);
    EXPECT_EQ(caret.GetCharIndex(), thirdEnd);
    // With no input field left in that direction the jump returns 0 and the caret keeps its place;
    // the same holds for the last backward jump.
    EXPECT_EQ(caret.JumpFieldNext(), 0);
    EXPECT_EQ(caret.GetCharIndex(), thirdEnd);
    EXPECT_EQ(caret.JumpFieldPrev(), 1) << "the field the caret stands after is passed";
    EXPECT_EQ(caret.GetCharIndex(), firstEnd);
    EXPECT_EQ(caret.JumpFieldPrev(), 0);
    EXPECT_EQ(caret.GetCharIndex(), firstEnd);
}

// The moves must leave the control's status flags and the caret's stop bit as they found them.
// Flag 4 starts set and flag 16 starts clear, so a move that merely set or cleared both would be
// noticed.
TEST_F(CaretCommandsTest, SentenceMovesKeepTheSearchFlagsAndTheStopBit) {
    Load(u"ab。cd。ef\ngh");
    CEditCaret& caret = Caret();
    // Index 4 lies between c and d, inside the second sentence, so the move to its start and the
    // move to its end both have somewhere to go.
    ASSERT_EQ(caret.MoveToCharIndex(4, 0, 1), 1);
    Control().SetStatusFlag(4);
    Control().ClearStatusFlag(16);
    caret.SetStateBits(caret_state::kStopLineEdge);
    for (const int32_t code : {15, 16}) {
        SCOPED_TRACE(::testing::Message() << "code " << code);
        EXPECT_EQ(caret.Move(code, CEditCaret::kSelectPlain), 1);
        EXPECT_TRUE(Control().TestStatusFlag(4));
        EXPECT_FALSE(Control().TestStatusFlag(16));
        EXPECT_FALSE(Control().TestStatusFlag(20));
        EXPECT_NE(caret.GetState() & caret_state::kStopLineEdge, 0u);
    }
    Control().ClearStatusFlag(4);
}

TEST_F(CaretCommandsTest, EndOfSentenceAtAParagraphsEndGoesToTheNextParagraphsStart) {
    Load(u"ab。cd\nef。gh");
    CEditCaret& caret = Caret();
    ASSERT_EQ(caret.MoveToCharIndex(5, 0, 1), 1);
    ASSERT_EQ(caret.Move(16, CEditCaret::kSelectPlain), 1);
    EXPECT_EQ(caret.GetCharIndex(), 6);
    EXPECT_EQ(caret.GetPosition().Line, 1);
}

// A view with a settable number of tiles. It refuses a tile number at or above that count and the
// tile that is already active, so a test can take a tile away by lowering the count.
class TileView final : public IEditViewSite {
public:
    int32_t active = 0;
    int32_t tiles = 2;
    int32_t ActiveTile() const override { return active; }
    bool ActivateTile(int32_t tile) override {
        if (tile >= tiles || tile == active) return false;
        active = tile;
        return true;
    }
};

TEST_F(CaretCommandsTest, APaneJumpTakesThePlaceTheCaretHadInThatTile) {
    Load(u"abcd\nef\ngh");
    TileView view;
    // The view is a local object, so it is attached before the caret starts tracking tiles and
    // detached at the end of the test, before it goes out of scope.
    edit_->SetViewSite(&view);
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
    edit_->SetViewSite(nullptr);
}

TEST_F(CaretCommandsTest, AJumpBackReturnsToTheTileThatShowedTheCaret) {
    Load(u"abcd\nef\ngh");
    TileView view;
    edit_->SetViewSite(&view);
    CEditCaret& caret = Caret();
    caret.TrackActiveTile();
    ASSERT_EQ(caret.MoveTo(1, 1, -1, -1, 0, 1), 1);
    ASSERT_EQ(caret.JumpToPane(1), 1);
    ASSERT_EQ(caret.MoveTo(0, 2, -1, -1, 0, 1), 1);
    ASSERT_EQ(caret.Move(17, CEditCaret::kSelectPlain), 1);
    EXPECT_EQ(view.active, 0);
    EXPECT_EQ(PlaceOf(caret), (Place{1, 1}));
    // That jump recorded tile 1 and the place there; a view that no longer has tile 1 keeps its
    // active tile and the caret still returns.
    view.tiles = 1;
    ASSERT_EQ(caret.Move(17, CEditCaret::kSelectPlain), 1);
    EXPECT_EQ(view.active, 0);
    EXPECT_EQ(PlaceOf(caret), (Place{2, 0}));
    edit_->SetViewSite(nullptr);
}

// Gives out preset decoration flags and notes each request to make a decoration, so a test can
// tell a slot that was already allowed from one that had to be made.
class DecorationView final : public IEditViewSite {
public:
    bool hasRecord = true;
    uint32_t flags = 0;
    std::vector<std::pair<int32_t, int32_t>> made;  // (page, slot)
    bool GetPageDecorationFlags(int32_t, uint32_t& out) const override {
        out = flags;
        return hasRecord;
    }
    bool CreatePageDecoration(int32_t page, int32_t slot) override {
        made.emplace_back(page, slot);
        return true;
    }
};

class AnsweringHost final : public IControlEventSink {
public:
    // The table below treats 5 as the host's yes and 7 as a refusal, so a nonzero answer alone is
    // not consent.
    int32_t answer = 0;
    std::vector<uint32_t> questions;
    int32_t InquireInstruction(uint32_t messageCode, int32_t, uintptr_t) override {
        questions.push_back(messageCode);
        return answer;
    }
};

// Each of the slots 10 to 13 has its own bit: 0x1, 0x8, 0x2 and 0x4. A set bit, or a page without
// a record, lets the caret in without a question. Otherwise the host is asked, and its yes makes
// the decoration. Slot 14 is refused without asking, even when there is no record.
TEST_F(CaretCommandsTest, ADecorationSlotIsEnteredWhenAllowedOrMadeOnTheHostsYes) {
    Load(u"ab");
    DecorationView view;
    AnsweringHost host;
    edit_->SetViewSite(&view);
    Control().SetEventSink(&host);
    Control().SetMacroRecording(true);
    CEditCaret& caret = Caret();
    const struct {
        const char* name;
        bool hasRecord;
        uint32_t flags;
        int32_t slot;
        int32_t answer;
        bool allowed;
        bool asked;
    } cases[] = {
        {"no sheet record", false, 0, 12, 0, true, false},
        {"slot 10 by bit 1", true, 0x1, 10, 0, true, false},
        {"slot 11 by bit 8", true, 0x8, 11, 0, true, false},
        {"slot 12 by bit 2", true, 0x2, 12, 0, true, false},
        {"slot 13 by bit 4", true, 0x4, 13, 0, true, false},
        {"slot 13 not by bit 2", true, 0x2, 13, 7, false, true},
        {"not allowed, the host says yes", true, 0, 11, 5, true, true},
        {"no such slot", false, 0, 14, 5, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        view.hasRecord = c.hasRecord;
        view.flags = c.flags;
        // View and host serve all the cases, so their lists are emptied each time and the sizes
        // below count one case alone.
        view.made.clear();
        host.answer = c.answer;
        host.questions.clear();
        EXPECT_EQ(caret.CanEnterDecoration(c.slot, 3), c.allowed);
        EXPECT_EQ(host.questions.size(), c.asked ? 1u : 0u);
        // A decoration is made only after a question answered with yes; a slot that its flag
        // already allows must not create another.
        const bool made = c.asked && c.allowed;
        EXPECT_EQ(view.made.size(), made ? 1u : 0u);
        if (made) {
            EXPECT_EQ(host.questions[0], 0x010103EBu);
            EXPECT_EQ(view.made[0], (std::pair<int32_t, int32_t>{3, c.slot}));
        }
    }
    Control().SetMacroRecording(false);
    // The fixture's own sink goes back in, because the host is local to this test.
    Control().SetEventSink(&log_);
    edit_->SetViewSite(nullptr);
}

}  // namespace
}  // namespace vlk::testing
