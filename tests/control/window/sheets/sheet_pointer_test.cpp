// What the sheet does for the pointer: the feedback marks hit-tested at a sheet point (the range
// highlight answers a selected block, the frame selection its handles, and a handle wins over a
// block), the handle cursors of function mode 13 from these hits, a hyperlink frame's hand and
// link tip, the sheet's WM_SETCURSOR, and a frame resize's auto-scroll kept on the caret's page.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "control/document/document_engine.h"
#include "control/frames/doc_frame_table.h"
#include "control/frames/embed_doc_frame.h"
#include "control/frames/link_records.h"
#include "control/layout/pages/layout_manager.h"
#include "control/view/feedback/frame_tracker.h"
#include "control/view/feedback/tracker_kinds.h"
#include "control/view/feedback/tracker_list.h"
#include "control/view/panes/pane_ids.h"
#include "control/window/sheets/range_highlight_mark.h"
#include "control/window/sheets/tile_sheet.h"
#include "control/window/tiles/control_panes.h"
#include "platform/win/cursors.h"
#include "platform/win/input_state.h"
#include "platform/win/tip_control.h"
#include "tests/support/pane_fixture.h"

namespace vlk {
namespace {

namespace win = plat::win;

class SheetPointerTest : public testing::PaneFixture {
protected:
    CTileSheet& Sheet() { return *FirstTile().GetActiveSheet(); }
    CATrackerList& Marks() { return *GetTrackerList(&Control()); }
    // The client pixel of a point of paper 0.
    plat::gfx::Point ClientOf(int32_t x, int32_t y) {
        const DrawHint paper{0, 0};
        plat::gfx::Point out;
        EXPECT_EQ(Sheet().PageToDevicePoint(&paper, x, y, out), 1);
        return out;
    }
    uint32_t CursorAfterMove(plat::gfx::Point point) {
        static_cast<void>(win::SendMessage(Sheet().GetHandle(), win::WM_MOUSEMOVE, 0, win::PackPointParam(point)));
        return win::CursorId(win::GetCursor());
    }
};

TEST_F(SheetPointerTest, TheHighlightAnswersABlockAndAHandleWinsOverIt) {
    auto* block = dynamic_cast<CRangeHighlightMark*>(
        Marks().Adopt(std::make_unique<CRangeHighlightMark>(&Manager(), kPaneImageSheet)));
    ASSERT_NE(block, nullptr);
    const int owner = 0;
    static_cast<void>(block->SetRects(&owner, {{0, CALayoutRect{1000, 1000, 3000, 2000}}}));
    struct Case {
        CTrackPos point;
        bool hit;
    };
    const Case cases[] = {
        {{1000, 1000, {0, 0}}, true},   // left and top edges inside
        {{2999, 1999, {0, 0}}, true},
        {{3000, 1500, {0, 0}}, false},  // right and bottom edges outside
        {{1500, 2000, {0, 0}}, false},
        {{1500, 1500, {0, 1}}, false},  // another paper
    };
    for (const Case& c : cases) {
        TrackHit hit;
        EXPECT_EQ(block->HitTest(c.point, hit) != 0, c.hit) << c.point.x << "," << c.point.y << "/" << c.point.page.page;
        if (c.hit) {
            EXPECT_EQ(hit.code, kMarkHitBlock);
        }
    }

    auto* frames = dynamic_cast<CAFrameTracker*>(Marks().Create(kPaneImageSheet, kFrameMark));
    ASSERT_NE(frames, nullptr);
    CFrameMarkRecord* frame = frames->AddFrame({1000, 1000, {0, 0}}, {3000, 2000}, kAllHandles);
    ASSERT_NE(frame, nullptr);
    std::vector<MarkHit> hits;
    ASSERT_TRUE(Marks().HitTestAt(kPaneImageSheet, {1000, 1000, {0, 0}}, hits));
    ASSERT_EQ(hits.size(), 2U);
    const MarkHit* best = BestMarkHit(hits);
    ASSERT_NE(best, nullptr);
    EXPECT_EQ(best->kind, kMarkHitHandle);
    EXPECT_EQ(best->value, kHandleTopLeft);
    EXPECT_EQ(best->frame, frame);
    hits.clear();
    ASSERT_TRUE(Marks().HitTestAt(kPaneImageSheet, {2000, 1500, {0, 0}}, hits));
    EXPECT_EQ(BestMarkHit(hits)->kind, kMarkHitBlock) << "inside the frame: the block";
    hits.clear();
    EXPECT_FALSE(Marks().HitTestAt(kPaneFootnoteVRuler, {2000, 1500, {0, 0}}, hits)) << "marks of another window";
}

TEST_F(SheetPointerTest, FunctionMode13ShowsTheCursorOfTheHandleUnderThePointer) {
    auto* frames = dynamic_cast<CAFrameTracker*>(Marks().Create(kPaneImageSheet, kFrameMark));
    ASSERT_NE(frames, nullptr);
    ASSERT_NE(frames->AddFrame({5000, 5000, {0, 0}}, {9000, 8000}, kAllHandles), nullptr);
    ASSERT_EQ(Control().SetFunctionMode(13), 1);
    struct Case {
        int32_t x;
        int32_t y;
        uint32_t cursor;
    };
    const Case cases[] = {
        // A pixel inside the outline: a handle answers only where the frame holds the point.
        {8960, 5040, 103},             // top right
        {5040, 7960, 103},             // bottom left
        {5040, 5040, 105},             // top left
        {7000, 5040, 106},             // top middle
        {8960, 6500, 104},             // right middle
        {7000, 6500, win::IDC_ARROW},  // inside: no handle
        {4000, 6500, win::IDC_ARROW},  // outside the frame
    };
    for (const Case& c : cases) EXPECT_EQ(CursorAfterMove(ClientOf(c.x, c.y)), c.cursor) << c.x << "," << c.y;
}

TEST_F(SheetPointerTest, AHyperlinkFrameShowsTheHandWithItsLinkInTheTip) {
    CALayoutManager& layout = *GetLayoutManager(Control());
    CDocFrameTable& frames = *layout.GetFrameTable();
    const int32_t object = frames.RegisterFrame(std::make_unique<CEmbedDocFrame>());
    ASSERT_GE(object, 0);
    frames.SetType(object, 2);
    frames.SetSize(object, 3000, 3000);
    frames.SetOffset(object, FramePoint{8000, 8000});
    ASSERT_EQ(layout.PlaceTextFrame(object, nullptr, 0, 0, 0, 0, 0), 1);
    ASSERT_EQ(frames.GetFrame(object)->GetHyperlinkRecord()->Address.Set(u"next.qkd"), 1);
    ASSERT_EQ(frames.GetFrame(object)->GetHyperlinkRecord()->SubAddress.Set(u"part"), 1);
    CALayoutRect rect;
    ASSERT_EQ(layout.GetFrameRect(object, rect), 1);
    const plat::gfx::Point on = ClientOf(rect.Left + 1500, rect.Top + 1500);
    ASSERT_EQ(Control().GetFunctionMode(), 1);
    EXPECT_EQ(CursorAfterMove(on), 288U);
    ASSERT_NE(Sheet().GetLinkTip(), nullptr);
    EXPECT_EQ(Sheet().GetLinkTip()->GetText(), u"next.qkd#part");
    // Ctrl held: links are not followed, no hand and no tip.
    win::SetKeyState(win::VK_CONTROL, static_cast<int16_t>(0x8000));
    EXPECT_NE(CursorAfterMove(on), 288U);
    EXPECT_EQ(Sheet().GetLinkTip(), nullptr);
    win::SetKeyState(win::VK_CONTROL, 0);
    EXPECT_EQ(CursorAfterMove(on), 288U);
    // Off the link the tip goes.
    EXPECT_NE(CursorAfterMove(ClientOf(rect.Left - 1500, rect.Top + 1500)), 288U);
    EXPECT_EQ(Sheet().GetLinkTip(), nullptr);
}

TEST_F(SheetPointerTest, OverAnotherWindowTheArrowShowsAndTheLinkTipGoes) {
    CTileSheet& sheet = Sheet();
    sheet.ShowLinkTip(u"http://example.com/#top", {40, 40});
    ASSERT_NE(sheet.GetLinkTip(), nullptr);
    EXPECT_EQ(sheet.GetLinkTip()->GetText(), u"http://example.com/#top");
    static_cast<void>(win::SetCursor(win::LoadCursor(win::IDC_IBEAM)));
    EXPECT_EQ(win::SendMessage(sheet.GetHandle(), win::WM_SETCURSOR, sheet.GetHandle(), 0), 1);
    EXPECT_EQ(win::CursorId(win::GetCursor()), win::IDC_IBEAM) << "over the sheet the cursor stays";
    EXPECT_NE(sheet.GetLinkTip(), nullptr);
    EXPECT_EQ(win::SendMessage(sheet.GetHandle(), win::WM_SETCURSOR, Window(), 0), 0);
    EXPECT_EQ(win::CursorId(win::GetCursor()), win::IDC_ARROW);
    EXPECT_EQ(sheet.GetLinkTip(), nullptr);
    sheet.ShowLinkTip(u"x", {40, 40});
    sheet.ShowLinkTip(u"", {40, 40});
    EXPECT_EQ(sheet.GetLinkTip(), nullptr) << "an empty text removes the tip";
}

TEST_F(SheetPointerTest, AFrameResizeScrollsNoFurtherThanTheCaretsPage) {
    CTileSheet& sheet = Sheet();
    // Scrolled to the end of the one-page document: the caret's page shows its bottom edge.
    sheet.ScrollToSynced(1000000, 1000000, 0, 1);
    const auto client = win::GetClientRect(sheet.GetHandle());
    ASSERT_TRUE(client);
    const DrawHint paper{0, 0};
    const plat::gfx::Size extent = sheet.GetPageExtent(&paper);
    plat::gfx::Point corner;
    ASSERT_EQ(sheet.PageToDevicePoint(&paper, extent.width, extent.height, corner), 1);
    ASSERT_LT(corner.y, client->bottom - 8) << "the caret's page shows its bottom edge";
    const int32_t x = client->right / 2;
    // Past the bottom: refused while the drag keeps to the page, taken otherwise.
    sheet.AutoScrollTrack(x, client->bottom + 5, CTileSheet::kAutoScrollOnPage);
    EXPECT_EQ(sheet.GetAutoScrollTimer(), 0U);
    sheet.AutoScrollTrack(x, client->bottom + 5, 0);
    EXPECT_EQ(sheet.GetAutoScrollTimer(), CTileSheet::kAutoScrollDown);
    sheet.StopAutoScroll();
    // Past the top, where the page goes on above the window: taken.
    ASSERT_EQ(sheet.PageToDevicePoint(&paper, 0, 0, corner), 1);
    ASSERT_LT(corner.y, 8);
    sheet.AutoScrollTrack(x, -5, CTileSheet::kAutoScrollOnPage);
    EXPECT_EQ(sheet.GetAutoScrollTimer(), CTileSheet::kAutoScrollUp);
    sheet.StopAutoScroll();
}

}  // namespace
}  // namespace vlk
