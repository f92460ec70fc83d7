// The document actions of the proofreading interface: replacing a finding (and the space after
// it when asked), a ruby over it, the executability test, and spans that must change nothing.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "control/automation/proofread/pelmo_doc_actions.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_document_site.h"
#include "control/editing/edit_public.h"
#include "control/editing/para_cursor.h"
#include "control/layout/line_records.h"
#include "control/layout/line_table.h"
#include "control/layout/pages/area_layout.h"
#include "tests/support/fixed_engine.h"
#include "tests/control/tablerows/ruled_table_text.h"
#include "tests/support/shown_store_text.h"

namespace vlk::testing {
namespace {

// Calls CPelmoDocActions directly on a small engine, without dispatch objects in between, so a
// span is just a text number with a start and an exclusive end. The fixture creates the engine and
// then attaches the site to its edit root; the site's state word is how a test switches correction
// mode on. Each test sets the body first, builds the actions on the engine's control, and then
// checks the returned codes against the body, the caret or the highlight. The last test also
// changes the laid-out line table by hand to get a cell that does not show its whole text.
class CorrectionSite final : public IEditDocumentSite {
public:
    // The flag is read on each call, so a test can change the mode after SetUp without attaching
    // the site again.
    uint32_t StateWord() const override { return correction ? kCorrectionModeBit : 0; }
    bool correction = false;
};

class PelmoDocActionsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The edit root is reached through the engine's control, so the engine has to exist before
        // the site can be attached.
        ASSERT_EQ(engine_.Create(), 1);
        Root().SetDocumentSite(&site_);
    }
    void TearDown() override {
        // The root was given a pointer to a member of this fixture, so it is detached while the
        // engine is still there.
        Root().SetDocumentSite(nullptr);
        engine_.Control().DestroyEngine();
    }
    CEditPublic& Root() { return *GetEditRoot(engine_.Control()); }
    std::u16string Body() { return test_support::ShownStoreText(*engine_.Body()); }

    FixedEngine engine_;
    CorrectionSite site_;
};

TEST_F(PelmoDocActionsTest, ReplacingSwallowsOneSpaceAfterTheSpanOnlyWhenAsked) {
    struct Case {
        std::u16string body;
        bool swallow;
        std::u16string after;
    };
    // Either kind of space can be swallowed, ideographic or ASCII. In the first row the span 0..2
    // and the space at 2 go, and two new units come in; where no space follows, asking for it
    // takes nothing more.
    const Case cases[] = {
        {u"誤字\u3000です", true, u"正字です"},
        {u"誤字 です", true, u"正字です"},
        {u"誤字\u3000です", false, u"正字\u3000です"},
        {u"誤字です", true, u"正字です"},
        {u"誤字", true, u"正字"},  // the text's end mark is never taken
    };
    for (const Case& c : cases) {
        engine_.SetBodyText(c.body);
        CPelmoDocActions actions(engine_.Control());
        bool replaceable = false;
        // The return value tells whether the span could be judged, and the flag carries the
        // verdict; the ruled cell test below has a call that succeeds with the flag false.
        ASSERT_TRUE(actions.CanReplace(0, 0, 2, replaceable));
        EXPECT_TRUE(replaceable);
        EXPECT_TRUE(actions.Replace(0, 0, 2, u"正字", true, c.swallow));
        EXPECT_EQ(Body(), c.after);
    }
}

TEST_F(PelmoDocActionsTest, ASpanWhoseTextIsGoneOrOutsideTheTextChangesNothing) {
    engine_.SetBodyText(u"漢字です");
    CPelmoDocActions actions(engine_.Control());
    struct Span {
        int32_t start;
        int32_t end;
    };
    // The text has four units. The spans are, in order, empty, collapsed with end -1, starting
    // before the text, reversed, reaching one past the last unit, and ending far outside.
    for (const Span span : {Span{1, 1}, Span{2, -1}, Span{-1, 1}, Span{2, 1}, Span{3, 5}, Span{3, 400}}) {
        SCOPED_TRACE(::testing::Message() << span.start << ".." << span.end);
        // Starts as true, so the failing call itself must set it to false.
        bool replaceable = true;
        EXPECT_FALSE(actions.CanReplace(0, span.start, span.end, replaceable));
        EXPECT_FALSE(replaceable);
        EXPECT_FALSE(actions.Replace(0, span.start, span.end, u"x", true, true));
        EXPECT_FALSE(actions.SetRuby(0, span.start, span.end, u"かんじ"));
        EXPECT_EQ(Body(), u"漢字です");
    }
}

TEST_F(PelmoDocActionsTest, ASpanTakesOneRubyAndTheRubyTestSeesIt) {
    engine_.SetBodyText(u"漢字です");
    CPelmoDocActions actions(engine_.Control());
    // 0 means that the span has no ruby yet.
    EXPECT_EQ(actions.TestExecutable(0, 0, 2, CPelmoDocActions::kRubyTest), 0);
    ASSERT_TRUE(actions.SetRuby(0, 0, 2, u"かんじ"));
    // The span now holds the ruby's field item: it is found inside as well as around.
    EXPECT_FALSE(actions.SetRuby(0, 0, 2, u"かな"));
    EXPECT_NE(actions.TestExecutable(0, 0, 2, CPelmoDocActions::kRubyTest), 0);
    EXPECT_EQ(actions.TestExecutable(0, 0, 2, 1), 0) << "other types ask for nothing";
    EXPECT_EQ(actions.TestExecutable(9, 0, 2, CPelmoDocActions::kRubyTest), -1) << "a text the document lacks";
}

