// The mouse-cursor shapes: what lies under the pointer chooses a shape, the shape a cursor of
// the platform's table; the macro records of a click into and out of the footnote text and of
// the caret's place.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "control/editing/caret_jump_values.h"
#include "control/editing/cursor_shapes.h"
#include "control/editing/decoration_slots.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_mouse.h"
#include "control/editing/edit_public.h"
#include "control/editing/edit_view_site.h"
#include "control/textstore/text_field_access.h"
#include "platform/win/cursors.h"
#include "tests/control/editing/typing_fixture.h"

namespace vlk {
namespace {

// Follows the choice of a mouse cursor from its parts to the live control: a probe of what lies
// under the pointer gives a shape number, and the shape number gives a cursor of the platform. The
// fixture tests then ask the mouse object for the shape at a point, with a range, a function mode
// or the draft view deciding. The last test reads the event log for the macro records of a click,
// function 1340 for the caret's place and 1328 for the way into or out of the footnote text.
TEST(CursorShapesTest, TheElementUnderThePointerChoosesTheShape) {
    struct Case {
        const char* name;
        CShapeProbe probe;
        int32_t shape;
    };
    // Starts from a default probe, which stands for plain text, and lets the row change only the
    // fields it is about.
    const auto probe = [](auto change) {
        CShapeProbe p;
        change(p);
        return p;
    };
    // The rows with two conditions set fix the order of the checks: an object line of kind 16 wins
    // over a flagged item (15, not 6), and a flagged item wins over its element of kind 7 (6, not
    // 7).
    const Case cases[] = {
        {"plain text", CShapeProbe{}, 1},
        {"plain text with the second shapes", probe([](CShapeProbe& p) { p.secondShapes = true; }), 31},
        {"an object line of kind 16 first", probe([](CShapeProbe& p) { p.objectLineKind = 16; p.flagged400 = true; }), 15},
        {"a flagged item before its element", probe([](CShapeProbe& p) { p.flagged400 = true; p.lastElementKind = 7; }), 6},
        {"an element of kind 7", probe([](CShapeProbe& p) { p.lastElementKind = 7; }), 7},
        {"a correction mark", probe([](CShapeProbe& p) { p.lastElementKind = 66; }), 38},
        {"an element of kind 72", probe([](CShapeProbe& p) { p.lastElementKind = 72; }), 42},
        {"an input field", probe([](CShapeProbe& p) { p.lastElementKind = 49; }), 8},
        {"an input field flagged 0x1000000", probe([](CShapeProbe& p) { p.lastElementKind = 53; p.elementFlag1000000 = true; }), 36},
        {"document information while results show", probe([](CShapeProbe& p) { p.lastElementKind = 54; p.fieldResultsShown = true; }), 1},
        {"document information", probe([](CShapeProbe& p) { p.lastElementKind = 54; }), 8},
        {"a ruled-line line", probe([](CShapeProbe& p) { p.keisenLine = true; }), 5},
        {"a ruled-line line, second shapes", probe([](CShapeProbe& p) { p.keisenLine = true; p.secondShapes = true; }), 32},
        {"text of a box of kind 4", probe([](CShapeProbe& p) { p.hitKind = 4; }), 3},
        {"text of a box of kind 9", probe([](CShapeProbe& p) { p.hitKind = 9; }), 35},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ShapeForElement(c.probe), c.shape);
    }
}

TEST(CursorShapesTest, AShapeShowsItsCursorOfThePlatformsTable) {
    ASSERT_TRUE(ShowCursorShape(cursor_shape::kRange));
    EXPECT_EQ(plat::win::CursorId(plat::win::GetCursor()), plat::win::IDC_ARROW);
    ASSERT_TRUE(ShowCursorShape(cursor_shape::kText));
    EXPECT_EQ(plat::win::CursorId(plat::win::GetCursor()), plat::win::IDC_IBEAM);
    ASSERT_TRUE(ShowCursorShape(cursor_shape::kFlaggedItem));
    EXPECT_EQ(plat::win::CursorId(plat::win::GetCursor()), CursorResourceOfShape(cursor_shape::kFlaggedItem));
    const plat::win::CursorHandle shown = plat::win::GetCursor();
    // Shape 0 counts as success although it sets no cursor, unlike the unknown shape 99, which
    // answers false.
    EXPECT_TRUE(ShowCursorShape(cursor_shape::kUnchanged));
    EXPECT_EQ(plat::win::GetCursor(), shown) << "shape 0 leaves the cursor";
    EXPECT_FALSE(ShowCursorShape(99));
    EXPECT_EQ(plat::win::LoadCursor(12345), 0u) << "an id nobody added";
}

TEST(CursorShapesTest, HeaderAndFooterBoxesNameTheirDecorationSlot) {
    struct Case {
        CALayoutKey key;
        int32_t slot;
    };
    // Within kind 9 the numbers 1 and 2 share slot 1, and 3 has slot 4 although 5 and 8 have slots
    // 2 and 3, so the slot cannot be computed from the number's order. Numbers 0 and 9 and the
    // kinds 2 and 4 have no slot and give -1.
    for (const Case& c : {Case{{9, 1}, 1}, Case{{9, 2}, 1}, Case{{9, 5}, 2}, Case{{9, 8}, 3}, Case{{9, 3}, 4},
                          Case{{9, 0}, -1}, Case{{9, 9}, -1}, Case{{2, 1}, -1}, Case{{4, 1}, -1}}) {
        EXPECT_EQ(HeaderFooterAreaOf(c.key), c.slot) << c.key.Kind << " " << c.key.Number;
    }
}

TEST(CursorShapesTest, ACaretJumpRecordsTheRowAndColumnOnlyInTheFootnotesFramesAndDecorations) {
    struct Case {
        const char* name;
        uint16_t textId;
        CALayoutKey key;
        std::vector<int32_t> values;
    };
    // The arguments are the places 2, 4 and 6 counted from 0, recorded from 1 as 3, 5 and 7; the
    // short rows drop the page. The last row has the same box key as the footnote row but another
    // text id and keeps the page, so for that key the text id decides.
    const Case cases[] = {
        {"the body", 0, {}, {3, 5, 7}},
        {"the footnote text", 1, {2, 1}, {5, 7}},
        {"a frame box's text", 4, {layout_kind::kLayoutBoxFrame, 1}, {5, 7}},
        {"a header", 9, {layout_kind::kHeaderFooter, 1}, {5, 7}},
        {"another text", 5, {2, 1}, {3, 5, 7}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CaretJumpValues(c.textId, c.key, 2, 4, 6), c.values);
    }
}

class ClickRecordsTest : public testing::TypingTest {
protected:
    // Picks the records of one function out of the log in the order they were made, so that other
    // records logged along the way do not disturb the counts.
    std::vector<testing::EventLog::Record> Records(int32_t function) {
        std::vector<testing::EventLog::Record> out;
        for (const auto& record : log_.records) {
            if (record.function == function) out.push_back(record);
        }
        return out;
    }
};

TEST_F(ClickRecordsTest, ARangeTurnsTheTextCursorIntoTheArrow) {
    SetBodyText(u"abcdef");
    PlaceCaret(1);
    CEditCaret& caret = root_->GetCaret();
    ASSERT_EQ(root_->GetEditCursor().PrepareCaret(caret), 1);
    // Moving with kSelectExtend leaves the range open, which is the state that turns the shape
    // into kRange.
    ASSERT_EQ(caret.Move(3, CEditCaret::kSelectExtend), 1);
    ASSERT_TRUE(caret.HasOpenRange());
    EXPECT_EQ(root_->GetMouse().GetCursorShape({10, 10}), cursor_shape::kRange);
}

// A view whose tile asks for the second shapes or not; no point of it lies on a page.
class SwitchView final : public IEditViewSite {
public:
    bool UsesSecondCursorShapes() const override { return second; }
    bool second = false;
};

TEST_F(ClickRecordsTest, TheTilesSwitchChoosesTheSecondTextCursorInTextModesAndModeSixteen) {
    SetBodyText(u"abc");
    SwitchView view;
    root_->SetViewSite(&view);
    struct Case {
        int32_t mode;
        bool second;
        int32_t shape;
    };
    // Modes 1 and 16 follow the view's switch. Mode 5 answers kUnchanged even with the switch on,
    // so the mode is decided before the switch matters.
    const Case cases[] = {
        {1, false, cursor_shape::kText}, {1, true, cursor_shape::kSecondText},
        {16, false, cursor_shape::kText}, {16, true, cursor_shape::kSecondText},
        {5, true, cursor_shape::kUnchanged},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "mode " << c.mode << (c.second ? ", second shapes" : ""));
        view.second = c.second;
        // The answer is dropped because the next line checks the mode that is really in force.
        static_cast<void>(Control().SetFunctionMode(c.mode));
        ASSERT_EQ(Control().GetFunctionMode(), c.mode);
        EXPECT_EQ(root_->GetMouse().GetCursorShape({10, 10}), c.shape);
    }
    static_cast<void>(Control().SetFunctionMode(1));
    // The view is a local of this test, so the root has to let go of it before it is destroyed.
    root_->SetViewSite(nullptr);
}

