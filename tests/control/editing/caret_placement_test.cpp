// Placing the caret over laid-out body text: where it stands, the x vertical moves keep, its
// size by shape and view, the status-line slots, the pane caret and the refusals of the
// movement rule.

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "control/editing/caret_geometry.h"
#include "control/editing/caret_placement_state.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_public.h"
#include "control/editing/para_cursor.h"
#include "tests/control/editing/edit_engine_fixture.h"

namespace vlk::testing {
namespace {

// A view with the focus that records what the placement tells it.
class RecordingView : public IEditViewSite {
public:
    bool HasFocus() const override { return true; }
    int32_t DefaultScreenType() const override { return draft ? 0 : 1; }
    int32_t ActiveTileScreenType() const override { return draft ? 0 : 1; }
    void RemoveSlot(int32_t id) override {
        numbers.erase(id);
        labels.erase(id);
    }
    void AddNumberSlot(int32_t id, int32_t) override { numbers[id] = 0; }
    void AddLabelSlot(int32_t id, int32_t, std::u16string_view text) override { labels[id] = std::u16string(text); }
    void SetNumberSlot(int32_t id, int32_t value) override { numbers[id] = value; }
    void MakePaneCaret(int32_t width, int32_t height) override { size = {width, height}; }
    void MovePaneCaret(int32_t page, int32_t x, int32_t y) override {
        caretPage = page;
        caretPoint = {x, y};
    }
    void ScrollIntoView(int32_t, const CALayoutRect& rect, int32_t, bool) override { scrolled = rect; }
    bool GetShownPapers(int32_t& first, int32_t& last) const override {
        first = 0;
        last = 0;
        return true;
    }
    void RedrawPage(int32_t page) override { redrawnPages.push_back(page); }
    void RedrawView(int32_t mode) override { redrawnViews.push_back(mode); }

    bool draft = false;
    std::map<int32_t, int32_t> numbers;
    std::map<int32_t, std::u16string> labels;
    CALayoutPoint size;
    int32_t caretPage = -1;
    CALayoutPoint caretPoint;
    CALayoutRect scrolled;
    std::vector<int32_t> redrawnPages;
    std::vector<int32_t> redrawnViews;
};

class CaretPlacementTest : public EditEngineFixture {
protected:
    void SetUp() override {
        EditEngineFixture::SetUp();
        SetBodyText(u"abcdef\nghij\n\nklm");
        EditRoot().SetViewSite(&view);
        ASSERT_EQ(Caret().GetFunctionMode(), 1);  // the control's function mode 1
        ASSERT_EQ(Caret().GetCaretKind(), caret_kind::kText);
    }
    void TearDown() override {
        EditRoot().SetViewSite(nullptr);
        EditEngineFixture::TearDown();
    }

    CEditCaret& Caret() { return EditRoot().GetCaret(); }
    // Places the caret at a character index of the body text.
    int32_t PlaceAt(int32_t index) {
        Caret().GetPosition().CharIndex = index;
        Caret().SetState2Bits(caret_state2::kStale);
        return Caret().PlaceCaret(0);
    }

