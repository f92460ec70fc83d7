/*
 * Checks how the pane manager arranges, maximizes, activates, searches and links the tiles of one
 * control window, and how it hands view settings to them. A test starts with a single tile filling
 * 600 x 400, and most then split it into columns and read the resulting window rectangles back.
 * Rectangles are given as left, top, right, bottom, with a gap of 4 between neighbouring columns.
 * New tiles count for the list only after RebuildTileList, so the splitting helper rebuilds it
 * before returning the tiles. The expected numbers depend on the starting size and on which tile
 * is active.
 */
#include "control/window/tiles/pane_manager.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "control/core/shell/undo_journal.h"
#include "control/view/panes/view_settings.h"
#include "control/view/panes/vire_view_packet.h"
#include "control/window/tiles/active_tile_info.h"
#include "control/window/tiles/tile_child.h"
#include "platform/win/input_state.h"
#include "platform/win/windows.h"
#include "tests/support/pane_fixture.h"

namespace vlk {
namespace {

using plat::gfx::Rect;

class PaneManagerTest : public testing::PaneFixture {
protected:
    // Splits the first tile into columns of the given rectangles (the first tile takes the
    // first); the tiles in list order.
    std::vector<CTileChild*> MakeColumns(const std::vector<Rect>& rects) {
        // The first tile is resized before the others are created beside it. rects must hold at
        // least one rectangle, since front() is read unconditionally.
        CTileChild& first = FirstTile();
        EXPECT_TRUE(plat::win::MoveWindow(first.GetHandle(), rects.front()));
        for (size_t i = 1; i < rects.size(); ++i) EXPECT_NE(Manager().CreateTile(&first, rects[i]), nullptr);
        Manager().RebuildTileList();
        // The list is returned by value, so a test's tiles[i] stays the same tile even if the
        // manager rebuilds its own list later.
        return Manager().GetTiles();
    }