// A draft pane: a client point is the draft point itself (the inline offset, the draft offset).
class DraftView final : public IEditViewSite {
public:
    bool ClientToPage(plat::gfx::Point point, int32_t& page, CALayoutPoint& out) const override {
        page = 0;
        // The point is passed through unchanged, so the client point {1, 1} used below is also the
        // draft point {1, 1}.
        out = {point.x, point.y};
        return true;
    }
};

TEST_F(ClickRecordsTest, InTheDraftViewTheLineAtTheDraftPointChoosesTheShape) {
    SetBodyText(u"AB");
    CTextFieldAccess fields(AreaDescriptor{AreaDescriptor::kBody, 0, 0, 0}, nullptr);
    fields.Init(Body(), nullptr);
    ASSERT_GT(fields.InsertField(1, 49, 0, 0, nullptr, 0, 1, 0, 1, u"5", nullptr, nullptr), 0);
    // The field went straight into the text store, so the layout is made anew before a point is
    // looked up in it.
    ASSERT_EQ(Manager().ResetLayout(0), 1);
    ASSERT_EQ(Manager().LayoutAll(), 1);
    PlaceCaret(0);
    DraftView view;
    root_->SetViewSite(&view);
    root_->SetDraftView(true);
    EXPECT_EQ(root_->GetMouse().GetCursorShape({1, 1}), cursor_shape::kInputField)
        << "the item under the point ends in an input field";
    // Only the draft switch changes here. The same point of the same view then gives the text
    // shape, so the line lookup belongs to the draft view alone.
    root_->SetDraftView(false);
    EXPECT_EQ(root_->GetMouse().GetCursorShape({1, 1}), cursor_shape::kText) << "the print image is unchanged";
    root_->SetViewSite(nullptr);
}