    RecordingView view;
};

TEST_F(CaretPlacementTest, TheCaretStandsOnTheItemOfItsIndex) {
    struct Case {
        int32_t index;
        int32_t line;
        int32_t item;
    };
    const Case cases[] = {{0, 0, 0}, {3, 0, 3}, {6, 0, 6}, {7, 1, 0}, {9, 1, 2}, {12, 2, 0}, {13, 3, 0}, {16, 3, 3}};
    for (const Case& c : cases) {
        ASSERT_EQ(PlaceAt(c.index), 1) << c.index;
        const CTextPos& pos = Caret().GetPosition();
        EXPECT_EQ(pos.Line, c.line) << c.index;
        EXPECT_EQ(pos.Item, c.item) << c.index;
        EXPECT_EQ(pos.CharIndex, c.index);
        EXPECT_EQ(pos.Page, 0);
        EXPECT_EQ(Caret().StoredLayoutKey().Kind, layout_kind::kBody);
    }
}

TEST_F(CaretPlacementTest, RememberedXIsTheItemsMiddleAtMost100In) {
    for (const int32_t index : {0, 2, 9}) {
        ASSERT_EQ(PlaceAt(index), 1);
        CParaCursor& cursor = Caret().GetCursor();
        ASSERT_EQ(cursor.SeekPara(Caret().GetPosition().Line), Caret().GetPosition().Line);
        CALayoutPoint origin;
        ASSERT_EQ(cursor.GetLineOrigin(Caret().GetPosition().Item, origin, false), 1);
        const int32_t width = cursor.GetLineSize(Caret().GetPosition().Item).Width;
        EXPECT_EQ(Caret().GetRememberedX(), origin.X + std::min((width + 1) / 2, 100)) << index;
    }
    // A quiet placement keeps it.
    const int32_t kept = Caret().GetRememberedX();
    Caret().SetStateBits(caret_state::kQuietPlacement);
    ASSERT_EQ(PlaceAt(1), 1);
    EXPECT_EQ(Caret().GetRememberedX(), kept);
}

TEST_F(CaretPlacementTest, CaretWidthByShapeAndView) {
    struct Case {
        int32_t shape;
        bool draft;
        bool thick;
    };
    const Case cases[] = {{2, false, true}, {2, true, false}, {1, false, true}, {1, true, true}, {0, false, false}};
    for (const Case& c : cases) {
        view.draft = c.draft;
        EditRoot().RefreshViewFlags();
        Caret().SetShape(c.shape);
        ASSERT_EQ(PlaceAt(2), 1);
        CParaCursor& cursor = Caret().GetCursor();
        const int32_t itemWidth = cursor.GetLineSize(2).Width;
        EXPECT_EQ(view.size.X, c.thick ? kThickCaretWidth : itemWidth) << c.shape << " " << c.draft;
        EXPECT_EQ(Caret().GetPlacementState().LastSize.X, view.size.X);
    }
}

TEST_F(CaretPlacementTest, StatusLineShowsPageLineAndColumn) {
    EditRoot().SyncViewState();  // the caret's area changed: the slots are made again
    ASSERT_EQ(PlaceAt(9), 1);
    EXPECT_EQ(view.labels[21], u"\uFF8D\uFF9F\uFF70\uFF7C\uFF9E");
    EXPECT_EQ(view.labels[23], u"\u884C");
    EXPECT_EQ(view.labels[25], u"\u5B57");
    EXPECT_EQ(view.numbers[20], 1);
    EXPECT_EQ(view.numbers[22], 2);
    EXPECT_EQ(view.numbers[24], 3);
    ASSERT_EQ(PlaceAt(14), 1);
    EXPECT_EQ(view.numbers[22], 4);
    EXPECT_EQ(view.numbers[24], 2);
    EXPECT_EQ(view.caretPage, 0);
}

TEST_F(CaretPlacementTest, TheMovementRuleRefusesAnotherLine) {
    ASSERT_EQ(PlaceAt(2), 1);
    const CTextPos before = Caret().GetPosition();
    Caret().SetRuleWord(caret_rule::kKeepLine);
    CParaCursor& cursor = Caret().GetCursor();
    ASSERT_EQ(cursor.SeekPara(1), 1);
    EXPECT_EQ(Caret().PlaceAtLine(nullptr, 1, 0, 0, 0, 0), 0);
    EXPECT_EQ(Caret().GetError(), caret_error::kPlacementRefused);
    EXPECT_EQ(Caret().GetPosition(), before);
    ASSERT_EQ(cursor.SeekPara(0), 0);
    EXPECT_EQ(Caret().PlaceAtLine(nullptr, 4, 0, 0, 0, 0), 1) << "the same line is accepted";
    Caret().SetRuleWord(caret_rule::kKeepItem);
    EXPECT_EQ(Caret().PlaceAtLine(nullptr, 5, 0, 0, 0, 0), 0);
}

TEST_F(CaretPlacementTest, ACaretInATextThatIsGoneReturnsToTheBody) {
    ASSERT_EQ(PlaceAt(9), 1);
    Caret().GetPosition().TextId = 77;  // no store holds it
    ASSERT_EQ(Caret().PlaceCaret(0), 1);
    EXPECT_EQ(Caret().GetPosition().TextId, CTextPos::kBodyText);
    EXPECT_EQ(Caret().GetPosition().Line, 0);
    EXPECT_EQ(Caret().GetPosition().Item, 0);
}

TEST_F(CaretPlacementTest, FieldFlagsAreSetWithoutFields) {
    ASSERT_EQ(PlaceAt(1), 1);
    for (const int32_t flag : {38, 39, 45, 46, 47, 48, 49, 56, 57, 58}) {
        EXPECT_TRUE(Control().TestStatusFlag(flag)) << flag;
    }
    EXPECT_FALSE(Control().TestStatusFlag(5));
    EXPECT_FALSE(Control().TestStatusFlag(33));
}

TEST_F(CaretPlacementTest, CaretBoxQuestions) {
    ASSERT_EQ(PlaceAt(2), 1);
    EXPECT_EQ(Caret().GetPaperIndex(), 0);
    const CALayoutPoint caretPoint = Caret().GetPoint();
    EXPECT_EQ(Caret().IsPointInCaretBox(caretPoint.X, caretPoint.Y - 10, 0), 1);
    EXPECT_EQ(Caret().IsPointInCaretBox(caretPoint.X, caretPoint.Y - 10, 1), 0) << "another paper";
    view.draft = true;
    EditRoot().RefreshViewFlags();
    EXPECT_EQ(Caret().IsPointInCaretBox(caretPoint.X, caretPoint.Y - 10, 0), 0) << "never in the draft view";
}

TEST_F(CaretPlacementTest, AnyPositionPlacesTheCaretOnTheText) {
    struct Case {
        uint16_t text;
        int32_t page;
        int32_t index;
        int32_t item;
        int32_t line;
    };
    const Case cases[] = {
        {0, 0, 1 << 30, 5, 2},      {0, -3, -7, -5, 1 << 30}, {0, 1 << 30, 3, 1 << 30, -1},
        {0xFFFF, 0, 2, 0, 0},       {5, 2, 1, 1, 1},          {0, 0, -1, 1 << 30, 3},
    };
    for (const Case& c : cases) {
        CTextPos& pos = Caret().GetPosition();
        pos.TextId = c.text;
        pos.Page = c.page;
        pos.CharIndex = c.index;
        pos.Item = c.item;
        pos.Line = c.line;
        Caret().SetState2Bits(caret_state2::kStale);
        if (Caret().PlaceCaret(0) == 1) {
            EXPECT_GE(Caret().GetPosition().Line, 0) << c.index;
            EXPECT_LE(Caret().GetPosition().Line, 3) << c.index;
            EXPECT_GE(Caret().GetPosition().CharIndex, 0) << c.index;
            EXPECT_LE(Caret().GetPosition().CharIndex, 16) << c.index;
        }
        ASSERT_EQ(PlaceAt(4), 1) << "the caret is placed again after " << c.index;
        EXPECT_EQ(Caret().GetPosition().Line, 0);
        EXPECT_EQ(Caret().GetPosition().Item, 4);
    }
}

TEST_F(CaretPlacementTest, RedrawOfTheShownPages) {
    CParaCursor cursor(State());
    cursor.RedrawShownPages();
    EXPECT_EQ(view.redrawnPages, std::vector<int32_t>{0}) << "the one page of paper 0";
    EXPECT_TRUE(view.redrawnViews.empty());
    view.draft = true;
    EditRoot().RefreshViewFlags();
    cursor.RedrawShownPages();
    EXPECT_EQ(view.redrawnViews, std::vector<int32_t>{0});
    EXPECT_EQ(view.redrawnPages.size(), 1u);
}

}  // namespace
}  // namespace vlk::testing
