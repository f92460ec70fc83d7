// The view site's neighbour of the active tile (by the window's centre above, below, left and
// right, and along the tile list with its wrap) and the scroll of the other tile of two.
#include <gtest/gtest.h>

#include <algorithm>

#include "control/editing/edit_view_site.h"
#include "control/window/sheets/tile_sheet.h"
#include "control/window/tiles/pane_manager.h"
#include "control/window/tiles/tile_child.h"
#include "platform/win/windows.h"
#include "tests/support/pane_fixture.h"

namespace vlk {
namespace {

class PaneNeighbourTileTest : public testing::PaneFixture {
protected:
    plat::gfx::Size WindowSize() const override { return {600, 400}; }

    int32_t IndexOf(const CTileChild* tile) {
        const std::vector<CTileChild*>& tiles = Manager().GetTiles();
        const auto at = std::find(tiles.begin(), tiles.end(), tile);
        return at != tiles.end() ? static_cast<int32_t>(at - tiles.begin()) : -1;
    }
};

TEST_F(PaneNeighbourTileTest, FindsTheTileInEachDirectionAndWrapsAlongTheList) {
    IEditViewSite& site = EditRoot().ViewSite();
    for (const int32_t direction : {IEditViewSite::kTileNext, IEditViewSite::kTilePrevious, IEditViewSite::kTileBelow}) {
        EXPECT_EQ(site.FindNeighbourTile(direction), -1) << "one tile has no neighbour, " << direction;
    }
    // Three tiles: the first at the top left, one to its right, one below it.
    CTileChild& first = FirstTile();
    ASSERT_TRUE(plat::win::MoveWindow(first.GetHandle(), {0, 0, 300, 200}));
    CTileChild* right = Manager().CreateTile(&first, {304, 0, 600, 200});
    CTileChild* below = Manager().CreateTile(&first, {0, 204, 300, 400});
    ASSERT_NE(right, nullptr);
    ASSERT_NE(below, nullptr);
    Manager().RebuildTileList();
    ASSERT_EQ(Manager().GetTiles().size(), 3u);
    ASSERT_EQ(site.ActiveTile(), IndexOf(&first));

    const std::vector<CTileChild*>& tiles = Manager().GetTiles();
    const int32_t firstIndex = IndexOf(&first);
    const int32_t lastIndex = static_cast<int32_t>(tiles.size()) - 1;
    struct Case {
        int32_t direction;
        int32_t expected;
    };
    const Case cases[] = {
        {IEditViewSite::kTileAbove, -1},
        {IEditViewSite::kTileLeft, -1},
        {IEditViewSite::kTileRight, IndexOf(right)},
        {IEditViewSite::kTileBelow, IndexOf(below)},
        // Along the list: the next one, or round to the far end the other way.
        {IEditViewSite::kTileNext, firstIndex < lastIndex ? firstIndex + 1 : 0},
        {IEditViewSite::kTilePrevious, firstIndex > 0 ? firstIndex - 1 : lastIndex},
        {99, -1},
    };
    for (const Case& c : cases) EXPECT_EQ(site.FindNeighbourTile(c.direction), c.expected) << c.direction;

    // From the tile below, the first tile lies above and nothing lies below.
    ASSERT_TRUE(site.ActivateTile(IndexOf(below)));
    EXPECT_EQ(site.FindNeighbourTile(IEditViewSite::kTileAbove), firstIndex);
    EXPECT_EQ(site.FindNeighbourTile(IEditViewSite::kTileBelow), -1);
}

TEST_F(PaneNeighbourTileTest, TheOtherOfTwoTilesScrolls) {
    IEditViewSite& site = EditRoot().ViewSite();
    EXPECT_FALSE(site.ScrollOtherTile(false, 1)) << "one tile has no other";
    CTileChild& first = FirstTile();
    ASSERT_TRUE(plat::win::MoveWindow(first.GetHandle(), {0, 0, 300, 400}));
    CTileChild* second = Manager().CreateTile(&first, {304, 0, 600, 400});
    ASSERT_NE(second, nullptr);
    Manager().RebuildTileList();
    CTileChild* other = Manager().GetActiveTile() == &first ? second : &first;
    ASSERT_NE(other->GetActiveSheet(), nullptr);
    const plat::gfx::Point otherBefore = other->GetActiveSheet()->GetOrigin();
    EXPECT_TRUE(site.ScrollOtherTile(false, 1));
    EXPECT_FALSE(other->GetActiveSheet()->GetOrigin() == otherBefore);
    // Three tiles: no single other one.
    ASSERT_NE(Manager().CreateTile(&first, {0, 404, 300, 600}), nullptr);
    Manager().RebuildTileList();
    EXPECT_FALSE(site.ScrollOtherTile(false, 1));
}

}  // namespace
}  // namespace vlk
