// Placing the caret over laid-out body text: where it stands, the x vertical moves keep, its
// size by shape and view, the status-line slots, the pane caret and the refusals of the
// movement rule.

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "control/document/document_engine.h"
#include "control/document/document_model.h"
#include "control/editing/caret_geometry.h"
#include "control/editing/caret_placement_state.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_controller_site.h"
#include "control/editing/edit_public.h"
#include "control/editing/para_cursor.h"
#include "control/editing/para_table.h"
#include "control/layout/line_records.h"
#include "control/textstore/text_accessor.h"
#include "control/textstore/text_position_table.h"
#include "control/textstore/text_store.h"
#include "tests/control/editing/edit_engine_fixture.h"

namespace vlk::testing {
namespace {

// A view with the focus that records what the placement tells it.
class RecordingView : public IEditViewSite {
public:
    bool HasFocus() const override { return true; }
    // One flag answers both screen type questions. Tests that change it afterwards call
    // RefreshViewFlags, so that the edit root takes up the new type before the next check.
    int32_t DefaultScreenType() const override { return draft ? 0 : 1; }
    int32_t ActiveTileScreenType() const override { return draft ? 0 : 1; }
    // An id may belong to either kind of slot, so it is erased from both maps. Erasing an id that
    // a map doesn't hold does nothing.
    void RemoveSlot(int32_t id) override {
        numbers.erase(id);
        labels.erase(id);
    }
    // A new number slot reads 0 until SetNumberSlot gives it a value. The position numbers the
    // tests expect start at 1, so a slot that was made but never filled would fail them.
    void AddNumberSlot(int32_t id, int32_t) override { numbers[id] = 0; }
    void AddLabelSlot(int32_t id, int32_t, std::u16string_view text) override { labels[id] = std::u16string(text); }
    void SetNumberSlot(int32_t id, int32_t value) override { numbers[id] = value; }
    // Width is kept as X and height as Y, so the width checks below read size.X.
    void MakePaneCaret(int32_t width, int32_t height) override { size = {width, height}; }
    void MovePaneCaret(int32_t page, int32_t x, int32_t y) override {
        caretPage = page;
        caretPoint = {x, y};
    }
    void ScrollIntoView(int32_t, const CALayoutRect& rect, int32_t, bool) override { scrolled = rect; }
    // First and last are both 0, a closed span of one paper. This is why a redraw of the shown
    // pages is expected to name one page.
    bool GetShownPapers(int32_t& first, int32_t& last) const override {
        first = 0;
        last = 0;
        return true;
    }
    void RedrawPage(int32_t page) override { redrawnPages.push_back(page); }
    void RedrawView(int32_t mode) override { redrawnViews.push_back(mode); }
    void HidePaneCaret() override { ++hides; }
    bool SetSheetHint(const SheetHint& hint) override {
        sheetHints.push_back(hint.second);
        return true;
    }
    int32_t StatusPaneCount() const override { return panes; }
    // Kept in order and with repeats, because the kind change test checks the whole sequence,
    // including the closing -1.
    void SelectStatusPane(int32_t pane) override { selectedPanes.push_back(pane); }

    bool draft = false;
    std::map<int32_t, int32_t> numbers;
    std::map<int32_t, std::u16string> labels;
    CALayoutPoint size;
    // Starts at -1, which is no page, so a reading of 0 shows that the caret's place was really
    // reported to the view.
    int32_t caretPage = -1;
    CALayoutPoint caretPoint;
    CALayoutRect scrolled;
    std::vector<int32_t> redrawnPages;
    std::vector<int32_t> redrawnViews;
    int32_t hides = 0;
    std::vector<int32_t> sheetHints;
    int32_t panes = 1;
    std::vector<int32_t> selectedPanes;
};

// A controller that records where it was asked to place the caret.
class PlacingController : public IEditControllerSite {
public:
    // Accepts every point. Since each call adds one entry, the size of placedAt also tells how
    // often the caret handed its placement over.
    int32_t PlaceAtPoint(int32_t x, int32_t y) override {
        placedAt.push_back({x, y});
        return 1;
    }
    std::vector<CALayoutPoint> placedAt;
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
        // The view is a member of this class and is destroyed before the base fixture's members,
        // so it is detached before the base tears down the engine.
        EditRoot().SetViewSite(nullptr);
        EditEngineFixture::TearDown();
    }

