// Placing the caret at points, the page and line scroll that keep it in the window, the saved
// place around undo, and the caret's position record and words.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "control/editing/edit_caret.h"
#include "control/editing/edit_public.h"
#include "control/editing/edit_view_site.h"
#include "control/editing/range_unit.h"
#include "tests/control/editing/caret_move_fixture.h"

namespace vlk::testing {
namespace {

constexpr char16_t kScrolledLines[] = u"abcdefghij\nklm\nnop";

// A sheet whose scroll moves or not as told, 1000 pixels square, whose every client point shows
// one configured page point; it records the client points asked for.
class ScrollSheetSite final : public IEditViewSite {
public:
    bool scrolls = false;
    int32_t page = 0;
    CALayoutPoint shown;
    std::vector<std::pair<bool, int32_t>> scrollsAsked;
    int32_t scrollsIntoView = 0;
    mutable std::vector<plat::gfx::Point> pointsAsked;

    bool ScrollActiveSheet(bool horizontal, int32_t code) override {
        scrollsAsked.emplace_back(horizontal, code);
        return scrolls;
    }
    void ScrollIntoView(int32_t, const CALayoutRect&, int32_t, bool) override { ++scrollsIntoView; }
    bool GetActiveSheetClient(plat::gfx::Rect& client) const override {
        client = {0, 0, 1000, 1000};
        return true;
    }
    bool ClientToPage(plat::gfx::Point point, int32_t& outPage, CALayoutPoint& out) const override {
        pointsAsked.push_back(point);
        outPage = page;
        out = shown;
        return true;
    }
    bool PageToClient(int32_t, const CALayoutPoint&, plat::gfx::Point& out) const override {
        out = {400, 2000};  // below the window
        return true;
    }
};

class CaretPlaceTest : public CaretMoveFixture {
protected:
    void SetUp() override {
        CaretMoveFixture::SetUp();
        Load(kScrolledLines);
    }
    void TearDown() override {
        if (edit_ != nullptr) edit_->SetViewSite(nullptr);
        CaretMoveFixture::TearDown();
    }
    void StandAt(Place place) { ASSERT_EQ(Caret().MoveTo(place.item, place.line, -1, -1, 0, 1), 1); }
    // The page point of a place.
    CALayoutPoint PointOf(Place place) {
        StandAt(place);
        return Caret().GetPoint();
    }
};

TEST_F(CaretPlaceTest, APageScrollThatMovesNothingAnswers0AndKeepsTheCaret) {
    CEditCaret& caret = Caret();
    StandAt({1, 2});
    ScrollSheetSite sheet;
    sheet.shown = caret.GetPoint();
    edit_->SetViewSite(&sheet);
    EXPECT_EQ(caret.PageScroll(1), 0);
    EXPECT_EQ(PlaceOf(caret), (Place{1, 2}));
    ASSERT_EQ(sheet.scrollsAsked.size(), 1u);
    EXPECT_EQ(sheet.scrollsAsked[0], (std::pair<bool, int32_t>{false, 3}));  // vertical page on
    // Without a sheet nothing scrolls either.
    edit_->SetViewSite(nullptr);
    EXPECT_EQ(caret.PageScroll(0), 0);
    EXPECT_EQ(PlaceOf(caret), (Place{1, 2}));
    EXPECT_EQ(caret.PageScroll(7), 0);
}

TEST_F(CaretPlaceTest, APageScrollTakesTheCaretToTheEdgeLineOfTheNewView) {
    CEditCaret& caret = Caret();
    ScrollSheetSite sheet;
    sheet.shown = PointOf({2, 1});
    sheet.scrolls = true;
    StandAt({0, 0});
    edit_->SetViewSite(&sheet);
    EXPECT_EQ(caret.PageScroll(1), 1);
    EXPECT_EQ(PlaceOf(caret), (Place{2, 1}));
    EXPECT_EQ(sheet.scrollsIntoView, 0) << "the view has moved already";
    // Down: 8 pixels below the window's top; up: 8 above its bottom.
    ASSERT_FALSE(sheet.pointsAsked.empty());
    EXPECT_EQ(sheet.pointsAsked.back().y, 8);
    EXPECT_EQ(caret.PageScroll(0), 1);
    EXPECT_EQ(sheet.pointsAsked.back().y, 992);
}

TEST_F(CaretPlaceTest, ThePageKeysSelectAsAMoveDoes) {
    CEditCaret& caret = Caret();
    ScrollSheetSite sheet;
    sheet.shown = PointOf({2, 1});
    sheet.scrolls = true;
    StandAt({0, 1});
    edit_->SetViewSite(&sheet);
    // Extending: a range begins at the caret and follows it to the new view's edge line.
    EXPECT_EQ(caret.PageScrollKey(1, CEditCaret::kSelectExtend), 1);
    EXPECT_EQ(PlaceOf(caret), (Place{2, 1}));
    ASSERT_NE(caret.GetCurrentRange(), nullptr);
    EXPECT_EQ(caret.GetCurrentRange()->GetStartPos().Line, 0);
    EXPECT_EQ(caret.GetCurrentRange()->GetEndPos().Line, 2);
    // Plain: the range goes, whether the view moved or not.
    sheet.scrolls = false;
    EXPECT_EQ(caret.PageScrollKey(0, CEditCaret::kSelectPlain), 0);
    EXPECT_EQ(caret.GetCurrentRange(), nullptr);
    EXPECT_EQ(PlaceOf(caret), (Place{2, 1}));
}

TEST_F(CaretPlaceTest, ALineScrollPlacesACaretThatLeftTheWindowInsideTheEdge) {
    CEditCaret& caret = Caret();
    ScrollSheetSite sheet;
    const CALayoutPoint target = PointOf({2, 1});
    sheet.shown = target;
    StandAt({0, 0});
    edit_->SetViewSite(&sheet);
    EXPECT_EQ(caret.LineScroll(1), 0);  // the view did not move
    EXPECT_EQ(PlaceOf(caret), (Place{0, 0}));
    sheet.scrolls = true;
    struct Case {
        int32_t direction;
        plat::gfx::Point asked;  // the caret was below the window: the middle across
    };
    const Case cases[] = {{0, {500, 992}}, {1, {500, 8}}, {2, {992, 500}}, {3, {8, 500}}};
    for (const Case& c : cases) {
        StandAt({0, 0});
        const int32_t result = caret.LineScroll(c.direction);
        EXPECT_EQ(sheet.pointsAsked.back(), c.asked) << c.direction;
        EXPECT_EQ(PlaceOf(caret), (Place{2, 1})) << c.direction;
        EXPECT_EQ(result, c.direction < 2 ? caret.GetPoint().Y : caret.GetPoint().X);
    }
    EXPECT_EQ(caret.LineScroll(4), 0);
}

TEST_F(CaretPlaceTest, AJumpWithoutScrollLeavesTheViewWhereItIs) {
    CEditCaret& caret = Caret();
    ScrollSheetSite sheet;
    edit_->SetViewSite(&sheet);
    CEditCaret::CJumpRecord record;
    record.noScroll = 1;
    ASSERT_EQ(caret.Jump(0, 2, 1, record), 1);
    EXPECT_EQ(PlaceOf(caret), (Place{2, 1}));
    EXPECT_EQ(sheet.scrollsIntoView, 0);
    record.noScroll = 0;
    ASSERT_EQ(caret.Jump(0, 1, 1, record), 1);
    EXPECT_GT(sheet.scrollsIntoView, 0);
}

TEST_F(CaretPlaceTest, TheSavedPlaceIsRestoredOnceAndWithoutOneTheCaretStays) {
    CEditCaret& caret = Caret();
    StandAt({1, 2});
    caret.SavePlace(2);
    EXPECT_TRUE(caret.HasSavedPlace());
    StandAt({2, 0});
    caret.RestorePlace();
    EXPECT_EQ(PlaceOf(caret), (Place{1, 2}));
    EXPECT_FALSE(caret.HasSavedPlace());
    caret.RestorePlace();
    EXPECT_EQ(PlaceOf(caret), (Place{1, 2}));
    // Kind 1: the line's start.
    caret.SavePlace(1);
    StandAt({0, 7});
    caret.RestorePlace();
    EXPECT_EQ(PlaceOf(caret), (Place{1, 0}));
    // Kind 3: the saved point, whatever item the saved position names.
    StandAt({2, 1});
    const CALayoutPoint point = caret.GetPoint();
    caret.SavePlace(3);
    StandAt({0, 7});
    caret.RestorePlace();
    EXPECT_EQ(PlaceOf(caret), (Place{2, 1}));
    EXPECT_EQ(caret.GetPoint(), point);
}

TEST_F(CaretPlaceTest, SwitchingToTheSamePlaceKindDoesNothing) {
    CEditCaret& caret = Caret();
    StandAt({1, 2});
    CEditCaret::CPlaceKindSwitch saved;
    caret.SwitchPlaceKind(caret.GetCaretKind(), saved);
    EXPECT_FALSE(saved.switched);
    caret.SwitchPlaceKindBack(saved, false);
    EXPECT_EQ(PlaceOf(caret), (Place{1, 2}));
    EXPECT_EQ(caret.GetCaretKind(), caret_kind::kText);
}

TEST_F(CaretPlaceTest, ThePositionRecordIsWrittenBigEndianWithItsEndRecord) {
    CEditCaret& caret = Caret();
    StandAt({2, 1});
    std::vector<uint8_t> record;
    caret.AppendPositionRecord(record);
    const CTextPos& pos = caret.GetPosition();
    std::vector<uint8_t> expected = {0, 0, 0, 20};
    for (const int32_t word : {pos.Page, pos.CharIndex, pos.Item, pos.Line, 0}) {
        for (int shift = 24; shift >= 0; shift -= 8) expected.push_back(static_cast<uint8_t>(word >> shift));
    }
    expected.insert(expected.end(), {0xFF, 0xFF, 0, 0});
    EXPECT_EQ(record, expected);
    // Read back, the record restores the place.
    StandAt({0, 0});
    ASSERT_EQ(caret.LoadSavedPosition(record), 1);
    ASSERT_EQ(caret.RestoreSavedPosition(), 1);
    EXPECT_EQ(PlaceOf(caret), (Place{2, 1}));
}

TEST_F(CaretPlaceTest, ThePositionWordsCapTheParagraphAndComeBackAsThePendingPlace) {
    CEditCaret& caret = Caret();
    StandAt({2, 1});
    uint16_t paragraph = 0;
    uint16_t offset = 0;
    caret.GetPositionWords(paragraph, offset);
    EXPECT_EQ(paragraph, 2);
    caret.SetPendingPosition(1, 2);
    ASSERT_TRUE(caret.HasSavedPosition());
    ASSERT_EQ(caret.RestoreSavedPosition(), 1);
    EXPECT_EQ(PlaceOf(caret), (Place{1, 2}));
    // A paragraph past the text is kept within it.
    caret.SetPendingPosition(40000, 0);
    ASSERT_EQ(caret.RestoreSavedPosition(), 1);
    EXPECT_EQ(caret.GetPosition().Line, 2);
}

}  // namespace
}  // namespace vlk::testing
