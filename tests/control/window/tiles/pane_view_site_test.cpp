#include "control/window/tiles/pane_view_site.h"

#include <gtest/gtest.h>

#include <optional>
#include <span>
#include <vector>

#include "control/document/document_model.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_public.h"
#include "control/editing/range_highlight.h"
#include "control/layout/pages/layout_keys.h"
#include "control/view/panes/view_settings.h"
#include "control/view/panes/vire_view_packet.h"
#include "control/window/ime/sheet_caret.h"
#include "control/window/sheets/tile_sheet.h"
#include "control/window/tiles/active_tile_info.h"
#include "control/window/tiles/control_panes.h"
#include "control/window/tiles/pane_frame_view_site.h"
#include "control/window/tiles/pane_state_ops.h"
#include "platform/win/windows.h"
#include "tests/support/pane_fixture.h"

namespace vlk {
namespace {

class PaneViewSiteTest : public testing::PaneFixture {
protected:
    IEditViewSite& Site() { return *GetControlPanes(&Control())->GetViewSite(); }
    plat::win::WindowHandle Sheet() { return FirstTile().GetActiveSheet()->GetHandle(); }
    std::vector<uint32_t> SheetPixels() {
        const plat::gfx::SurfaceView view = plat::win::GetWindowSurface(Sheet());
        std::vector<uint32_t> pixels;
        view.surface->Flush();
        for (int32_t y = view.bounds.top; y < view.bounds.bottom; ++y) {
            const uint32_t* row = view.surface->Row(y);
            pixels.insert(pixels.end(), row + view.bounds.left, row + view.bounds.right);
        }
        return pixels;
    }
    // The sheet painted anew as a whole.
    std::vector<uint32_t> RepaintedPixels() {
        static_cast<void>(plat::win::InvalidateRect(Sheet(), nullptr));
        PumpMessages();
        return SheetPixels();
    }
};

// The highlight's change shows at once, without a paint, and gives the pixels a whole new paint
// gives: growing it inverts only what it gained, narrowing it restores what it lost.
TEST_F(PaneViewSiteTest, AHighlightChangeInvertsItsDifferenceAtOnce) {
    PumpMessages();
    const std::vector<uint32_t> plain = SheetPixels();
    const int owner = 0;
    const CHighlightRect small[] = {{0, CALayoutRect{3000, 3000, 6000, 4000}}};
    const CHighlightRect grown[] = {{0, CALayoutRect{3000, 3000, 9000, 4000}}, {0, CALayoutRect{3000, 4000, 5000, 5000}}};
    Site().ShowRangeHighlight(&owner, small, true);
    EXPECT_FALSE(plat::win::GetUpdateRect(Sheet()).has_value()) << "nothing is left to paint";
    const std::vector<uint32_t> shown = SheetPixels();
    EXPECT_NE(shown, plain);
    EXPECT_EQ(RepaintedPixels(), shown);
    for (const auto& rects : {std::span<const CHighlightRect>(grown), std::span<const CHighlightRect>(small)}) {
        Site().ShowRangeHighlight(&owner, rects, true);
        const std::vector<uint32_t> changed = SheetPixels();
        EXPECT_EQ(RepaintedPixels(), changed) << rects.size();
    }
    EXPECT_EQ(SheetPixels(), shown);
    Site().RemoveRangeHighlight(&owner);
    EXPECT_EQ(SheetPixels(), plain);
}

TEST_F(PaneViewSiteTest, PapersShownAndInvalidatedOnTheSheets) {
    int32_t first = -1;
    int32_t last = -1;
    ASSERT_TRUE(Site().GetShownPapers(first, last));
    EXPECT_EQ(first, 0);
    EXPECT_GE(last, first);
    int32_t low = -1;
    int32_t high = -1;
    ASSERT_TRUE(Site().GetShownPaperRange(low, high));
    EXPECT_EQ(low, first);
    EXPECT_EQ(high, last);

    PumpMessages();
    ASSERT_FALSE(plat::win::GetUpdateRect(Sheet()).has_value());
    Site().InvalidatePageRect(0, CALayoutRect{100, 100, 100, 300});
    EXPECT_FALSE(plat::win::GetUpdateRect(Sheet()).has_value()) << "an empty rectangle invalidates nothing";
    Site().InvalidatePageRect(0, CALayoutRect{0, 0, 21000, 29700});
    EXPECT_TRUE(plat::win::GetUpdateRect(Sheet()).has_value());
    PumpMessages();
    Site().InvalidatePaper(0, nullptr);
    EXPECT_TRUE(plat::win::GetUpdateRect(Sheet()).has_value());
    PumpMessages();
    Site().RedrawView(0);
    EXPECT_TRUE(plat::win::GetUpdateRect(Sheet()).has_value());
}

// A page point goes to the screen through the sheet's client point; the pane's caret has a screen
// point only once it is made, where the sheet shows its stored point.
TEST_F(PaneViewSiteTest, PagePointsAndThePaneCaretOnTheScreen) {
    const CALayoutPoint point{3000, 4000};
    plat::gfx::Point client;
    plat::gfx::Point screen;
    ASSERT_TRUE(Site().PageToClient(0, point, client));
    ASSERT_TRUE(Site().PageToScreen(0, point, screen));
    const std::optional<plat::gfx::Point> expected = plat::win::ClientToScreen(Sheet(), client);
    ASSERT_TRUE(expected.has_value());
    EXPECT_EQ(screen.x, expected->x);
    EXPECT_EQ(screen.y, expected->y);

    plat::gfx::Point caret;
    EXPECT_FALSE(Site().GetPaneCaretScreenPoint(caret)) << "no caret made without the focus";
    CSheetCaret& record = GetActiveTileInfo(&Control())->GetCaret();
    record.created = 1;
    record.docX = point.X;
    record.docY = point.Y;
    ASSERT_TRUE(Site().GetPaneCaretScreenPoint(caret));
    EXPECT_EQ(caret.x, screen.x);
    EXPECT_EQ(caret.y, screen.y);
    record.created = 0;

    Manager().DestroyAllTiles();
    EXPECT_FALSE(Site().PageToScreen(0, point, screen));
}

// The frame controller's site maps a page rectangle corner by corner as the sheet maps points,
// clipped to the sheet's client area; without a sheet it maps nothing.
TEST_F(PaneViewSiteTest, APageRectangleMapsToTheActiveSheetsClientArea) {
    auto* model = static_cast<CDocumentModel*>(Control().GetDocumentModel());
    ASSERT_NE(model->GetFrameController(), nullptr);
    auto& panes = static_cast<CPaneViewSite&>(Site());
    const CPaneFrameViewSite frameSite(Control(), panes, *model->GetFrameController());
    plat::gfx::Point topLeft;
    plat::gfx::Point bottomRight;
    ASSERT_TRUE(Site().PageToClient(0, {3000, 4000}, topLeft));
    ASSERT_TRUE(Site().PageToClient(0, {5000, 7000}, bottomRight));
    plat::gfx::Rect sheetClient;
    ASSERT_TRUE(Site().GetActiveSheetClient(sheetClient));

    plat::gfx::Rect client;
    plat::gfx::Rect clip;
    ASSERT_TRUE(frameSite.MapPageRect(0, {3000, 4000, 5000, 7000}, client, clip));
    EXPECT_EQ(client, (plat::gfx::Rect{topLeft.x, topLeft.y, bottomRight.x, bottomRight.y}));
    EXPECT_FALSE(client.IsEmpty());
    EXPECT_EQ(clip, sheetClient);
    EXPECT_FALSE(frameSite.MapPageRect(-1, {3000, 4000, 5000, 7000}, client, clip));
    Manager().DestroyAllTiles();
    EXPECT_FALSE(frameSite.MapPageRect(0, {3000, 4000, 5000, 7000}, client, clip));
}

TEST_F(PaneViewSiteTest, SheetHintIsTheActiveSheetsCurrentPage) {
    IEditViewSite::SheetHint hint{7, 7};
    ASSERT_TRUE(Site().GetSheetHint(hint));
    EXPECT_EQ(hint.first, 0);
    EXPECT_EQ(hint.second, 0);
    EXPECT_EQ(Site().MultiPageNumber(), Manager().GetDefaultViewSettings()->GetMultiPageNumber(kTargetCurrent));
    // Without tiles the site answers "no sheet"; once the window goes, so does the site.
    Manager().DestroyAllTiles();
    EXPECT_FALSE(Site().GetSheetHint(hint));
    EXPECT_EQ(Site().ActiveTile(), -1);
    EXPECT_FALSE(Site().GetShownPapers(hint.first, hint.second));
    DestroyControlWindow(Control());
    EXPECT_EQ(GetControlPanes(&Control())->GetViewSite(), nullptr);
    EXPECT_FALSE(EditRoot().ViewSite().GetSheetHint(hint));
}

TEST_F(PaneViewSiteTest, PagePointsAndClientPointsConvertBothWaysAndTheSheetScrolls) {
    plat::gfx::Rect client;
    ASSERT_TRUE(Site().GetActiveSheetClient(client));
    EXPECT_FALSE(client.IsEmpty());
    const CALayoutPoint point{3000, 4000};
    plat::gfx::Point device;
    ASSERT_TRUE(Site().PageToClient(0, point, device));
    int32_t page = -1;
    CALayoutPoint back;
    ASSERT_TRUE(Site().ClientToPage(device, page, back));
    EXPECT_EQ(page, 0);
    // A pixel spans some layout units at the sheet's scale.
    EXPECT_NEAR(back.X, point.X, 100);
    EXPECT_NEAR(back.Y, point.Y, 100);

    // A page on moves the origin; a page back returns it; a line back at the top moves nothing.
    ASSERT_TRUE(Site().ScrollActiveSheet(false, 3));
    plat::gfx::Point moved;
    ASSERT_TRUE(Site().PageToClient(0, point, moved));
    EXPECT_LT(moved.y, device.y);
    EXPECT_TRUE(Site().ScrollActiveSheet(false, 2));
    EXPECT_FALSE(Site().ScrollActiveSheet(false, 0));

    // The caret's page scroll: up at the top moves nothing and keeps the caret; down past the
    // short text takes the caret to its last line.
    CEditCaret& caret = EditRoot().GetCaret();
    ASSERT_EQ(caret.MoveTo(2, 1, -1, -1, 0, 1), 1);
    const CTextPos before = caret.GetPosition();
    EXPECT_EQ(caret.PageScroll(0), 0);
    EXPECT_EQ(caret.GetPosition(), before);
    EXPECT_EQ(caret.PageScroll(1), 1);
    EXPECT_EQ(caret.GetPosition().Line, caret.GetCursor().GetTable().GetLastParaIndex());

    Manager().DestroyAllTiles();
    EXPECT_FALSE(Site().ScrollActiveSheet(false, 3));
    EXPECT_FALSE(Site().GetActiveSheetClient(client));
    EXPECT_FALSE(Site().ClientToPage(device, page, back));
}

// An outline display starts with the active tile's footnote pane closed: its height and its
// draft flag go.
TEST_F(PaneViewSiteTest, TheViewOptionsResetCloseTheFootnotePane) {
    const auto draft = [this]() -> const CDraftSettings& { return FirstTile().GetViewPacket()->GetViewSettings()->Draft(); };
    CViewSettings settings = *FirstTile().GetViewPacket()->GetViewSettings();
    settings.Draft().footnotePaneHeight = 80;
    settings.Draft().SetDraftFlag(kDraftFootnotePane, 1);
    const uint32_t others = settings.Draft().draftFlags & ~kDraftFootnotePane;
    ASSERT_EQ(SetTileViewSettings(&FirstTile(), settings), 1);
    ASSERT_EQ(draft().footnotePaneHeight, 80);
    Site().ResetViewOptionBits();
    EXPECT_EQ(draft().footnotePaneHeight, 0);
    EXPECT_EQ(draft().draftFlags, others);
}

}  // namespace
}  // namespace vlk
