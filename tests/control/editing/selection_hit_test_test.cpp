// Whether a page point lies inside a selection, and the feedback the caret's range and mode
// objects draw after a placement.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "control/editing/edit_caret.h"
#include "control/editing/edit_public.h"
#include "control/editing/edit_range.h"
#include "control/editing/para_cursor.h"
#include "control/editing/point_position.h"
#include "control/editing/range_hit_test.h"
#include "control/editing/range_unit.h"
#include "control/editing/text_pos_geometry.h"
#include "tests/control/editing/edit_engine_fixture.h"
#include "tests/control/editing/edit_sites_fake.h"

namespace vlk::testing {
namespace {

// Checks which page points count as inside a selection, and which placements of the caret draw
// feedback. The hit tests turn a line and item into a page point and ask for the answer through
// the free functions and through the edit root's range list, which must agree. The feedback tests
// build on the same text and caret, but plug a logging view and controller into the edit root, so
// a drawing shows up as an entry in a vector. The logs grow over a test, so they are cleared just
// before the step whose drawing is checked.
class SelectionHitTest : public EditEngineFixture {
protected:
    void SetUp() override {
        EditEngineFixture::SetUp();
        SetBodyText(u"abcdef\nghij\n\nklm");
    }
    CEditCaret& Caret() { return EditRoot().GetCaret(); }
    // A page point inside item of line.
    CALayoutPoint PointOn(int32_t line, int32_t item) {
        // The point lies 20 units right of and below the item's origin, so it falls within the
        // item and not on the edge it shares with a neighbour. The origin check is an EXPECT
        // because ASSERT macros need a function that returns void.
        CParaCursor cursor(State());
        CTextPos pos;
        pos.Line = line;
        pos.Item = item;
        CALayoutPoint origin;
        EXPECT_EQ(GetPageOrigin(pos, cursor, origin), 1);
        return {origin.X + 20, origin.Y + 20};
    }
    static CTextPos At(int32_t line, int32_t item, int32_t index) {
        CTextPos pos;
        pos.Line = line;
        pos.Item = item;
        pos.CharIndex = index;
        return pos;
    }
};

TEST_F(SelectionHitTest, TheItemUnderAPointNamesItsPosition) {
    CParaCursor cursor(State());
    CTextPos pos;
    ASSERT_EQ(PositionAtPagePoint(cursor, 0, PointOn(1, 2), pos), 1);
    EXPECT_EQ(pos.Line, 1);
    EXPECT_EQ(pos.Item, 2);
    EXPECT_EQ(pos.CharIndex, 9);
    EXPECT_EQ(pos.TextId, CTextPos::kBodyText);
    EXPECT_EQ(PositionAtPagePoint(cursor, 0, {-50000, -50000}, pos), 0) << "no box there";
    EXPECT_EQ(PositionAtPagePoint(cursor, -1, PointOn(1, 2), pos), 0);
    EXPECT_EQ(PositionAtPagePoint(cursor, 7, PointOn(1, 2), pos), 0) << "no such page";
}

TEST_F(SelectionHitTest, ARangeHoldsThePointsOfItsCharacters) {
    CRangeUnit listed;
    listed.Begin(CRangeUnit::kTypeCharacters, At(1, 1, 8), At(1, 3, 10));
    const CRangeUnit* list[] = {&listed};
    CEditCaret& caret = Caret();
    ASSERT_EQ(caret.MoveTo(1, 0, -1, -1, 0, 1), 1);
    // Each extending move adds one character, so three of them from character 1 leave the open
    // range [1, 4) that the table relies on.
    for (int i = 0; i < 3; ++i) ASSERT_EQ(caret.Move(3, CEditCaret::kSelectExtend), 1);
    ASSERT_TRUE(caret.HasOpenRange());

    struct Case {
        int32_t line;
        int32_t item;
        int inside;
    };
    const Case cases[] = {
        {0, 0, 0}, {0, 1, 1}, {0, 3, 1}, {0, 4, 0},  // the caret's range [1, 4)
        {1, 0, 0}, {1, 1, 1}, {1, 2, 1}, {1, 3, 0},  // the listed range [8, 10)
        {3, 1, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(HitTestSelections(caret, list, 0, PointOn(c.line, c.item)), c.inside) << c.line << "/" << c.item;
    }
    EXPECT_EQ(HitTestSelections(caret, {}, 0, PointOn(1, 1)), 0) << "without the list";
    EXPECT_EQ(HitTestSelections(caret, list, 0, {-50000, 0}), 0);

    // The edit root's range list answers through the same test.
    CEditRange& ranges = EditRoot().GetRanges();
    EXPECT_EQ(ranges.HitTestPoint(0, PointOn(1, 1)), 0);
    auto held = std::make_unique<CRangeUnit>();
    held->Begin(CRangeUnit::kTypeCharacters, At(1, 1, 8), At(1, 3, 10));
    // Ownership passes to the list, and held is null from here on.
    ranges.Append(std::move(held));
    EXPECT_EQ(ranges.HitTestPoint(0, PointOn(1, 1)), 1);
    EXPECT_EQ(ranges.HitTestPoint(0, PointOn(0, 2)), 1) << "the caret's open range";
    EXPECT_EQ(ranges.HitTestPoint(0, PointOn(3, 1)), 0);

    // A range of another text, an empty one and one not set up hold nothing.
    CRangeUnit other;
    // Lines, items and indexes equal those of the listed range that held this point, which leaves
    // the text id as the one reason for the miss.
    CTextPos otherStart = At(1, 1, 8);
    otherStart.TextId = 1;
    CTextPos otherEnd = At(1, 3, 10);
    otherEnd.TextId = 1;
    other.Begin(CRangeUnit::kTypeCharacters, otherStart, otherEnd);
    CRangeUnit empty;
    // The end is not part of a character range, so equal start and end leave no character in it.
    empty.Begin(CRangeUnit::kTypeCharacters, At(1, 1, 8), At(1, 1, 8));
    const CRangeUnit unset;
    CParaCursor cursor(State());
    const CRangeUnit* closed[] = {&other, &empty, &unset};
    for (const CRangeUnit* unit : closed) {
        EXPECT_EQ(RangeHoldsPoint(*unit, cursor, 0, PointOn(1, 1)), 0);
    }
    // A rectangle holds the items between its corners' lines and items.
    CRangeUnit box;
    box.Begin(CRangeUnit::kTypeRectangle, At(0, 3, 3), At(1, 1, 8));
    // Each row is a line, an item and the expected answer.
    const int32_t rect[][3] = {{0, 1, 1}, {0, 3, 1}, {1, 2, 1}, {1, 4, 0}, {0, 0, 0}, {3, 1, 0}};
    for (const auto& c : rect) {
        EXPECT_EQ(RangeHoldsPoint(box, cursor, 0, PointOn(c[0], c[1])), c[2]) << c[0] << "/" << c[1];
    }
}

// A view and a controller that log the feedback drawn.
class FeedbackView final : public IEditViewSite {
public:
    bool HasFocus() const override { return true; }
    void DrawRangeFeedback(const CTextPos& start, const CTextPos& end, int32_t type) override {
        // Only the character indexes and the type are kept, so a wrong line or item in the
        // feedback would go unnoticed here.
        drawn.push_back({start.CharIndex, end.CharIndex, type});
    }
    std::vector<std::vector<int32_t>> drawn;
};

class FeedbackObject final : public IEditModeObject {
public:
    // The log is borrowed from the controller that makes the object, and must outlive it.
    explicit FeedbackObject(std::vector<int32_t>* log) : log_(log) {}
    bool Start(int32_t) override { return true; }
    void DrawFeedback(int32_t keyFlags) override { log_->push_back(keyFlags); }

private:
    std::vector<int32_t>* log_;
};

class FeedbackController final : public IEditControllerSite {
public:
    // The requested mode is ignored: each object writes to the one shared log, and the caller owns
    // the object.
    std::unique_ptr<IEditModeObject> MakeModeObject(int32_t) override {
        return std::make_unique<FeedbackObject>(&feedback);
    }
    std::vector<int32_t> feedback;
};

class ModeFeedbackTest : public SelectionHitTest {
protected:
    void SetUp() override {
        SelectionHitTest::SetUp();
        EditRoot().SetViewSite(&view);
        EditRoot().SetControllerSite(&controller);
    }
    // The sites are members of this class and are destroyed before the base fixture, so the edit
    // root must let go of them first.
    void TearDown() override {
        EditRoot().SetViewSite(nullptr);
        EditRoot().SetControllerSite(nullptr);
        SelectionHitTest::TearDown();
    }
    // Writes the character index straight into the caret's position and leaves line and item as
    // they were, then marks the caret stale before placing it. Tests can so repeat a placement at
    // the same index and vary just the mode or a state bit.
    int32_t PlaceAt(int32_t index, int32_t mode) {
        Caret().GetPosition().CharIndex = index;
        Caret().SetState2Bits(caret_state2::kStale);
        return Caret().PlaceCaret(mode);
    }
    FeedbackView view;
    FeedbackController controller;
};

TEST_F(ModeFeedbackTest, ThePlacedCaretsRangeAndModeObjectDrawTheirFeedback) {
    ASSERT_EQ(Caret().MoveTo(1, 0, -1, -1, 0, 1), 1);
    // The range as it stands when the caret is placed: the second step's placement sees the
    // range the first step left.
    ASSERT_EQ(Caret().Move(3, CEditCaret::kSelectExtend), 1);
    ASSERT_EQ(Caret().Move(3, CEditCaret::kSelectExtend), 1);
    ASSERT_FALSE(view.drawn.empty());
    // The last entry ends at 2 although the range has by now grown to 3, because the drawing came
    // before the second step extended it.
    EXPECT_EQ(view.drawn.back(), (std::vector<int32_t>{1, 2, CRangeUnit::kTypeCharacters}));

    // Placing again where it stands, a quiet placement and the second state word's bit draw
    // nothing.
    view.drawn.clear();
    ASSERT_EQ(PlaceAt(2, 2), 1);
    Caret().SetStateBits(caret_state::kQuietPlacement);
    ASSERT_EQ(PlaceAt(2, 0), 1);
    // The first bit is cleared before the second is set, so each has to silence a placement by
    // itself.
    Caret().ClearStateBits(caret_state::kQuietPlacement);
    Caret().SetState2Bits(caret_state2::kNoFeedback);
    ASSERT_EQ(PlaceAt(2, 0), 1);
    EXPECT_TRUE(view.drawn.empty());
    Caret().ClearState2Bits(caret_state2::kNoFeedback);
    ASSERT_EQ(PlaceAt(2, 0), 1);
    // The same call with both bits clear draws once, which proves that a range was there to draw
    // during the silent placements.
    EXPECT_EQ(view.drawn.size(), 1u);

    // The mode object of range selection (control mode 4) draws its own.
    Caret().DropCurrentRange();
    view.drawn.clear();
    ASSERT_EQ(Control().SetFunctionMode(4), 1);
    // Cleared after the mode switch, so that just the placement below is counted.
    controller.feedback.clear();
    ASSERT_EQ(PlaceAt(3, 0), 1);
    EXPECT_EQ(controller.feedback, std::vector<int32_t>{0});
    EXPECT_TRUE(view.drawn.empty());
    ASSERT_EQ(Control().SetFunctionMode(1), 1);
}

TEST_F(ModeFeedbackTest, InControlModeFiveOnlyAnEnabledModeSevenObjectDraws) {
    ASSERT_EQ(Control().SetFunctionMode(5), 1);
    ASSERT_EQ(Caret().GetModeObject(), nullptr);
    controller.feedback.clear();
    ASSERT_EQ(PlaceAt(3, 0), 1);
    EXPECT_TRUE(controller.feedback.empty());

    // Mode 5 is left and entered again, with the enable set in between, so that the switch itself
    // can bring up the object that was missing before.
    ASSERT_EQ(Control().SetFunctionMode(1), 1);
    Caret().SetMode7Enable(1);
    ASSERT_EQ(Control().SetFunctionMode(5), 1);
    ASSERT_NE(Caret().GetModeObject(), nullptr);
    controller.feedback.clear();
    ASSERT_EQ(PlaceAt(4, 0), 1);
    EXPECT_EQ(controller.feedback, std::vector<int32_t>{0});
    ASSERT_EQ(Control().SetFunctionMode(1), 1);
}

}  // namespace
}  // namespace vlk::testing
