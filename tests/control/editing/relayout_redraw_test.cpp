// The repaint after a relayout: papers whose body the relayout changed, the first changed line
// that the controller finds when a box holds other lines, the items of a table cell, lines
// with raised characters, and the indents a rebroken line keeps.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "control/editing/edit_controller_site.h"
#include "control/editing/edit_redraw.h"
#include "control/editing/edit_repaint.h"
#include "control/editing/para_cursor.h"
#include "control/layout/line_records.h"
#include "control/layout/line_table.h"
#include "control/textstore/text_accessor.h"
#include "tests/control/editing/edit_engine_fixture.h"

namespace vlk::testing {
namespace {

// A view that shows papers 0 and 1 and records what it is asked to repaint.
class PaperViewSite final : public IEditViewSite {
public:
    void InvalidatePageRect(int32_t page, const CALayoutRect& rect) override { rects.push_back({page, rect}); }
    void InvalidatePaper(int32_t paper, const CALayoutRect*) override { papers.push_back(paper); }
    bool GetShownPaperRange(int32_t& first, int32_t& last) const override {
        first = 0;
        last = 1;
        return true;
    }
    std::vector<CPendingRedraw> rects;
    std::vector<int32_t> papers;
};

// A controller that finds the first changed line where it is told.
class FirstChangedLineController final : public IEditControllerSite {
public:
    int32_t FindFirstChangedLine(CParaCursor&, int32_t line) override {
        asked.push_back(line);
        return answer;
    }
    int32_t answer = 0;
    std::vector<int32_t> asked;
};

class RelayoutRedrawTest : public EditEngineFixture {
protected:
    void ShowPapers() {
        EditRoot().SetViewSite(&view_);
        EditRoot().SetControllerSite(&controller_);
    }
    void TearDown() override {
        EditRoot().SetViewSite(nullptr);
        EditRoot().SetControllerSite(nullptr);
    }
    CALayoutRect Items(CParaCursor& cursor, int32_t n, int32_t first, int32_t last) {
        int32_t page = -1;
        CALayoutRect rect;
        EXPECT_TRUE(CEditRepaint(cursor).ItemsRect(n, first, last, false, page, rect));
        return rect;
    }
    static bool SameRect(const CALayoutRect& a, const CALayoutRect& b) {
        return a.Left == b.Left && a.Top == b.Top && a.Right == b.Right && a.Bottom == b.Bottom;
    }

