// The repaint after an edit: what the redraw tracker asks the view to repaint when a keystroke
// moves no line break, and when the layout of the paragraph changes.

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "control/editing/edit_layout_state.h"
#include "control/editing/edit_public.h"
#include "control/editing/edit_redraw.h"
#include "control/editing/para_cursor.h"
#include "tests/control/editing/edit_engine_fixture.h"

namespace vlk::testing {
namespace {

// A view that shows paper 0 and records the rectangles it is asked to repaint.
class RecordingViewSite final : public IEditViewSite {
public:
    void InvalidatePageRect(int32_t page, const CALayoutRect& rect) override { rects.push_back({page, rect}); }
    bool GetShownPaperRange(int32_t& first, int32_t& last) const override {
        first = last = 0;
        return true;
    }
    std::vector<CPendingRedraw> rects;
};

class EditRedrawTest : public EditEngineFixture {
protected:
    // The view is attached here, so repaints caused by an earlier SetBodyText do not reach view_.
    void MakeEditRoot() {
        edit_ = &EditRoot();
        edit_->SetViewSite(&view_);
    }
    // The root holds the address of view_, a member of this fixture, and must let go of it before
    // the fixture is destroyed. edit_ is null if the test ended before making the root.
    void TearDown() override {
        if (edit_ != nullptr) edit_->SetViewSite(nullptr);
    }
    CEditLayoutState& EditState() { return State(); }
    // The page rectangle of items first..last of line n.
    CALayoutRect ItemsRect(CParaCursor& cursor, int32_t n, int32_t first, int32_t last) {
        // The origins come in the line's local coordinates, and LocalToPage needs the key and page
        // of that line to convert them. The rectangle runs from the origin of one item to the
        // origin of the other, so with first equal to last it is a single point, of which the
        // callers use Left or Top.
        CALayoutKey key;
        int32_t page = 0;
        EXPECT_EQ(cursor.GetParaKeyOf(n, key, page), 1);
        CALayoutPoint from;
        CALayoutPoint to;
        EXPECT_EQ(cursor.GetTable().GetLineOrigin(first, n, from, false), 1);
        EXPECT_EQ(cursor.GetTable().GetLineOrigin(last, n, to, false), 1);
        const CALayoutPoint a = cursor.GetTextAccess().LocalToPage(page, key, from.X, from.Y, false);
        const CALayoutPoint b = cursor.GetTextAccess().LocalToPage(page, key, to.X, to.Y, false);
        return {a.X, a.Y, b.X, b.Y};
    }