    CEditCaret& Caret() { return EditRoot().GetCaret(); }
    // Places the caret at a character index of the body text.
    int32_t PlaceAt(int32_t index) {
        Caret().GetPosition().CharIndex = index;
        // Only the index was written; line and item still describe the former place. The stale bit
        // marks them as outdated, so PlaceCaret works them out from the index instead of keeping
        // them.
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
        // GetLineOrigin and GetLineSize take an item but no line, so the cursor must first be
        // moved to the caret's line. Without this they would answer for whichever line it was on.
        ASSERT_EQ(cursor.SeekPara(Caret().GetPosition().Line), Caret().GetPosition().Line);
        CALayoutPoint origin;
        ASSERT_EQ(cursor.GetLineOrigin(Caret().GetPosition().Item, origin, false), 1);
        const int32_t width = cursor.GetLineSize(Caret().GetPosition().Item).Width;
        // Half the width is rounded up and capped at 100. An item 81 wide adds 41 to its left
        // edge, while one 300 wide adds 100 and not 150.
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
    // Shape 2 is thick in the page view but as wide as the item in the draft view, shape 1 is
    // thick in both, and shape 0 takes the item's width. The loop goes back and forth between the
    // views, so the flags have to be refreshed for each case.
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
    // This is a copy, not a reference, so it still holds the old place when it is compared after
    // the refused placement.
    const CTextPos before = Caret().GetPosition();
    Caret().SetRuleWord(caret_rule::kKeepLine);
    CParaCursor& cursor = Caret().GetCursor();
    ASSERT_EQ(cursor.SeekPara(1), 1);
    EXPECT_EQ(Caret().PlaceAtLine(nullptr, 1, 0, 0, 0, 0), 0);
    EXPECT_EQ(Caret().GetError(), caret_error::kPlacementRefused);
    EXPECT_EQ(Caret().GetPosition(), before);
    ASSERT_EQ(cursor.SeekPara(0), 0);
    EXPECT_EQ(Caret().PlaceAtLine(nullptr, 4, 0, 0, 0, 0), 1) << "the same line is accepted";
    // The accepted call left the caret on item 4, so asking for item 5 of the same line breaks the
    // stricter rule although the line is unchanged.
    Caret().SetRuleWord(caret_rule::kKeepItem);
    EXPECT_EQ(Caret().PlaceAtLine(nullptr, 5, 0, 0, 0, 0), 0);
}

TEST_F(CaretPlacementTest, ACaretInATextThatIsGoneReturnsToTheBody) {
    ASSERT_EQ(PlaceAt(9), 1);
    Caret().GetPosition().TextId = 77;  // no store holds it
    ASSERT_EQ(Caret().PlaceCaret(0), 1);
    EXPECT_EQ(Caret().GetPosition().TextId, CTextPos::kBodyText);
    // The caret goes to the start of the body and not to index 9, which is still in the position:
    // that index counted characters in the other text and means nothing here.
    EXPECT_EQ(Caret().GetPosition().Line, 0);
    EXPECT_EQ(Caret().GetPosition().Item, 0);
}

TEST_F(CaretPlacementTest, FieldFlagsAreSetWithoutFields) {
    ASSERT_EQ(PlaceAt(1), 1);
    for (const int32_t flag : {38, 39, 45, 46, 47, 48, 49, 56, 57, 58}) {
        EXPECT_TRUE(Control().TestStatusFlag(flag)) << flag;
    }
    // Two flags outside the list stay clear, which shows that the placement sets chosen flags and
    // not the whole range.
    EXPECT_FALSE(Control().TestStatusFlag(5));
    EXPECT_FALSE(Control().TestStatusFlag(33));
}

TEST_F(CaretPlacementTest, CaretBoxQuestions) {
    ASSERT_EQ(PlaceAt(2), 1);
    EXPECT_EQ(Caret().GetPaperIndex(), 0);
    const CALayoutPoint caretPoint = Caret().GetPoint();
    // The point 10 above the caret's own point has to lie in the box, so the box reaches upwards
    // from that point. The last argument is the paper, and it must match the caret's.
    EXPECT_EQ(Caret().IsPointInCaretBox(caretPoint.X, caretPoint.Y - 10, 0), 1);
    EXPECT_EQ(Caret().IsPointInCaretBox(caretPoint.X, caretPoint.Y - 10, 1), 0) << "another paper";
    view.draft = true;
    EditRoot().RefreshViewFlags();
    // Point and paper are the same as in the first question; only the view has changed, so the
    // answer 0 can come from nothing else.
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
    // Each case puts fields together that contradict each other or lie far outside the text: an
    // index of 1 << 30 beside a likely item and line, negative pages and items, text ids other
    // than the body's. The placement must cope with any of them being wrong.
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
    // In the draft view the redraw goes to the view as a whole, with mode 0, instead of page by
    // page. The page list keeps its one entry from the first call, which the next check confirms.
    EXPECT_EQ(view.redrawnViews, std::vector<int32_t>{0});
    EXPECT_EQ(view.redrawnPages.size(), 1u);
}

TEST_F(CaretPlacementTest, AViewInstalledAnewGetsTheLabelledPositionSlotsAtTheNextPlacement) {
    RecordingView other;
    EditRoot().SetViewSite(&other);
    // The new view starts with no slots. Unlike the status line test above, nothing calls
    // SyncViewState in between, so installing the view must itself be enough for this placement to
    // make them.
    ASSERT_EQ(PlaceAt(9), 1);
    EXPECT_EQ(other.labels[21], u"\uFF8D\uFF9F\uFF70\uFF7C\uFF9E");
    EXPECT_EQ(other.labels[23], u"\u884C");
    EXPECT_EQ(other.labels[25], u"\u5B57");
    EXPECT_EQ(other.numbers[24], 3);
    // The local view ends with this test body, before TearDown runs, so the fixture's view is put
    // back while the other one still exists.
    EditRoot().SetViewSite(&view);
}

TEST_F(CaretPlacementTest, RefreshAndRepositionPlaceTheCaretFromItsIndexAndLeaveNoBitsBehind) {
    struct Case {
        const char* name;
        int32_t (*run)(CEditCaret&);
        bool frozen;
        int32_t hides;
        bool fromFreePosition;  // only a reposition leaves a free position
    };
    // The lambdas capture nothing, which lets them convert to the plain function pointer in Case.
    // A frozen caret is still placed, but its pane caret isn't hidden, so that case expects 0
    // hides.
    const Case cases[] = {
        {"refresh", [](CEditCaret& caret) { return caret.RefreshCaret(); }, false, 1, false},
        {"reposition", [](CEditCaret& caret) { return caret.Reposition(); }, false, 1, true},
        {"frozen reposition", [](CEditCaret& caret) { return caret.Reposition(); }, true, 0, true},
    };
    constexpr uint32_t kRefreshBits = caret_state::kDirectionHint | caret_state::kRefreshing | caret_state::kSheetRefresh;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(PlaceAt(0), 1);
        view.hides = 0;
        Caret().GetPosition().CharIndex = 9;
        Caret().SetState2Bits(caret_state2::kStale);
        if (c.fromFreePosition) Caret().SetState2Bits(caret_state2::kFreePosition);
        if (c.frozen) Caret().SetStateBits(caret_state::kFrozen);
        EXPECT_EQ(c.run(Caret()), 1);
        EXPECT_EQ(Caret().GetPosition().Line, 1);
        EXPECT_EQ(Caret().GetPosition().Item, 2);
        EXPECT_EQ(view.hides, c.hides);
        EXPECT_EQ(Caret().GetState() & kRefreshBits, 0u);
        EXPECT_EQ(Caret().GetState2() & caret_state2::kFreePosition, 0u);
        EXPECT_EQ((Caret().GetState() & caret_state::kFrozen) != 0, c.frozen);
        // The frozen bit is expected to outlive the reposition, so it is cleared here to keep it
        // from reaching the next case.
        Caret().ClearStateBits(caret_state::kFrozen);
    }
}

TEST_F(CaretPlacementTest, RestoreAfterEditPlacesTheCaretOnlyWhenAnEditLeftItPending) {
    ASSERT_EQ(PlaceAt(0), 1);
    view.sheetHints.clear();
    Caret().GetPosition().CharIndex = 14;
    Caret().SetState2Bits(caret_state2::kStale);
    Caret().RestoreAfterEdit();
    EXPECT_EQ(Caret().GetPosition().Line, 0);  // no edit pending: nothing
    EXPECT_TRUE(view.sheetHints.empty());

    Caret().SetStateBits(caret_state::kEditPending | caret_state::kSavedFrozen | caret_state::kSheetRefresh);
    Caret().RestoreAfterEdit();
    EXPECT_EQ(Caret().GetPosition().Line, 3);
    EXPECT_EQ(Caret().GetPosition().Item, 1);
    EXPECT_FALSE(view.sheetHints.empty());  // the sheet is told the caret's paper
    EXPECT_EQ(Caret().GetState() & caret_state::kFrozen, 0u);
    EXPECT_NE(Caret().GetState() & caret_state::kSheetRefresh, 0u);  // kept across the restore
}

TEST_F(CaretPlacementTest, AChangeOfKindPlacesTheCaretForItsNewKindAndRebuildsEveryPanesSlots) {
    PlacingController controller;
    EditRoot().SetControllerSite(&controller);
    ASSERT_EQ(PlaceAt(1), 1);
    const CALayoutPoint atItem1 = Caret().GetPoint();
    // The caret is moved away to item 4 before the kind changes. If it later returns to item 1,
    // that can only come from the point passed in and not from a remembered place.
    ASSERT_EQ(PlaceAt(4), 1);
    ASSERT_NE(Caret().GetPoint().X, atItem1.X);

    // From the ruled-line cursor back to the text caret: the item nearest the point.
    Caret().SetCaretKind(caret_kind::kRuledLine);
    view.panes = 2;
    // Emptied so that the list holds only what the next kind change selects: each of the two panes
    // in turn, then -1.
    view.selectedPanes.clear();
    Caret().SetCaretKind(caret_kind::kText, true, &atItem1);
    EXPECT_EQ(Caret().GetPosition().Line, 0);
    EXPECT_EQ(Caret().GetPosition().Item, 1);
    EXPECT_EQ(view.selectedPanes, (std::vector<int32_t>{0, 1, -1}));
    EXPECT_EQ(view.labels[25], u"\u5B57");

    // To no caret: the controller places at the point; without restore nothing is placed.
    Caret().SetCaretKind(caret_kind::kNone, true, &atItem1);
    ASSERT_EQ(controller.placedAt.size(), 1u);
    EXPECT_EQ(controller.placedAt[0].X, atItem1.X);
    EXPECT_EQ(controller.placedAt[0].Y, atItem1.Y);
    // These two changes give neither the restore flag nor a point. The controller's list must stay
    // at one entry even though the caret becomes kNone again.
    Caret().SetCaretKind(caret_kind::kText);
    Caret().SetCaretKind(caret_kind::kNone);
    EXPECT_EQ(controller.placedAt.size(), 1u);
    Caret().SetCaretKind(caret_kind::kText);
    // The controller is local to this test, so it is detached before it goes out of scope.
    EditRoot().SetControllerSite(nullptr);
}

TEST_F(CaretPlacementTest, TheCaretsCurrentRangeCountsAsARange) {
    EXPECT_FALSE(Caret().HasRange());
    ASSERT_EQ(Caret().BeginRange(CEditCaret::kRangeTypeDefault), 1);
    // The caret hasn't moved since the range began, so a range counts from its beginning and not
    // only once it covers text.
    EXPECT_TRUE(Caret().HasRange());
    Caret().DropCurrentRange();
    EXPECT_FALSE(Caret().HasRange());
}

TEST_F(CaretPlacementTest, LoadingALineSetsTheCurrentMarkToTheCaretAndALaidOutLineReconcilesTheCaret) {
    EXPECT_EQ(State().GetCaretLink(), &Caret());
    ASSERT_EQ(PlaceAt(9), 1);
    CDocumentModel* model = GetDocumentModel(Control());
    ASSERT_NE(model, nullptr);
    CTextPositionTable* marks = model->GetPositionTable(1);
    ASSERT_NE(marks, nullptr);
    marks->SetCurrentMarkPlace(Body()->GetId(), 2);
    ASSERT_NE(Caret().GetCursor().GetTable().GetLineLayout(3, false), nullptr);
    EXPECT_EQ(marks->GetCurrentMark().storeId, Body()->GetId());
    EXPECT_EQ(marks->GetCurrentMark().position, 9);

    // An insertion before the caret moves the mark; the caret follows it when told.
    ASSERT_EQ(Body()->InsertChars(0, 2, u"xy"), 2);
    EXPECT_EQ(marks->GetCurrentMark().position, 11);
    // Cleared first, so that finding the bit set at the end proves that SyncAreaPosition set it:
    // the index has changed, and line and item must be worked out again.
    Caret().ClearState2Bits(caret_state2::kStale);
    Caret().SyncAreaPosition();
    EXPECT_EQ(Caret().GetCharIndex(), 11);
    EXPECT_NE(Caret().GetState2() & caret_state2::kStale, 0u);
}

TEST_F(CaretPlacementTest, ACaretWithoutACharacterIndexKeepsItsPlaceWhenALineIsLaidOutAnew) {
    // The ruled-line caret stands by line and item: the current mark still holds the place an
    // earlier caret gave it, moved on by the edits since, and is not the caret's.
    ASSERT_EQ(PlaceAt(9), 1);
    CTextPositionTable* marks = GetDocumentModel(Control())->GetPositionTable(1);
    ASSERT_NE(marks, nullptr);
    marks->SetCurrentMarkPlace(Body()->GetId(), 2);
    // An index of -1 means the caret has none. The mark stands at 2, so a caret that wrongly
    // followed it would read 2, and its stale bit would make the next placement move it there.
    Caret().GetPosition().CharIndex = -1;
    Caret().ClearState2Bits(caret_state2::kStale);
    Caret().SyncAreaPosition();
    EXPECT_EQ(Caret().GetCharIndex(), -1);
    EXPECT_EQ(Caret().GetState2() & caret_state2::kStale, 0u);
}

TEST_F(CaretPlacementTest, LoadingALineThatWasFlaggedLaysItOutAnewAndReconcilesTheCaretOnce) {
    ASSERT_EQ(PlaceAt(9), 1);
    CTextPositionTable* marks = GetDocumentModel(Control())->GetPositionTable(1);
    ASSERT_NE(marks, nullptr);
    // While the caret rereads its area the load leaves the current mark where it stands.
    Caret().SetState2Bits(caret_state2::kAreaReread);
    CParaTable& table = Caret().GetCursor().GetTable();

    // An overwrite in line 3 leaves it flagged for re-layout; its load lays it out again.
    Caret().GetCursor().NoteOverwritten(14, 3, 1);
    ASSERT_NE(BodyArea()->IsLineFlaggedForRelayout(3), 0);
    // The caret's index is 9 and the mark is put at 11. When the load lays the flagged line out
    // again, the caret takes the mark's position, so 11 shows that the reconciling took place.
    marks->SetCurrentMarkPlace(Body()->GetId(), 11);
    const CALineItemArray* items = table.GetLineLayout(3, false);
    ASSERT_NE(items, nullptr);
    EXPECT_EQ(BodyArea()->IsLineFlaggedForRelayout(3), 0);
    // This field reports whether the load just made laid the line out again. It goes back to 0 on
    // later loads of an unflagged line, as the loop below checks.
    EXPECT_EQ(items->ShiftedOnLoad, 1);
    EXPECT_EQ(items->LoadedLine, 3);
    EXPECT_EQ(Caret().GetCharIndex(), 11);

    // Loads of lines that were not laid out again leave the caret where it is.
    marks->SetCurrentMarkPlace(Body()->GetId(), 5);
    for (const int32_t line : {3, 1}) {
        items = table.GetLineLayout(line, false);
        ASSERT_NE(items, nullptr) << line;
        EXPECT_EQ(items->ShiftedOnLoad, 0) << line;
        EXPECT_EQ(Caret().GetCharIndex(), 11) << line;
    }
}

}  // namespace
}  // namespace vlk::testing
