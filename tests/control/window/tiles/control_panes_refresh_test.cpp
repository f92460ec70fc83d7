// The control's lookups and the container's refreshes over real tiles and sheets.

#include <gtest/gtest.h>

#include "control/view/panes/pane_ids.h"
#include "control/window/sheets/tile_sheet.h"
#include "control/window/tiles/active_tile_info.h"
#include "control/window/tiles/pane_manager.h"
#include "control/window/tiles/tile_child.h"
#include "platform/win/windows.h"
#include "tests/support/pane_fixture.h"

namespace vlk {
namespace {

class ControlPanesRefreshTest : public testing::PaneFixture {
protected:
    // Paints everything pending, so that what a refresh invalidates shows.
    void Settle() {
        PumpMessages();
        // No child of the tile may have an update region left, so one found after a command comes
        // from that command.
        for (const plat::win::WindowHandle child : plat::win::GetChildren(FirstTile().GetHandle())) {
            ASSERT_FALSE(plat::win::GetUpdateRect(child).has_value()) << child;
        }
    }
    CTileChild& FirstTile() { return *Manager().GetFirstTile(); }
};

TEST_F(ControlPanesRefreshTest, TheActiveSheetAndTheTileUnderAPointAreTheFirstTilesOwn) {
    // The record is pointed at the first tile by hand, and the control's active sheet is then
    // looked up from it.
    TileInfo().SetActiveTile(&FirstTile());
    ASSERT_NE(FirstTile().GetActiveSheet(), nullptr);
    EXPECT_EQ(Control().GetActiveSheet(), FirstTile().GetActiveSheet()->GetHandle());
    EXPECT_EQ(Control().FindTileChildAt({100, 100}), FirstTile().GetHandle());
    // One pixel left of the tile there is nothing to find, and the lookup gives the 0 handle.
    EXPECT_EQ(Control().FindTileChildAt({-1, 100}), 0u);
}

TEST_F(ControlPanesRefreshTest, SiteCommandsRepaintEverySheetOrTheActiveTilesRulers) {
    TileInfo().SetActiveTile(&FirstTile());
    Settle();
    // The command answers 0 although it does its work; the effect shows in the sheet's update
    // region.
    EXPECT_EQ(Control().SiteCommand(14), 0);
    const plat::win::WindowHandle sheet = FirstTile().GetActiveSheet()->GetHandle();
    EXPECT_TRUE(plat::win::GetUpdateRect(sheet).has_value());

    // Settled again, because a ruler left pending by the first command would make the next check
    // pass by itself.
    Settle();
    CTilePane* ruler = FirstTile().GetPane(kPaneHRuler);
    ASSERT_NE(ruler, nullptr);
    EXPECT_EQ(Control().SiteCommand(11), 0);
    EXPECT_TRUE(plat::win::GetUpdateRect(ruler->GetHandle()).has_value());
}

}  // namespace
}  // namespace vlk