    RecordingViewSite view_;
    CEditPublic* edit_ = nullptr;
};

TEST_F(EditRedrawTest, AKeystrokeThatMovesNoBreakRepaintsItsLineFromTheItemBefore) {
    SetBodyText(u"abcdefgh\nijklmnop\nqrstuvwx\n");
    MakeEditRoot();
    CParaCursor cursor(EditState());
    ASSERT_EQ(cursor.SeekPara(1), 1);
    const int32_t item = 4;
    const int32_t pos = cursor.GetPosInLine(item, 0, false);
    ASSERT_GT(pos, 0);
    // Taken before the edit. Item 3 lies in front of the insertion point, so its left edge stays
    // put and can serve as the expected start of the repaint.
    const CALayoutRect before = ItemsRect(cursor, 1, item - 1, item - 1);

    CEditRedrawHints hints;
    hints.FullLines = 1;
    hints.CompareSpan = 1;
    CEditRedrawTracker tracker;
    // The order matters: Begin sees the lines as they are before the edit, LayoutChanged compares
    // them after the new layout, and Finish sends the repaint.
    tracker.Begin(cursor, 1, item, hints, true);
    const char16_t unit = u'X';
    ASSERT_EQ(cursor.InsertChars(pos, 1, &unit, false), 1);
    EXPECT_EQ(cursor.RelayoutOneLine(1), 1);
    // Starts out true so that the false checked below must have been written by LayoutChanged. The
    // next test starts from false.
    bool boxChanged = true;
    EXPECT_FALSE(tracker.LayoutChanged(cursor, 1, item, hints, boxChanged));
    EXPECT_FALSE(boxChanged);
    hints.DeferredRelayout = 1;
    // Drops whatever the insertion and the relayout asked for, so that only the rectangles from
    // Finish are counted.
    view_.rects.clear();
    tracker.Finish(cursor, hints, 1, item);

    ASSERT_EQ(view_.rects.size(), 1u);
    const CALayoutRect& rect = view_.rects.front().rect;
    EXPECT_EQ(view_.rects.front().page, 0);
    // From the item before the caret, within line 1 only.
    EXPECT_EQ(rect.Left, before.Left);
    const CALayoutRect line0 = ItemsRect(cursor, 0, 0, 0);
    const CALayoutRect line2 = ItemsRect(cursor, 2, 0, 0);
    EXPECT_GT(rect.Top, line0.Top);
    EXPECT_LE(rect.Bottom, line2.Top);
    EXPECT_TRUE(edit_->GetPendingRedraws().empty());
}

TEST_F(EditRedrawTest, AParagraphThatGrowsALineRepaintsToTheEndOfTheText) {
    SetBodyText(std::u16string(400, u'亜') + u"\nnext\n");
    MakeEditRoot();
    CParaCursor cursor(EditState());
    ASSERT_EQ(cursor.SeekPara(0), 0);
    const int32_t firstLength = cursor.GetParaLength();
    ASSERT_GT(firstLength, 1);
    // A line's worth of units more at the paragraph's start gives it one more line.
    const int32_t lastOfParagraph = cursor.GetGroupLastPara();
    CEditRedrawHints hints;
    hints.FullLines = 1;
    CEditRedrawTracker tracker;
    tracker.Begin(cursor, 0, 0, hints, false);
    const std::u16string fill(static_cast<size_t>(firstLength), u'亜');
    ASSERT_EQ(cursor.InsertChars(0, firstLength, fill.data(), true), firstLength);
    bool boxChanged = false;
    EXPECT_TRUE(tracker.LayoutChanged(cursor, 0, 0, hints, boxChanged));
    view_.rects.clear();
    tracker.Finish(cursor, hints, 0, 0);
    // The test sets neither hint. The tracker writes them, so the hints object carries results out
    // as well as options in, and the same object must go to each call.
    EXPECT_EQ(hints.RedrawToEnd, 1);
    EXPECT_EQ(hints.ToTextEnd, 1);
    EXPECT_EQ(cursor.GetTable().GetGroupLastPara(0), lastOfParagraph + 1);
    ASSERT_FALSE(view_.rects.empty());
    EXPECT_TRUE(edit_->GetPendingRedraws().empty());
}

TEST_F(EditRedrawTest, WithoutAViewNothingIsAskedToRepaint) {
    SetBodyText(u"abc\ndef\n");
    MakeEditRoot();
    // view_ itself lives on, so its empty list shows that nothing reached it, and the empty
    // pending list shows that nothing was stored for a later view either.
    edit_->SetViewSite(nullptr);
    CParaCursor cursor(EditState());
    ASSERT_EQ(cursor.SeekPara(0), 0);
    CEditRedrawHints hints;
    CEditRedrawTracker tracker;
    tracker.Begin(cursor, 0, 1, hints, false);
    const char16_t unit = u'X';
    ASSERT_EQ(cursor.InsertChars(1, 1, &unit, true), 1);
    tracker.Finish(cursor, hints, 0, 1);
    EXPECT_TRUE(view_.rects.empty());
    EXPECT_TRUE(edit_->GetPendingRedraws().empty());
}

TEST_F(EditRedrawTest, ALineCountPastTheLargestIndexRepaintsToTheEnd) {
    SetBodyText(u"abc\ndef\nghi\n");
    MakeEditRoot();
    CParaCursor cursor(EditState());
    ASSERT_EQ(cursor.SeekPara(1), 1);
    constexpr int32_t kImmediate = 0x4;
    // A count of -1 stands for all lines to the end. Its rectangles are the reference for the
    // second call.
    cursor.RedrawParas(-1, false, kImmediate);
    const std::vector<CPendingRedraw> toEnd = view_.rects;
    ASSERT_FALSE(toEnd.empty());
    view_.rects.clear();
    cursor.RedrawParas(std::numeric_limits<int32_t>::max(), false, kImmediate);
    ASSERT_EQ(view_.rects.size(), toEnd.size());
    for (size_t i = 0; i < toEnd.size(); ++i) {
        EXPECT_EQ(view_.rects[i].page, toEnd[i].page);
        EXPECT_EQ(view_.rects[i].rect.Left, toEnd[i].rect.Left);
        EXPECT_EQ(view_.rects[i].rect.Top, toEnd[i].rect.Top);
        EXPECT_EQ(view_.rects[i].rect.Right, toEnd[i].rect.Right);
        EXPECT_EQ(view_.rects[i].rect.Bottom, toEnd[i].rect.Bottom);
    }
}

}  // namespace
}  // namespace vlk::testing