    // A failed lookup becomes an all-zero rectangle, so the comparison in the test fails instead
    // of the helper reading an empty optional.
    static Rect RectOf(const CTileChild* tile) { return plat::win::GetWindowRect(tile->GetHandle()).value_or(Rect{}); }
};

TEST_F(PaneManagerTest, ASingleTileIsNeitherMaximizedNorAdjacent) {
    CTileChild* tile = Manager().GetFirstTile();
    EXPECT_EQ(Manager().GetTileCount(), 1);
    EXPECT_EQ(Manager().GetActiveTile(), tile);
    EXPECT_EQ(TileInfo().GetActiveTile(), tile);
    EXPECT_EQ(RectOf(tile), (Rect{0, 0, 600, 400}));
    EXPECT_EQ(Manager().GetAdjacentTile(tile, CPaneManager::kDirectionNext), nullptr);
    EXPECT_EQ(Manager().GetAdjacentTile(tile, 1), nullptr);
    EXPECT_EQ(Manager().MaximizeActiveTile(), 0);
    EXPECT_FALSE(Manager().IsMaximized());
}

TEST_F(PaneManagerTest, FirstColumnStaysAtLeast240WideAndComesBack) {
    const std::vector<CTileChild*> tiles = MakeColumns({{0, 0, 300, 400}, {304, 0, 600, 400}});
    Resize(500, 400);  // everything moves left by 100; the first column keeps 240 of its 300
    // The right edge goes from 300 to 200, and a width of 240 then puts the left edge at 200 - 240
    // = -40. The second column keeps its width of 296 and only shifts.
    EXPECT_EQ(RectOf(tiles[0]), (Rect{-40, 0, 200, 400}));
    EXPECT_EQ(RectOf(tiles[1]), (Rect{204, 0, 500, 400}));
    EXPECT_EQ(Manager().GetLayoutLeft(), -40);
    // Growing by 100 moves the right edge back to 300, but the left edge returns to 0 as well, so
    // the 40 hidden on the left is used up before the column gets wider than it was.
    Resize(600, 400);
    EXPECT_EQ(RectOf(tiles[0]), (Rect{0, 0, 300, 400}));
    EXPECT_EQ(RectOf(tiles[1]), (Rect{304, 0, 600, 400}));
    EXPECT_EQ(Manager().GetLayoutLeft(), 0);
}

TEST_F(PaneManagerTest, ASingleTileShrinksToNegativeXAndHeight) {
    Resize(200, 100);
    // Both minimums apply at once: 200 - 240 = -40 across and 100 - 140 = -40 down. The right and
    // bottom edges stay on the window's edges.
    EXPECT_EQ(RectOf(&FirstTile()), (Rect{-40, -40, 200, 100}));
    Resize(600, 400);
    EXPECT_EQ(RectOf(&FirstTile()), (Rect{0, 0, 600, 400}));
}

TEST_F(PaneManagerTest, WideningThreeColumnsWidensTheFirstOnly) {
    const std::vector<CTileChild*> tiles = MakeColumns({{0, 0, 200, 400}, {204, 0, 400, 400}, {404, 0, 600, 400}});
    Resize(700, 400);
    // All of the extra 100 goes to the first column, from 200 to 300 wide. The other two keep
    // their width of 196 and move right by 100.
    EXPECT_EQ(RectOf(tiles[0]), (Rect{0, 0, 300, 400}));
    EXPECT_EQ(RectOf(tiles[1]), (Rect{304, 0, 500, 400}));
    EXPECT_EQ(RectOf(tiles[2]), (Rect{504, 0, 700, 400}));
}

TEST_F(PaneManagerTest, MaximizeResizeRestoreFitsTheWholeArrangement) {
    const std::vector<CTileChild*> tiles = MakeColumns({{0, 0, 300, 400}, {304, 0, 600, 400}});
    ASSERT_EQ(Manager().ActivateTile(tiles[1]->GetHandle()), 1);
    ASSERT_EQ(Manager().MaximizeActiveTile(), 1);
    EXPECT_EQ(Manager().MaximizeActiveTile(), 0);
    EXPECT_EQ(RectOf(tiles[1]), (Rect{0, 0, 600, 400}));
    EXPECT_FALSE(plat::win::IsWindowVisible(tiles[0]->GetHandle()));
    // While maximized, only the active tile follows, never below 240 x 140.
    Resize(200, 400);
    EXPECT_EQ(RectOf(tiles[1]), (Rect{-40, 0, 200, 400}));
    Resize(700, 400);
    EXPECT_EQ(RectOf(tiles[0]), (Rect{0, 0, 300, 400})) << "the hidden tiles do not move";
    ASSERT_EQ(Manager().RestoreTiles(), 1);
    EXPECT_EQ(Manager().RestoreTiles(), 0);
    EXPECT_TRUE(plat::win::IsWindowVisible(tiles[0]->GetHandle()));
    // The restored columns take the net change from 600 to 700, so the first grows from 300 to 400
    // and the second moves by 100. The narrow size passed through while maximized leaves no trace.
    EXPECT_EQ(RectOf(tiles[0]), (Rect{0, 0, 400, 400}));
    EXPECT_EQ(RectOf(tiles[1]), (Rect{404, 0, 700, 400}));
}

TEST_F(PaneManagerTest, TargetSetsPutTheActiveTileFirst) {
    const std::vector<CTileChild*> tiles = MakeColumns({{0, 0, 200, 400}, {204, 0, 400, 400}, {404, 0, 600, 400}});
    ASSERT_EQ(Manager().ActivateTile(tiles[2]->GetHandle()), 1);
    const struct {
        int32_t target;
        std::vector<CTileChild*> expected;
    } cases[] = {
        {CPaneManager::kTargetAll, {tiles[2], tiles[1], tiles[0]}},
        {CPaneManager::kTargetLinked, {tiles[2]}},
        {CPaneManager::kTargetActive, {tiles[2]}},
        {CPaneManager::kTargetOthers, {tiles[0], tiles[1]}},
        {CPaneManager::kTargetDefault, {}},
    };
    // The sets are compared in order. All gives 2, 1, 0 but Others gives 0, 1, so the two do not
    // share one order. Without links the linked set is the active tile alone, and the default
    // target names no tile.
    for (const auto& c : cases) {
        std::vector<CTileChild*> set;
        Manager().CollectTiles(set, c.target);
        EXPECT_EQ(set, c.expected) << "target " << c.target;
    }
    // Chains: chain 2 first from its first tile, then chain 1, each tile once.
    tiles[0]->SetLink(TileLinkChain::kFirst, true, tiles[2]);
    // A link has two ends, and each is set separately: true is the way to the next tile, false the
    // way back. Chain 1 runs from tile 0 to 2 and chain 2 from tile 1 to 2, so the active tile is
    // in both and must still be collected once.
    tiles[2]->SetLink(TileLinkChain::kFirst, false, tiles[0]);
    tiles[1]->SetLink(TileLinkChain::kSecond, true, tiles[2]);
    tiles[2]->SetLink(TileLinkChain::kSecond, false, tiles[1]);
    std::vector<CTileChild*> linked;
    Manager().CollectTiles(linked, CPaneManager::kTargetLinked);
    EXPECT_EQ(linked, (std::vector<CTileChild*>{tiles[2], tiles[1], tiles[0]}));
    EXPECT_EQ(Manager().HoldTiles(CPaneManager::kTargetDefault), 0);
    EXPECT_EQ(Manager().HoldTiles(CPaneManager::kTargetOthers), 1);
    EXPECT_FALSE(tiles[2]->IsHeld());
    EXPECT_TRUE(tiles[0]->IsHeld());
    EXPECT_TRUE(tiles[1]->IsHeld());
    EXPECT_EQ(Manager().ReleaseTiles(CPaneManager::kTargetAll), 1);
    EXPECT_FALSE(tiles[0]->IsHeld());
}

TEST_F(PaneManagerTest, ActivationAndPointSearches) {
    const std::vector<CTileChild*> tiles = MakeColumns({{0, 0, 300, 400}, {304, 0, 600, 400}});
    CTileChild* active = Manager().GetActiveTile();
    ASSERT_EQ(active, tiles[0]);
    // A window inside the active tile changes nothing; a pane of the other tile activates it.
    const plat::win::WindowHandle inside = plat::win::GetTopChild(tiles[0]->GetHandle());
    ASSERT_NE(inside, 0u);
    // Any window inside a tile stands for that tile. The result tells whether the active tile
    // changed, so 0 covers both the tile already active and a window that belongs to none.
    EXPECT_EQ(Manager().ActivateTile(inside), 0);
    EXPECT_EQ(Manager().ActivateTile(tiles[0]->GetHandle()), 0);
    EXPECT_EQ(Manager().ActivateTile(Window()), 0) << "the control itself is no tile";
    const plat::win::WindowHandle otherPane = plat::win::GetTopChild(tiles[1]->GetHandle());
    ASSERT_NE(otherPane, 0u);
    EXPECT_EQ(Manager().ActivateTile(otherPane), 1);
    EXPECT_EQ(Manager().GetActiveTile(), tiles[1]);
    EXPECT_EQ(TileInfo().GetActiveTile(), tiles[1]);

    EXPECT_EQ(Manager().TileFromPoint(100, 100), tiles[0]);
    EXPECT_EQ(Manager().TileFromPoint(302, 100), nullptr) << "the gap between the tiles";
    EXPECT_EQ(Manager().FindTileRight(100, 100), tiles[1]);
    EXPECT_EQ(Manager().FindTileLeft(400, 100), tiles[0]);
    EXPECT_EQ(Manager().FindTileAbove(100, 100), nullptr);
    // The y of 400 equals the bottom edge of the right tile, so that tile does not count as level
    // with the point.
    EXPECT_EQ(Manager().FindTileRight(100, 400), nullptr) << "comparisons are strict";

    ASSERT_EQ(Manager().MaximizeActiveTile(), 1);
    // Tile 0 still has its old rectangle, which contains this point too, so visibility has to
    // decide between the two.
    EXPECT_EQ(Manager().TileFromPoint(100, 100), tiles[1]) << "the hidden tile is ignored";
}

TEST_F(PaneManagerTest, ZoomRecordIsWrittenAndReplayed) {
    constexpr int32_t kMaximizedFlag = 16;
    MakeColumns({{0, 0, 300, 400}, {304, 0, 600, 400}});
    CUndoJournal& journal = *Control().GetUndoJournal();
    ASSERT_EQ(Manager().MaximizeActiveTile(), 1);
    Control().SetStatusFlag(kMaximizedFlag);  // as the pane's zoom property sets it
    // Replaying the record moves the status flag together with the arrangement: undo clears it and
    // redo sets it again. Tile 0 is the active one here, so tile 1 is the one that was hidden.
    ASSERT_EQ(journal.Undo(), 1);
    EXPECT_FALSE(Manager().IsMaximized());
    EXPECT_FALSE(Control().TestStatusFlag(kMaximizedFlag));
    EXPECT_TRUE(plat::win::IsWindowVisible(Manager().GetTiles()[1]->GetHandle()));
    ASSERT_EQ(journal.Redo(), 1);
    EXPECT_TRUE(Manager().IsMaximized());
    EXPECT_TRUE(Control().TestStatusFlag(kMaximizedFlag));
}

TEST_F(PaneManagerTest, LinkDragJoinsAndSplitsChainsUnderTheCapture) {
    const std::vector<CTileChild*> tiles = MakeColumns({{0, 0, 300, 400}, {304, 0, 600, 400}});
    Manager().StartLinkDrag(1, tiles[0]);
    Manager().EndLinkDrag(0, 400, 100);
    EXPECT_EQ(Manager().GetLinkDragKind(), 1) << "without the control holding the capture nothing happens";

    plat::win::SetCapture(Window());
    // The refused drop left the drag pending, so the same drag can be finished now. The point
    // (400, 100) lies in tile 1; kind 1 links in chain 1, from the source forward to the tile
    // under the point.
    Manager().EndLinkDrag(0, 400, 100);
    EXPECT_EQ(plat::win::GetCapture(), 0u);
    EXPECT_EQ(Manager().GetLinkDragKind(), 0);
    EXPECT_EQ(Manager().GetLinkDragSource(), nullptr);
    EXPECT_EQ(tiles[0]->GetLink(TileLinkChain::kFirst, true), tiles[1]);
    EXPECT_EQ(tiles[1]->GetLink(TileLinkChain::kFirst, false), tiles[0]);
    EXPECT_EQ(tiles[0]->GetLink(TileLinkChain::kSecond, true), nullptr);

    // Repeating a drag between two tiles already linked this way removes the link at both ends.
    // The capture must be set anew, because the drop before released it.
    Manager().StartLinkDrag(1, tiles[0]);
    plat::win::SetCapture(Window());
    Manager().EndLinkDrag(0, 400, 100);
    EXPECT_EQ(tiles[0]->GetLink(TileLinkChain::kFirst, true), nullptr);
    EXPECT_EQ(tiles[1]->GetLink(TileLinkChain::kFirst, false), nullptr);

    // A drop on the source's own tile takes the source out of its chain.
    const auto drag = [&](CTileChild* source, int32_t x) {
        Manager().StartLinkDrag(2, source);
        plat::win::SetCapture(Window());
        Manager().EndLinkDrag(0, x, 100);
    };
    drag(tiles[0], 400);
    ASSERT_EQ(tiles[1]->GetLink(TileLinkChain::kSecond, false), tiles[0]);
    // Here x = 400 lies in the source itself. Tile 1 leaves chain 2, and tile 0 must lose its
    // forward link too, or it would still point at a tile outside the chain.
    drag(tiles[1], 400);
    EXPECT_EQ(tiles[0]->GetLink(TileLinkChain::kSecond, true), nullptr);
    EXPECT_EQ(tiles[1]->GetLink(TileLinkChain::kSecond, false), nullptr);
}

TEST_F(PaneManagerTest, PacketsGoToTheDefaultOrToOwnTilesOnly) {
    const CViewSettings* defaults = Manager().GetDefaultViewSettings();
    ASSERT_NE(defaults, nullptr);
    // A copy, so changing its settings touches nothing of the manager's until the packet is
    // applied.
    CVireViewPacket packet(*dynamic_cast<const CVireViewPacket*>(Manager().GetDefaultPacket()));
    CViewSettings changed = *defaults;
    changed.Current().zoom = 50;
    packet.SetViewSettings(changed);
    Manager().ApplyViewPacket(packet, CPaneManager::kTargetDefault);
    // Fetched again instead of read through defaults, so the check does not rely on that pointer
    // outliving the change.
    EXPECT_EQ(Manager().GetDefaultViewSettings()->Current().zoom, 50);
    EXPECT_NE(FirstTile().GetViewPacket()->GetViewSettings()->Current().zoom, 50) << "the tiles keep theirs";
    // Number 4 selects the default packet, while 1 is the first tile. With a single tile, 2 has
    // nothing to return.
    EXPECT_EQ(Manager().GetViewPacket(4), Manager().GetDefaultPacket());
    EXPECT_EQ(Manager().GetViewPacket(1), &FirstTile().GetPacket());
    EXPECT_EQ(Manager().GetViewPacket(2), nullptr);

    EXPECT_EQ(Manager().ApplySettingsToTile(&FirstTile(), &changed), 1);
    EXPECT_EQ(FirstTile().GetViewPacket()->GetViewSettings()->Current().zoom, 50);
    CTileChild* unlisted = Manager().CreateTile(&FirstTile(), {0, 0, 10, 10});  // not in the list until rebuilt
    ASSERT_NE(unlisted, nullptr);
    // Settings reach listed tiles only, and a null tile is refused the same way. Ownership goes by
    // the window instead, so the same unlisted tile already counts as the manager's own.
    EXPECT_EQ(Manager().ApplySettingsToTile(unlisted, &changed), 0);
    EXPECT_EQ(Manager().ApplySettingsToTile(nullptr, &changed), 0);
    EXPECT_FALSE(Manager().IsOwnTile(Window()));
    EXPECT_TRUE(Manager().IsOwnTile(unlisted->GetHandle()));
}

}  // namespace
}  // namespace vlk
