// The frame at the caret and the caret's way into a layout box: the frame controller asks the
// edit root object for the caret's box, activates a box by putting the caret into its text
// (recorded for macro recording) and tells the frame table which frame holds the caret; it
// checks and anchors new frames at the caret through the engine's caret site.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "control/document/document_engine.h"
#include "control/document/document_model.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_frame_caret_site.h"
#include "control/editing/edit_para_cursor.h"
#include "control/editing/para_table.h"
#include "control/frameobjects/frame_controller.h"
#include "control/frames/doc_frame_table.h"
#include "control/frames/frame_descriptor.h"
#include "control/frames/frame_layout.h"
#include "control/layout/line_records.h"
#include "control/layout/pages/area_layout.h"
#include "control/layout/pages/layout_manager.h"
#include "control/textstore/text_field_access.h"
#include "tests/control/editing/layout_box_text.h"
#include "tests/control/editing/typing_fixture.h"

namespace vlk::testing {
namespace {

// The frame kind the tests write into a descriptor and the kind by which they ask for the current
// frame's item.
constexpr uint16_t kLayoutBox = 2;
// A second frame kind, asked for while the caret stands in a layout box, to show that a kind that
// does not match yields no item.
constexpr uint16_t kMergeField = 3;
// Field element flags: the caret passes over the element.
constexpr uint32_t kPassable = 0x200;

// Fixture that reaches the frame controller and the frame table through the control's document
// model. Tests that compare recorded functions clear `log_.records` just before the calls under
// test, since making boxes and moving the caret may leave records of their own.
class FrameCaretTest : public TypingTest {
protected:
    CFrameController& Controller() { return *GetDocumentModel(Control())->GetFrameController(); }
    CDocFrameTable& Frames() { return *GetDocumentModel(Control())->GetFrameTable(); }
    int32_t AddBoxWithText(const std::u16string& own = u"枠の文") {
        // The qualification is needed: the member of the same name hides the free function, and an
        // unqualified call with three arguments would not compile.
        return testing::AddBoxWithText(Control(), Manager(), own);
    }
    // Reduces the log to its function numbers in the order they were recorded. Values are dropped,
    // so a test that cares about them reads the record itself.
    std::vector<int32_t> RecordedFunctions() const {
        std::vector<int32_t> functions;
        for (const EventLog::Record& record : log_.records) functions.push_back(record.function);
        return functions;
    }
};

TEST_F(FrameCaretTest, ActivatingABoxPutsTheCaretIntoItsText) {
    const int32_t frame = AddBoxWithText();
    EXPECT_EQ(Controller().GetFrameAtCaret(), -1) << "the caret stands in the body, outside the box";
    EXPECT_TRUE(Controller().IsFrameShownWhole(frame));

    log_.records.clear();
    ASSERT_EQ(Controller().ActivateFrame(frame), 1);
    // 783 is the entry into the box's text. The two numbers before it appear because the box was
    // not selected yet; OnlyALayoutBoxIsActivated selects the box first and gets 783 alone.
    EXPECT_EQ(RecordedFunctions(), (std::vector<int32_t>{709, 707, 783}));
    // The last record is the entry, 783, and it carries the single value 1.
    EXPECT_EQ(log_.records.back().values, std::vector<int32_t>{1});
    // Each box has a text store of its own, so equal ids show that the caret left the body and did
    // not merely move within it.
    EXPECT_EQ(root_->GetCaret().GetTextId(), Frames().GetFrameTextStoreId(frame));
    EXPECT_EQ(Controller().GetFrameAtCaret(), frame);
    EXPECT_EQ(Frames().GetLayout()->GetCaretFrame(), frame) << "the frame table asks through the layout";
    // With -1 the current frame's item comes back whatever its kind; a kind acts as a filter, so
    // the same box asked for as a merge field gives null.
    EXPECT_NE(Controller().GetCurrentFrameItem(-1).Get(), nullptr);
    EXPECT_NE(Controller().GetCurrentFrameItem(kLayoutBox).Get(), nullptr);
    EXPECT_EQ(Controller().GetCurrentFrameItem(kMergeField).Get(), nullptr);

    // The caret is not moved here. The view alone changes the answer, so code that needs the
    // caret's frame must expect -1 while the caret is still in a box's text.
    root_->SetDraftView(true);
    EXPECT_EQ(Controller().GetFrameAtCaret(), -1) << "no frame at the caret in the draft view";
    root_->SetDraftView(false);
}

TEST_F(FrameCaretTest, ABoxOverflowsWhenItsTextGoesOnPastItsLastLine) {
    const int32_t fits = AddBoxWithText();
    std::u16string paragraphs;
    // Each pass adds a paragraph of its own, so the text needs at least twelve lines, more than
    // the box has room for.
    for (int i = 0; i < 12; ++i) paragraphs += u"枠の文の段落\n";
    const int32_t overflows = AddBoxWithText(paragraphs);
    EXPECT_FALSE(Controller().HasTextOverflow(fits));
    EXPECT_TRUE(Controller().HasTextOverflow(overflows));
    // A frame number of -1 is a valid question and is answered with false, here and in the check
    // with the mark below.
    EXPECT_FALSE(Controller().HasTextOverflow(-1));

    EXPECT_FALSE(Controller().HasOverflowOrMark(fits));
    EXPECT_TRUE(Controller().HasOverflowOrMark(overflows));
    EXPECT_FALSE(Controller().HasOverflowOrMark(-1));
    // A line of the box that carries the chain's pagination mark: its text goes on elsewhere.
    const CALayoutObject* box = Manager().FindFrameObject(fits);
    ASSERT_NE(box, nullptr);
    CALayoutLine* line = box->GetAreaLayout()->GetLine(box->GetLastLine());
    ASSERT_NE(line, nullptr);
    // The flag is set by hand on the laid-out line, and the checks follow with no layout in
    // between. The text itself still fits, which is why the two checks part: the mark satisfies
    // HasOverflowOrMark but not HasTextOverflow.
    line->Flags |= line_flag::kChainedBox;
    EXPECT_TRUE(Controller().HasOverflowOrMark(fits));
    EXPECT_FALSE(Controller().HasTextOverflow(fits));
}

TEST_F(FrameCaretTest, TheCaretStepsAlongAChainOfBoxes) {
    const int32_t head = AddBoxWithText();
    const int32_t tail = AddBoxWithText();
    ASSERT_EQ(Frames().LinkFrames(head, tail), 1);
    EXPECT_EQ(Controller().GoToNextLinkedFrame(), 0) << "nothing selected";
    // Stepping starts from the selected frame, so the same call that returned 0 above succeeds
    // once the head is selected.
    ASSERT_EQ(Controller().GetFrameSelection().Add(head), 1);
    log_.records.clear();
    EXPECT_EQ(Controller().GoToPrevLinkedFrame(), 0) << "the head has no previous box";
    ASSERT_EQ(Controller().GoToNextLinkedFrame(), 1);
    EXPECT_EQ(Controller().GetFrameAtCaret(), tail);
    // Two steps were asked for since the log was cleared, yet there is one record: the refused
    // step back from the head records nothing.
    EXPECT_EQ(RecordedFunctions(), (std::vector<int32_t>{1651}));
}

TEST_F(FrameCaretTest, OnlyALayoutBoxIsActivated) {
    const int32_t frame = AddBoxWithText();
    ASSERT_EQ(Controller().GetFrameSelection().Add(frame), 1);
    log_.records.clear();
    EXPECT_EQ(Controller().ActivateSelected(), 1);
    EXPECT_EQ(RecordedFunctions(), (std::vector<int32_t>{783})) << "a box selected before records only the entry";
    // Neither a negative number nor one that no frame has activates anything; both return 0.
    EXPECT_EQ(Controller().ActivateFrame(-1), 0);
    EXPECT_EQ(Controller().ActivateFrame(999), 0);
}

TEST_F(FrameCaretTest, ANewFrameIsAnchoredAtTheStartOfTheCaretsParagraph) {
    // The body is the two characters of the fixture's text, so index 2 puts the caret behind them.
    // An anchor that went in at the caret instead of the paragraph's start would end the text and
    // fail the comparison below.
    PlaceCaret(2);
    CEditFrameCaretSite site(Control());
    // The check returns a refusal code, and 0 means that an anchor of this type may go in.
    for (const int32_t type : {0, 1, 2}) EXPECT_EQ(site.CheckAnchorAtCaret(type), 0U) << type;
    CFrameDescriptor descriptor;
    descriptor.Kind = kLayoutBox;
    descriptor.SetFromAutomation(10, 5, 40, 20);
    ASSERT_EQ(Controller().CreateFrameFromSpec(descriptor), 1);
    EXPECT_EQ(Manager().GetFramePage(descriptor.FrameIndex), 0) << "laid out with its paragraph";
    const std::u16string anchored = BodyText();
    ASSERT_GT(anchored.size(), 2U);
    EXPECT_EQ(anchored.substr(anchored.size() - 2), u"本文") << "the anchor goes before the paragraph's text";

    ASSERT_GT(Type(u"さ"), 0);
    // The anchor's characters went in before the caret, so its index had to grow by their number
    // for the typed character to land at the end.
    EXPECT_EQ(BodyText(), anchored + u"さ") << "the caret kept its place after the text";
    EXPECT_FALSE(site.AnchorAtCaret(descriptor.FrameIndex, 7)) << "no anchor of an unknown type";
    EXPECT_EQ(BodyText(), anchored + u"さ");
}

// Where frames anchored at the caret stand in their paragraph: the line of the paragraph and the
// half-pitch column of the anchor; a page anchor has neither.
TEST_F(FrameCaretTest, AFramesAnchorHasTheRowAndHalfPitchColumnOfItsParagraph) {
    std::u16string paragraph;
    for (int i = 0; i < 80; ++i) paragraph += u"字";
    SetBodyText(u"短い\n" + paragraph);
    CAAreaLayout* area = BodyArea();
    ASSERT_NE(area, nullptr);
    ASSERT_NE(area->GetLine(2), nullptr) << "the second paragraph runs over two lines at least";
    const int32_t secondLine = area->GetLine(2)->StartPos();
    ASSERT_GT(secondLine, 3);
    const auto make = [this](int32_t caret, int16_t type) {
        PlaceCaret(caret);
        Controller().GetFrameSetup().SetAnchorType(type);
        CFrameDescriptor descriptor;
        descriptor.Kind = kLayoutBox;
        descriptor.SetFromAutomation(100, 0, 10, 10);  // away from the lines' starts
        EXPECT_EQ(Controller().CreateFrameFromSpec(descriptor), 1);
        return descriptor.FrameIndex;
    };
    struct Case {
        int32_t caret;
        int16_t type;
        // Row and column count from 1, the row within the paragraph. A full-width character takes
        // four half pitches: caret 4 stands one character into the long paragraph, so its column
        // is 4 + 1 = 5.
        int32_t row;
        int32_t column;
    };
    // Three full-width characters into the line: six pitches (a pitch is half a full-width
    // character), twelve half pitches, so column 13. A paragraph anchor stands at its line's
    // start. Each anchor goes in before the later cases' places.
    for (const Case& c : {Case{secondLine + 3, 0, 2, 13}, Case{secondLine + 3, 1, 2, 1}, Case{4, 0, 1, 5},
                          Case{0, 1, 1, 1}}) {
        const int32_t frame = make(c.caret, c.type);
        // Starting at -1, a value no case expects, shows that the call wrote both results.
        int32_t row = -1;
        int32_t column = -1;
        EXPECT_EQ(Controller().GetFrameRowColumn(frame, row, column), 1) << c.caret << " " << c.type;
        EXPECT_EQ(row, c.row) << c.caret << " " << c.type;
        EXPECT_EQ(column, c.column) << c.caret << " " << c.type;
    }

    const int32_t page = make(secondLine + 3, 2);
    int32_t row = -1;
    int32_t column = -1;
    EXPECT_EQ(Controller().GetFrameRowColumn(page, row, column), 0);
    // The call returns 0 but still overwrites both results, from -1 to 0, so a caller must go by
    // the return value.
    EXPECT_EQ(row, 0);
    EXPECT_EQ(column, 0);
    EXPECT_EQ(Controller().GetFrameRowColumn(999, row, column), 0);
}

// The line checks of an anchor, for every anchor type, at the start of the line "ab" after the
// fields put into it: a frame-text field (kind 71) refuses, also next to a calculation field
// (kind 7), which would accept; a refused anchor makes no frame and leaves the text.
TEST_F(FrameCaretTest, AnAnchorLineIsCheckedForItsFields) {
    struct Field {
        int32_t at;
        uint16_t kind;
        uint32_t flags;
    };
    struct Case {
        const char* name;
        // Fields go in one after another, so with equal indices the last one listed ends up first:
        // {0, 7} then {0, 71} puts the frame-text field before the calculation field.
        std::vector<Field> fields;  // from the back, so that the indices before stay
        uint32_t expected;
    };
    const uint32_t refused = CEditFrameCaretSite::kLineRefusesAnchor;
    const std::vector<Case> cases{
        {"plain text", {}, 0},
        {"a passable field", {{0, 10, kPassable}}, 0},
        {"a field laid out as one unit", {{0, 10, 0}}, 0},
        {"a calculation field", {{0, 7, 0}}, 0},
        {"a frame-text field", {{0, 71, kPassable}}, refused},
        {"a frame-text field before a calculation field", {{0, 7, kPassable}, {0, 71, kPassable}}, refused},
        {"a calculation field before a frame-text field", {{0, 71, kPassable}, {0, 7, kPassable}}, refused},
    };
    CEditFrameCaretSite site(Control());
    for (const Case& c : cases) {
        // Replaces the text, so no field of the previous case remains.
        SetBodyText(u"ab");
        CTextFieldAccess fields(AreaDescriptor{AreaDescriptor::kBody, 0, 0, 0}, nullptr);
        fields.Init(Body(), nullptr);
        for (const Field& f : c.fields) {
            ASSERT_GT(fields.InsertField(f.at, f.kind, 0, f.flags, nullptr, 0, 1, 0, 1, u"5", nullptr, nullptr), 0)
                << c.name;
        }
        // The fields went straight into the text store, so the lines are laid out anew before the
        // caret is placed and its line is checked.
        ASSERT_EQ(Manager().ResetLayout(0), 1);
        ASSERT_EQ(Manager().LayoutAll(), 1);
        PlaceCaret(0);
        for (const int32_t type : {0, 1, 2}) EXPECT_EQ(site.CheckAnchorAtCaret(type), c.expected) << c.name << " " << type;
        Controller().GetFrameSetup().SetAnchorType(0);
        CFrameDescriptor descriptor;
        descriptor.Kind = kLayoutBox;
        descriptor.SetFromAutomation(10, 5, 40, 20);
        // Taken after the fields went in, so a difference can come from the anchor alone.
        const std::u16string before = BodyText();
        EXPECT_EQ(Controller().CreateFrameFromSpec(descriptor), c.expected == 0 ? 1 : 0) << c.name;
        if (c.expected != 0) EXPECT_EQ(BodyText(), before) << c.name << ": a refused anchor leaves the text";
    }
}

TEST_F(FrameCaretTest, ALayoutBoxsTextTakesNoPageAnchor) {
    const int32_t frame = AddBoxWithText();
    CEditFrameCaretSite site(Control());
    ASSERT_EQ(Controller().ActivateFrame(frame), 1);
    EXPECT_EQ(site.CheckAnchorAtCaret(1), 0U);
    EXPECT_EQ(site.CheckAnchorAtCaret(2), CEditFrameCaretSite::kPageAnchorOutOfBody);
    // Anchoring refuses by itself too, and does not rely on the caller having asked the check
    // first.
    EXPECT_FALSE(site.AnchorAtCaret(frame, 2));
    // Cleared so that the code read below must come from CanMakeFrameAtCaret, which takes its
    // anchor type from the frame setup.
    Control().SetLastError(0);
    Controller().GetFrameSetup().SetAnchorType(2);
    EXPECT_EQ(Controller().CanMakeFrameAtCaret(), 0);
    EXPECT_EQ(static_cast<uint32_t>(Control().GetLastError()), CEditFrameCaretSite::kPageAnchorOutOfBody);
}

TEST_F(FrameCaretTest, AParagraphThatRefusesAnchorsGetsNoNewFrame) {
    PlaceCaret(2);
    CEditParaCursor& cursor = root_->GetEditCursor();
    // The cursor has to be prepared for the caret before its table is asked for the paragraph's
    // line.
    ASSERT_EQ(cursor.PrepareCaret(root_->GetCaret()), 1);
    CALayoutLine* line = cursor.GetTable().GetParaLine(root_->GetCaret().GetPosition().Line);
    ASSERT_NE(line, nullptr);
    // Marks the caret's paragraph directly. The refusal then holds for the three anchor types
    // alike, unlike the one for a box's text, which concerns the page anchor.
    line->Flags |= CParaTable::kNotInPageView;
    CEditFrameCaretSite site(Control());
    for (const int32_t type : {0, 1, 2}) {
        EXPECT_EQ(site.CheckAnchorAtCaret(type), CEditFrameCaretSite::kParagraphRefusesAnchors) << type;
    }
    const std::u16string before = BodyText();
    const int32_t boxes = Frames().GetKindCount(kLayoutBox);
    Control().SetLastError(0);
    EXPECT_EQ(Controller().CanMakeFrameAtCaret(), 0);
    EXPECT_EQ(static_cast<uint32_t>(Control().GetLastError()), CEditFrameCaretSite::kParagraphRefusesAnchors);
    CFrameDescriptor descriptor;
    descriptor.Kind = kLayoutBox;
    descriptor.SetFromAutomation(10, 5, 40, 20);
    EXPECT_EQ(Controller().CreateFrameFromSpec(descriptor), 0);
    // A failed creation leaves the descriptor without a frame number, so -1 tells the caller that
    // there is nothing to refer to.
    EXPECT_EQ(descriptor.FrameIndex, -1);
    EXPECT_EQ(BodyText(), before) << "no anchor went in";
    EXPECT_EQ(Frames().GetKindCount(kLayoutBox), boxes) << "no frame stays";
}

}  // namespace
}  // namespace vlk::testing
