#include <gtest/gtest.h>

#include <string>

#include "control/clipboard/overlay_marks.h"
#include "control/editing/edit_caret.h"
#include "control/editing/range_command_site.h"
#include "control/editing/range_unit.h"
#include "control/layout/pages/layout_manager.h"
#include "control/layout/pages/layout_paper_page.h"
#include "tests/support/fixed_engine.h"

namespace vlk {
namespace {

class OverlayMarksTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(engine.Create(), 1);
        std::u16string text;
        for (int i = 0; i < 400; ++i) text += u"line\n";
        engine.SetBodyText(text);
        ASSERT_GE(Layout().GetPageCount(), 4);
    }

    CEditPublic& Root() { return *GetEditRoot(engine.Control()); }
    CALayoutManager& Layout() { return *GetLayoutManager(engine.Control()); }
    // The character index where line n of the body starts.
    int32_t LineStart(int32_t n) {
        COverlayParaCursor cursor(Root());
        EXPECT_EQ(cursor.SelectText(0), 1);
        EXPECT_GE(cursor.SeekPara(n), 0);
        return cursor.GetParaStart();
    }
    // A range over the body's lines first..last of pages.
    CRangeUnit PagesRange(int32_t firstPage, int32_t lastPage, int32_t endShort = 0) {
        const int32_t firstLine = Layout().GetPage(firstPage)->FirstLine;
        const int32_t lastLine = Layout().GetPage(lastPage)->LastLine;
        return LinesRange(firstLine, lastLine + 1, endShort);
    }
    CRangeUnit LinesRange(int32_t firstLine, int32_t endLine, int32_t endShort = 0) {
        CTextPos anchor;
        anchor.Line = firstLine;
        anchor.CharIndex = LineStart(firstLine);
        CTextPos extent;
        extent.Line = endLine - endShort;
        extent.CharIndex = LineStart(endLine - endShort) - 1;
        CRangeUnit unit;
        unit.Begin(CRangeUnit::kTypeCharacters, anchor, extent);
        unit.Extend(extent);
        return unit;
    }
    int RunOverlay(const CRangeUnit& unit, int32_t mode, CRangeCommandRecord& record) {
        record.value.value = mode;
        return Root().RangeCommands().RunRangeCommand(Root(), unit, range_command::kOverlay, &record);
    }
    int32_t CountMarks(int32_t value) {
        COverlayParaCursor cursor(Root());
        EXPECT_EQ(cursor.SelectText(0), 1);
        int32_t count = 0;
        for (int32_t n = 0; n <= cursor.GetTable().GetLastParaIndex() && cursor.SeekPara(n) == n; ++n) {
            if (cursor.LineMark(n) == value) ++count;
        }
        return count;
    }

    testing::FixedEngine engine;
};

// The range is checked before any mark goes in: a range on one paper is refused, also when it
// ends short of the paper's last line.
TEST_F(OverlayMarksTest, RefusedRangesLeaveNoMark) {
    CRangeCommandRecord record;
    EXPECT_EQ(RunOverlay(PagesRange(0, 0), 1, record), 0);
    EXPECT_EQ(record.result, overlay_code::kOnePaper);
    EXPECT_EQ(RunOverlay(PagesRange(1, 1, 3), 1, record), 0);
    EXPECT_EQ(record.result, overlay_code::kOnePaper);
    COverlayParaCursor cursor(Root());
    EXPECT_EQ(cursor.CheckPageSpan(2, 1), overlay_code::kNotWholePapers);
    EXPECT_EQ(CountMarks(overlay_mark::kStart) + CountMarks(overlay_mark::kEnd), 0);
}

// An overlay over whole papers puts its two marks in; the caret's page then lies in it, a second
// overlay over its pages is refused, a change of mode keeps the marks, and a cancel takes them out.
TEST_F(OverlayMarksTest, SetChangeAndCancel) {
    CRangeCommandRecord record;
    ASSERT_EQ(RunOverlay(PagesRange(1, 2), 1, record), 1);
    EXPECT_EQ(record.result, 0);
    EXPECT_EQ(CountMarks(overlay_mark::kStart), 1);
    EXPECT_EQ(CountMarks(overlay_mark::kEnd), 1);

    EXPECT_EQ(RunOverlay(PagesRange(1, 2), 2, record), 0);
    EXPECT_EQ(record.result, overlay_code::kAlreadyInOverlay);

    COverlayParaCursor cursor(Root());
    ASSERT_EQ(Root().GetCaret().MoveToCharIndex(0, 0, 0), 1);
    EXPECT_EQ(cursor.TestCaretInOverlay(), overlay_code::kCaretNotInOverlay);
    ASSERT_EQ(Root().GetCaret().MoveToCharIndex(LineStart(Layout().GetPage(2)->FirstLine), 0, 0), 1);
    EXPECT_EQ(cursor.TestCaretInOverlay(), overlay_code::kAllowed);

    COverlayRequest change{2, -1};
    ASSERT_EQ(cursor.ChangeAtCaret(change), 1);
    EXPECT_EQ(change.result, 0);
    EXPECT_EQ(CountMarks(overlay_mark::kStart), 1);
    COverlayRequest same{2, -1};
    ASSERT_EQ(cursor.ChangeAtCaret(same), 1);

    COverlayRequest cancel{0, -1};
    ASSERT_EQ(cursor.ChangeAtCaret(cancel), 1);
    EXPECT_EQ(CountMarks(overlay_mark::kStart) + CountMarks(overlay_mark::kEnd), 0);
}

// An overlay of the text's last papers: its end mark goes on the text's last line.
TEST_F(OverlayMarksTest, AnOverlayToTheTextEnd) {
    const int32_t lastPage = Layout().GetPageCount() - 1;
    COverlayParaCursor cursor(Root());
    ASSERT_EQ(cursor.SelectText(0), 1);
    const int32_t lastLine = cursor.GetTable().GetLastParaIndex();
    CRangeCommandRecord record;
    ASSERT_EQ(RunOverlay(LinesRange(Layout().GetPage(lastPage - 1)->FirstLine, lastLine), 2, record), 1);
    EXPECT_EQ(CountMarks(overlay_mark::kStart), 1);
    EXPECT_EQ(CountMarks(overlay_mark::kEnd), 1);
}

}  // namespace
}  // namespace vlk
