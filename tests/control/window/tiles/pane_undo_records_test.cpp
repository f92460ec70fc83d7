// The pane manager's replay of a tile's view settings (record 75) and of the pick-out-contents
// value (record 105).

#include <gtest/gtest.h>

#include <array>
#include <cstdint>

#include "control/core/shell/undo_journal.h"
#include "control/core/shell/undo_journal_codes.h"
#include "control/view/panes/view_settings.h"
#include "control/window/tiles/pane_manager.h"
#include "control/window/tiles/pane_state_ops.h"
#include "control/window/tiles/tile_child.h"
#include "control/window/tiles/tile_settings_record.h"
#include "platform/util/byte_order.h"
#include "platform/win/windows.h"
#include "tests/support/pane_fixture.h"

namespace vlk {
namespace {

// Status flag that is on exactly while the pick-out-contents value is not -1.
constexpr int32_t kPickOutContentsFlag = 53;

class PaneUndoRecordsTest : public testing::PaneFixture {
protected:
    CUndoJournal& Journal() { return *Control().GetUndoJournal(); }

    // Opens a new undo step holding one record: the value that undo should bring back, as four
    // little-endian bytes.
    void AddPickOutContentsStep(int32_t value) {
        std::array<uint8_t, 4> data{};
        plat::StoreLittle<int32_t>(data.data(), value);
        Journal().StoreUndoStep();
        ASSERT_EQ(Journal().AddRecord(undo_code::kPickOutContents, data.data(), 4), 1);
    }

    int32_t TilePickOut() { return GetTileViewSettings(&FirstTile())->Draft().pickOut2; }

    // The tile shows the settings' view: screen type, zooms, marks and grid.
    static void ExpectViewOf(const CTileChild& tile, const CViewSettings& expected) {
        const CViewSettings& shown = *GetTileViewSettings(&tile);
        EXPECT_EQ(shown.GetScreenType(), expected.GetScreenType());
        for (const int32_t target : {kTargetDraft, kTargetImage, kTargetPrint}) {
            EXPECT_EQ(shown.GetTargetBlock(target).zoom, expected.GetTargetBlock(target).zoom) << target;
            EXPECT_EQ(shown.GetTargetBlock(target).markFlags, expected.GetTargetBlock(target).markFlags) << target;
        }
        EXPECT_EQ(shown.Grid(), expected.Grid());
    }

    // Differs from default settings in each group ExpectViewOf compares: screen type, a zoom, the
    // marks and the grid. A replay that drops one of them therefore shows up.
    static CViewSettings ChangedSettings() {
        CViewSettings settings;
        settings.SetScreenType(kScreenDraft);
        settings.SetZoom(150, kTargetDraft);
        settings.SetTabMark(1, kTargetAll);
        settings.Grid().hInterval = 1250;
        return settings;
    }
};

TEST_F(PaneUndoRecordsTest, PickOutContentsComesBackWithItsFlagAndGoesAgainOnRedo) {
    // The two cases cross the -1 boundary in both directions. With {-1, 1}, undo takes the value
    // from 1 to -1 and clears the flag, and redo brings back 1 and sets it.
    const struct {
        int32_t recorded;
        int32_t current;
    } cases[] = {{-1, 1}, {1, -1}};
    for (const auto& c : cases) {
        // The value and its flag are both put in the current state first, so the checks after undo
        // can only pass if the replay changed both.
        SetPickOutContents(Manager(), c.current, 0);
        if (c.current != -1) {
            Control().SetStatusFlag(kPickOutContentsFlag);
        } else {
            Control().ClearStatusFlag(kPickOutContentsFlag);
        }
        AddPickOutContentsStep(c.recorded);
        ASSERT_EQ(Journal().Undo(), 1) << c.recorded;
        EXPECT_EQ(TilePickOut(), c.recorded);
        EXPECT_EQ(Manager().GetDefaultViewSettings()->Draft().pickOut2, c.recorded);
        EXPECT_EQ(Control().TestStatusFlag(kPickOutContentsFlag), c.recorded != -1) << c.recorded;
        // The step was given only the recorded value, so redo can return to the current one only
        // if the undo saved it while replaying.
        ASSERT_EQ(Journal().Redo(), 1) << c.recorded;
        EXPECT_EQ(TilePickOut(), c.current);
        EXPECT_EQ(Control().TestStatusFlag(kPickOutContentsFlag), c.current != -1) << c.recorded;
    }
}

TEST_F(PaneUndoRecordsTest, ATilesSettingsComeBackAndGoAgainOnRedo) {
    CTileChild& tile = FirstTile();
    // A copy, since the tile's own settings change below and the comparison after undo needs the
    // old ones.
    const CViewSettings before = *GetTileViewSettings(&tile);
    Journal().StoreUndoStep();
    // The record names the tile by its window handle and must be added before the change, because
    // it carries the settings to return to.
    AddTileSettingsRecord(Journal(), tile.GetHandle(), before);
    ASSERT_EQ(SetTileViewSettings(&tile, ChangedSettings()), 1);

    ASSERT_EQ(Journal().Undo(), 1);
    ExpectViewOf(tile, before);
    ASSERT_EQ(Journal().Redo(), 1);
    ExpectViewOf(tile, ChangedSettings());
}

TEST_F(PaneUndoRecordsTest, ARecordOfAGoneTileReplaysNothing) {
    CTileChild& first = FirstTile();
    // Narrows the first tile to make room for a second one beside it, from x 304 to 600.
    ASSERT_TRUE(plat::win::MoveWindow(first.GetHandle(), {0, 0, 300, 400}));
    CTileChild* gone = Manager().CreateTile(&first, {304, 0, 600, 400});
    ASSERT_NE(gone, nullptr);
    Manager().RebuildTileList();
    // Taken while the tile still exists; the record needs the handle, and so does the call that
    // destroys the window.
    const plat::win::WindowHandle goneHandle = gone->GetHandle();
    Journal().StoreUndoStep();
    AddTileSettingsRecord(Journal(), goneHandle, ChangedSettings());
    ASSERT_TRUE(plat::win::DestroyWindow(goneHandle));
    Manager().RebuildTileList();
    const CViewSettings before = *GetTileViewSettings(&first);

    // A handle that no longer matches a tile is not an error: undo succeeds, and the recorded
    // settings do not land on the remaining tile instead.
    EXPECT_EQ(Journal().Undo(), 1);
    EXPECT_TRUE(GetTileViewSettings(&first)->IsEqual(before));
}

TEST_F(PaneUndoRecordsTest, ATileSettingsRecordThatHoldsNoSettingsIsJournalDamage) {
    std::array<uint8_t, 8> data{};
    // The handle belongs to a living tile, so the replay gets past the lookup and the failure
    // comes from the settings bytes alone.
    plat::StoreLittle<uint32_t>(data.data(), FirstTile().GetHandle());
    plat::StoreLittle<uint32_t>(data.data() + 4, 0x00030100);  // a header record that ends mid-way
    Journal().StoreUndoStep();
    ASSERT_EQ(Journal().AddRecord(undo_code::kTileSettings, data.data(), static_cast<uint32_t>(data.size())), 1);
    const CViewSettings before = *GetTileViewSettings(&FirstTile());
    // Unlike a record of a gone tile, unreadable settings make the undo itself fail, and the tile
    // keeps its view with nothing partly applied.
    EXPECT_EQ(Journal().Undo(), 0);
    EXPECT_TRUE(GetTileViewSettings(&FirstTile())->IsEqual(before));
}

}  // namespace
}  // namespace vlk