TEST_F(PelmoDocActionsTest, InCorrectionModeNoOperationIsExecutable) {
    engine_.SetBodyText(u"漢字です");
    site_.correction = true;
    CPelmoDocActions actions(engine_.Control());
    EXPECT_TRUE(actions.IsCorrectionMode());
    // The ruby test gives 0 for this same text and span in the normal mode, so the -1 comes from
    // the mode and not from the span.
    for (int32_t type = 0; type <= 5; ++type) EXPECT_EQ(actions.TestExecutable(0, 0, 2, type), -1) << type;
}

TEST_F(PelmoDocActionsTest, AJumpHighlightsTheSpanAndPutsTheCaretAtItsStart) {
    engine_.SetBodyText(u"ab\ncdef");
    CPelmoDocActions actions(engine_.Control());
    // Starts at a hidden code, so kShown can only come from the call.
    CPelmoDocActions::Visibility code = CPelmoDocActions::kStartHidden;
    ASSERT_TRUE(actions.CheckShown(0, 4, 6, code));
    EXPECT_EQ(code, CPelmoDocActions::kShown);
    // Positions count through the whole text, line end included: 4..6 is "de" in the second
    // paragraph.
    ASSERT_TRUE(actions.JumpTo(0, 4, 6));
    EXPECT_TRUE(actions.IsHighlightShown());
    EXPECT_EQ(Root().GetCaret().GetCharIndex(), 4);
    actions.HideHighlight();
    EXPECT_FALSE(actions.IsHighlightShown());
    EXPECT_FALSE(actions.JumpTo(7, 0, 1)) << "a text the document lacks";
}

TEST_F(PelmoDocActionsTest, AnEndInTheUnshownTailOfARuledCellIsHidden) {
    // "XY\n", a row of two cells sixteen characters wide, "ab" and "pqrs", then "ZW".
    engine_.SetBodyText(u"XY\nZW");
    std::vector<int32_t> textStarts;
    const std::vector<RuledCell> row = {{0, 32, u"ab", 255, 0, {}}, {32, 64, u"pqrs", 255, 0, {}}};
    // The call fills textStarts with the body position of each cell's text; the positions below
    // are all derived from the second one.
    ASSERT_GT(InsertRuledRow(*engine_.Body(), 3, row, true, &textStarts), 0);
    ASSERT_EQ(textStarts.size(), 2u);
    CParaCursor cursor(Root().GetLayoutState());
    ASSERT_EQ(cursor.SelectText(0), 1);
    // The row was inserted straight into the store, so the paragraphs are laid out again before a
    // line table entry for it is looked up.
    ASSERT_EQ(cursor.RelayoutParas(0, -1), 1);
    const int32_t line = cursor.SeekCharIndex(textStarts[1]);
    ASSERT_GE(line, 0);
    // Confirms that the position lies in a ruled row, since the cell lookup below would mean
    // nothing on a plain line.
    ASSERT_NE(cursor.IsKeisenPara(), 0);
    // The row line shows the second cell's text but its last two units, as a row line does whose
    // cell could not grow for its text.
    CALineTable& lines = cursor.GetAreaLayoutOf(line)->Table();
    int32_t cellLine = -1;
    int32_t column = -1;
    // Cells are counted from 0, so 1 is "pqrs"; the line and column returned here are the key that
    // FindCell needs.
    lines.GetCellIdentity(line, 1, cellLine, column);
    int32_t index = -1;
    CALineCell* cell = lines.FindCell(cellLine, column, line, index);
    ASSERT_NE(cell, nullptr);
    cell->ShiftedLength = 2;
    // The position of "r", the first unit that the cell does not show.
    const int32_t shownEnd = textStarts[1] + 2;

    CPelmoDocActions actions(engine_.Control());
    // This test takes the position of a unit: "q", just before shownEnd, is visible, and "r" at
    // shownEnd is clipped.
    EXPECT_FALSE(actions.IsClippedInCell(0, shownEnd - 1));
    EXPECT_TRUE(actions.IsClippedInCell(0, shownEnd));
    EXPECT_FALSE(actions.IsClippedInCell(0, 1)) << "a line of text has no cells";
    // Span ends lie after their last unit.
    EXPECT_FALSE(actions.IsEndHidden(0, shownEnd));
    // An exclusive end is judged by the unit before it: shownEnd asks about "q", and shownEnd + 1
    // asks about "r".
    EXPECT_TRUE(actions.IsEndHidden(0, shownEnd + 1));
    CPelmoDocActions::Visibility code = CPelmoDocActions::kShown;
    ASSERT_TRUE(actions.CheckShown(0, textStarts[1], shownEnd + 1, code));
    EXPECT_EQ(code, CPelmoDocActions::kEndHidden);
    ASSERT_TRUE(actions.CheckShown(0, textStarts[1], shownEnd, code));
    EXPECT_EQ(code, CPelmoDocActions::kShown);
    bool replaceable = true;
    // The span is valid, so the call succeeds, but its hidden end makes it not replaceable.
    ASSERT_TRUE(actions.CanReplace(0, textStarts[1], shownEnd + 1, replaceable));
    EXPECT_FALSE(replaceable);
}

}  // namespace
}  // namespace vlk::testing
