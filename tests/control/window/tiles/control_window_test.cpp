/*
 * Creates and destroys the control's window and checks what comes and goes with it: the first
 * tile, the default view packet and the view site through which the engine reaches the tiles.
 * Destroying the window alone keeps the manager for a later window, while destroying the engine
 * takes the manager too. Without an engine the creation is refused and the lookups find nothing.
 */
#include "control/window/tiles/control_window.h"

#include <gtest/gtest.h>

#include "control/view/panes/view_settings.h"
#include "control/view/panes/vire_view_packet.h"
#include "control/window/ime/sheet_caret.h"
#include "control/window/sheets/tile_sheet.h"
#include "control/window/tiles/control_panes.h"
#include "control/window/tiles/pane_view_site.h"
#include "platform/win/input_state.h"
#include "platform/win/windows.h"
#include "tests/support/pane_fixture.h"

namespace vlk {
namespace {

class ControlWindowTest : public testing::PaneFixture {
protected:
    // Smaller than the least tile in both directions, so the first test sees the 240 x 140 floor
    // at work.
    plat::gfx::Size WindowSize() const override { return {100, 50}; }
};

TEST_F(ControlWindowTest, MakesTheFirstTileTheDefaultPacketAndTheViewSite) {
    // The first tile is never smaller than 240 x 140, even over a smaller window.
    EXPECT_EQ(plat::win::GetWindowRect(FirstTile().GetHandle()), (plat::gfx::Rect{0, 0, 240, 140}));
    EXPECT_EQ(plat::win::GetParent(FirstTile().GetHandle()), Window());
    EXPECT_EQ(Control().GetWindow(), Window());

    const auto* packet = dynamic_cast<const CVireViewPacket*>(Manager().GetDefaultPacket());
    ASSERT_NE(packet, nullptr);
    // The packet points at the fixture's own objects, compared here by address.
    EXPECT_EQ(packet->GetEditRoot(), &EditRoot());
    EXPECT_EQ(packet->GetLayoutManager(), &Layout());
    EXPECT_EQ(packet->GetActiveTileInfo(), &TileInfo());
    ASSERT_NE(Manager().GetDefaultViewSettings(), nullptr);

    IEditViewSite& site = EditRoot().ViewSite();
    EXPECT_EQ(&site, GetControlPanes(&Control())->GetViewSite());
    EXPECT_EQ(site.DefaultScreenType(), Manager().GetDefaultViewSettings()->GetScreenType());
    EXPECT_EQ(site.ActiveTileScreenType(), site.DefaultScreenType());
    EXPECT_EQ(site.ActiveTile(), 0);
    EXPECT_FALSE(site.HasFocus());
    // The site counts the focus of a sheet inside the window as its own.
    plat::win::SetFocus(FirstTile().GetActiveSheet()->GetHandle());
    EXPECT_TRUE(site.HasFocus());

    // The engine's caret goes to the active sheet: a bar along horizontal text is 2 points wide.
    site.MakePaneCaret(300, 400);
    EXPECT_EQ(TileInfo().GetCaret().created, 1);
    EXPECT_EQ(TileInfo().GetCaret().devWidth, 2);
    // Making the caret and showing it are separate steps; created and shown are tracked apart.
    site.ShowPaneCaret();
    EXPECT_EQ(TileInfo().GetCaret().shown, 1);
    site.HidePaneCaret();
    EXPECT_EQ(TileInfo().GetCaret().shown, 0);
}

TEST_F(ControlWindowTest, DestroyingTheWindowTakesTheTilesAndTheSiteAway) {
    // Kept beforehand, since the control gives 0 once the window is gone.
    const plat::win::WindowHandle window = Window();
    DestroyControlWindow(Control());
    EXPECT_FALSE(plat::win::IsWindow(window));
    EXPECT_EQ(Control().GetWindow(), 0u);
    EXPECT_EQ(Manager().GetTileCount(), 0);
    EXPECT_EQ(Manager().GetActiveTile(), nullptr);
    EXPECT_EQ(TileInfo().GetActiveTile(), nullptr);
    // The edit root still answers with a site, but no longer with the one of the panes. The panes
    // object itself outlives the window.
    EXPECT_NE(&EditRoot().ViewSite(), static_cast<IEditViewSite*>(GetControlPanes(&Control())->GetViewSite()));
    // Made again, the window keeps the manager and its default packet.
    MakeWindow({300, 200});
    EXPECT_EQ(Manager().GetTileCount(), 1);
    // 300 x 200 lies above the least size, so here the tile matches the window exactly.
    EXPECT_EQ(plat::win::GetWindowRect(FirstTile().GetHandle()), (plat::gfx::Rect{0, 0, 300, 200}));
}

TEST_F(ControlWindowTest, TheWindowSideGoesWithTheEngine) {
    const plat::win::WindowHandle window = Window();
    Control().DestroyEngine();
    EXPECT_FALSE(plat::win::IsWindow(window));
    EXPECT_EQ(Control().GetWindow(), 0u);
    // Unlike DestroyControlWindow, which leaves the manager in place, this also removes the
    // manager.
    EXPECT_EQ(GetPaneManager(&Control()), nullptr);
}

TEST(ControlWindowWithoutEngineTest, IsRefusedAndLeavesNothing) {
    CVireonControl control;
    // The control has no engine, so the creation gives null and must not leave half-built window
    // parts behind for the lookups below.
    EXPECT_EQ(CreateControlWindow(control, {0, 0, 300, 200}, 0), nullptr);
    EXPECT_EQ(control.GetWindow(), 0u);
    EXPECT_EQ(GetPaneManager(&control), nullptr);
    EXPECT_EQ(GetActiveTileInfo(&control), nullptr);
    EXPECT_EQ(GetDocViewState(&control), nullptr);
    EXPECT_EQ(GetTrackerList(&control), nullptr);
    EXPECT_EQ(GetImeHelper(&control), nullptr);
    // The lookup also takes a null control, and the function mode of a null control counts as
    // normal.
    EXPECT_EQ(GetPaneManager(nullptr), nullptr);
    EXPECT_TRUE(IsNormalFunctionMode(nullptr));
}

TEST_F(ControlWindowTest, TheViewSiteActivatesATileByItsIndex) {
    ASSERT_TRUE(plat::win::MoveWindow(FirstTile().GetHandle(), {0, 0, 300, 400}));
    CTileChild* second = Manager().CreateTile(&FirstTile(), {304, 0, 600, 400});
    ASSERT_NE(second, nullptr);
    Manager().RebuildTileList();
    IEditViewSite& site = EditRoot().ViewSite();
    // With two tiles the indexes are 0 and 1, so this is the one that is not active now.
    const int32_t other = site.ActiveTile() == 0 ? 1 : 0;
    EXPECT_FALSE(site.ActivateTile(site.ActiveTile())) << "the active tile already";
    // 2 is one past the last index and -1 one before the first; both are refused.
    EXPECT_FALSE(site.ActivateTile(2));
    EXPECT_FALSE(site.ActivateTile(-1));
    EXPECT_TRUE(site.ActivateTile(other));
    EXPECT_EQ(site.ActiveTile(), other);
}

}  // namespace
}  // namespace vlk