    PaperViewSite view_;
    FirstChangedLineController controller_;
};

TEST_F(RelayoutRedrawTest, APaperWhoseBodyTheRelayoutChangedIsRepaintedWhole) {
    std::u16string text;
    for (int i = 0; i < 120; ++i) text += u"line\n";
    SetBodyText(text);
    ASSERT_GE(Manager().GetPageCount(), 2);
    ShowPapers();
    CParaCursor cursor(State());
    ASSERT_EQ(cursor.SeekPara(0), 0);

    // A keystroke moves no page: no paper is repainted whole.
    const char16_t unit = u'X';
    ASSERT_EQ(cursor.InsertChars(1, 1, &unit, true), 1);
    EXPECT_TRUE(view_.papers.empty());

    // The second page goes: its paper is repainted, the first paper is not.
    const int32_t length = static_cast<int32_t>(text.size()) - 10;
    ASSERT_EQ(cursor.DeleteChars(0, length, true), length);
    EXPECT_EQ(view_.papers, std::vector<int32_t>{1});
}

TEST_F(RelayoutRedrawTest, ABoxThatHoldsOtherLinesRepaintsFromTheControllersFirstChangedLine) {
    SetBodyText(u"abc\n" + std::u16string(400, u'亜') + u"\nnext\n");
    ShowPapers();
    CParaCursor cursor(State());
    ASSERT_EQ(cursor.SeekPara(1), 1);
    const int32_t length = cursor.GetParaLength();
    CEditRedrawHints hints;
    CEditRedrawTracker tracker;
    tracker.Begin(cursor, 1, 0, hints, false);
    const std::u16string fill(static_cast<size_t>(length), u'亜');
    ASSERT_EQ(cursor.InsertChars(cursor.GetParaStart(), length, fill.data(), true), length);
    bool boxChanged = false;
    EXPECT_TRUE(tracker.LayoutChanged(cursor, 1, 0, hints, boxChanged));
    EXPECT_TRUE(boxChanged);
    EXPECT_EQ(controller_.asked, std::vector<int32_t>{1});
    EXPECT_EQ(tracker.FirstLine(), 0);
}

TEST_F(RelayoutRedrawTest, AnEditInATableCellRepaintsTheCellsItems) {
    const std::u16string text = u"亜亜亜亜亜亜\n井井井井井井\n亜亜亜亜亜亜\n";
    const char16_t narrow = u'a';
    struct Case {
        int32_t insertItem;  // the item before which a half-width unit goes
        int32_t firstRepainted;
    };
    // Before the item before the edit: that item moved, the cell's items repaint from its first;
    // at the edit: from the item before it.
    for (const Case& c : {Case{0, 0}, Case{4, 3}}) {
        SetBodyText(text);
        ShowPapers();
        CParaCursor cursor(State());
        ASSERT_EQ(cursor.SeekPara(1), 1);
        CEditRedrawHints hints;
        hints.RuledLine = 1;
        hints.CompareSpan = 1;
        CEditRedrawTracker tracker;
        tracker.Begin(cursor, 1, 4, hints, true);
        ASSERT_EQ(cursor.InsertChars(cursor.GetParaStart() + c.insertItem, 1, &narrow, false), 1);
        EXPECT_EQ(cursor.RelayoutOneLine(1), 1);
        hints.DeferredRelayout = 1;
        view_.rects.clear();
        tracker.Finish(cursor, hints, 1, 4);
        ASSERT_EQ(view_.rects.size(), 1u) << c.insertItem;
        const int32_t last = cursor.GetTable().GetLastLineIndex(1, false);
        EXPECT_TRUE(SameRect(view_.rects.front().rect, Items(cursor, 1, c.firstRepainted, last))) << c.insertItem;
    }
}

TEST_F(RelayoutRedrawTest, ALineWithRaisedCharactersRepaintsHalfItsHeightBeyondIt) {
    SetBodyText(u"abc\ndef\nghi\n");
    ShowPapers();
    CParaCursor cursor(State());
    CEditRepaint repaint(cursor);
    repaint.RedrawParas(1, 1, false, true);
    ASSERT_EQ(view_.rects.size(), 1u);
    const CALayoutRect plain = view_.rects.front().rect;
    BodyArea()->Table().GetLine(1)->Flags |= line_flag::kHasMetrics;
    view_.rects.clear();
    repaint.RedrawParas(1, 1, false, true);
    ASSERT_EQ(view_.rects.size(), 1u);
    const CALayoutRect grown = view_.rects.front().rect;
    EXPECT_GT(grown.Bottom - grown.Top, plain.Bottom - plain.Top);
    EXPECT_EQ(plain.Top - grown.Top + plain.Left - grown.Left, grown.Bottom - plain.Bottom + grown.Right - plain.Right);
    // The full-line repaint takes the items' rectangles instead.
    view_.rects.clear();
    repaint.RedrawParas(1, 1, true, true);
    ASSERT_EQ(view_.rects.size(), 1u);
    EXPECT_FALSE(SameRect(view_.rects.front().rect, grown));
}

TEST_F(RelayoutRedrawTest, ARebrokenLineKeepsTheIndentsItsStartCarried) {
    SetBodyText(std::u16string(300, u'亜') + u"\nnext");
    CParaCursor cursor(State());
    CTextAccessor& accessor = *cursor.GetTextAccessor();
    constexpr uint16_t kIndents = 38;
    const char16_t paragraphIndents[5] = {0, 1, 1, 1, 1};
    const char16_t lineIndents[5] = {0, 4, 4, 4, 4};
    ASSERT_EQ(cursor.SeekPara(0), 0);
    ASSERT_EQ(cursor.SetParaAttrValue(kIndents, 5, paragraphIndents, true), 1);
    // Line 1 carries a block of its own with other indents.
    ASSERT_EQ(cursor.SeekPara(1), 1);
    ASSERT_EQ(cursor.GetGroupFirstPara(), 0);
    const int32_t lineStart = cursor.GetParaStart();
    int32_t copied = 0;
    ASSERT_EQ(accessor.CopyAttrBlock(0, lineStart, copied, true, false), 1);
    cursor.NoteInserted(lineStart, 1, copied);
    ASSERT_EQ(cursor.SetAttrValueAt(lineStart, kIndents, 5, lineIndents, 1), 1);
    ASSERT_EQ(cursor.RelayoutParas(0, 1), 1);
    ASSERT_EQ(cursor.SeekPara(1), 1);
    ASSERT_EQ(cursor.GetGroupFirstPara(), 0);

    ASSERT_EQ(cursor.RebreakBefore(true, 0), 1);
    ASSERT_EQ(cursor.SeekPara(1), 1);
    EXPECT_EQ(cursor.GetGroupFirstPara(), 1);
    char16_t read[5] = {};
    int32_t count = 0;
    ASSERT_EQ(accessor.GetAttrValue(cursor.GetParaStart(), kIndents, read, 5, count), 1);
    ASSERT_EQ(count, 5);
    EXPECT_EQ(std::u16string(read, 5), std::u16string(lineIndents, 5));
}

}  // namespace
}  // namespace vlk::testing