TEST_F(ClickRecordsTest, AClickRecordsTheCaretsPlaceAndItsWayIntoAndOutOfTheFootnotes) {
    // Index 5 is the e of the second paragraph, so the row and the column are both past their
    // first value and a mix-up of the two or a missing offset has a chance to show.
    SetBodyText(u"abc\ndef");
    PlaceCaret(5);
    CEditCaret& caret = root_->GetCaret();
    ASSERT_EQ(root_->GetEditCursor().PrepareCaret(caret), 1);
    CEditMouse& mouse = root_->GetMouse();
    CTextPos before = caret.GetPosition();
    mouse.RecordClick(before);
    auto jumps = Records(1340);
    ASSERT_EQ(jumps.size(), 1u);
    EXPECT_EQ(jumps[0].values, (std::vector<int32_t>{caret.GetPosition().Page + 1, caret.GetRowOnPage() + 1,
                                                     caret.GetPosition().Item + 1}));
    EXPECT_EQ(jumps[0].values[0], 1) << "page, row on the page and column, from 1";

    // Only the text id differs from the caret's position, so the way in or out is judged by the
    // id.
    CTextPos footnote = before;
    footnote.TextId = 1;
    EXPECT_EQ(mouse.RecordTextSwitch(before, footnote), 1);
    EXPECT_EQ(mouse.RecordTextSwitch(footnote, before), 1);
    EXPECT_EQ(mouse.RecordTextSwitch(before, before), 0);
    CTextPos header = before;
    header.TextId = 9;
    // A switch into a header is neither a recorded one (1) nor none at all (0): it has an answer
    // of its own.
    EXPECT_EQ(mouse.RecordTextSwitch(before, header), CEditMouse::kRecordSuppressed);
    const auto switches = Records(1328);
    // Four calls leave two records, with value 1 for going into the footnotes and 2 for coming
    // out. The call with equal texts and the one with the header add nothing.
    ASSERT_EQ(switches.size(), 2u);
    EXPECT_EQ(switches[0].values, std::vector<int32_t>{1});
    EXPECT_EQ(switches[1].values, std::vector<int32_t>{2});
}

}  // namespace
}  // namespace vlk
