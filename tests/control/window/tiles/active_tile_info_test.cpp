/*
 * Drives the record of the active tile over real windows: the caret data it holds, the custom
 * caret painted in the caret's place, and how both follow the tiles. The tests set the caret's
 * fields or its shape, act through the record or the tile manager, and then compare pixels, the
 * system caret and the record itself. A second tile is created, taken into the rebuilt tile list
 * and then activated, in that order.
 */
#include "control/window/tiles/active_tile_info.h"

#include <gtest/gtest.h>

#include <vector>

#include "control/window/ime/sheet_caret.h"
#include "control/window/sheets/tile_sheet.h"
#include "control/window/tiles/custom_caret.h"
#include "platform/win/input_state.h"
#include "platform/win/window_dc.h"
#include "platform/win/windows.h"
#include "tests/support/pane_fixture.h"

namespace vlk {
namespace {

class ActiveTileInfoTest : public testing::PaneFixture {
protected:
    CTileSheet& Sheet() {
        CTileSheet* sheet = FirstTile().GetActiveSheet();
        EXPECT_NE(sheet, nullptr);
        return *sheet;
    }

    // The sheet's pixels of a rectangle (client coordinates), row after row.
    std::vector<uint32_t> Pixels(const plat::gfx::Rect& rect) {
        // The surface is addressed with the view's offset added to client coordinates, so a client
        // point (30, 40) is read at offset + (30, 40).
        const std::unique_ptr<plat::win::WindowDC> dc = plat::win::WindowDC::Get(Sheet().GetHandle());
        const plat::gfx::SurfaceView view = dc->GetSurface();
        std::vector<uint32_t> pixels;
        view.surface->Flush();
        for (int32_t y = rect.top; y < rect.bottom; ++y) {
            for (int32_t x = rect.left; x < rect.right; ++x) {
                pixels.push_back(view.surface->ColourAt({view.offset.x + x, view.offset.y + y}));
            }
        }
        return pixels;
    }
};

TEST_F(ActiveTileInfoTest, CustomCaretStandsInForTheCaretAndBlinksOnTheControlTimer) {
    CSheetCaret& caret = TileInfo().GetCaret();
    // The device fields are filled by hand, without shaping a caret. The custom caret takes its
    // box from them: x 30 to 30 + 2 and y 40 to 40 + 16, which is the area compared below.
    caret.devWidth = 2;
    caret.devHeight = 16;
    caret.devX = 30;
    caret.devY = 40;
    const plat::gfx::Rect area{30, 40, 32, 56};
    // Pending paints run before the first picture is taken; one arriving later would change the
    // pixels and pass for the caret.
    PumpMessages();
    const std::vector<uint32_t> before = Pixels(area);

    ASSERT_EQ(TileInfo().CreateCustomCaret(&Control()), 1);
    EXPECT_EQ(TileInfo().CreateCustomCaret(&Control()), 0) << "one at a time";
    CCustomCaret* custom = TileInfo().GetCustomCaret();
    ASSERT_NE(custom, nullptr);
    EXPECT_EQ(custom->GetSheet(), Sheet().GetHandle());
    EXPECT_EQ((plat::gfx::Rect{custom->GetX(), custom->GetY(), custom->GetX() + custom->GetWidth(),
                               custom->GetY() + custom->GetHeight()}),
              area);
    EXPECT_FALSE(custom->IsVisible()) << "the caret was not shown";

    custom->Show();
    const std::vector<uint32_t> shown = Pixels(area);
    EXPECT_NE(shown, before);
    // A blink step on the control's timer erases it, the next draws it again.
    Advance(plat::win::GetCaretBlinkTime());
    // One blink time is one step, so the caret drawn by Show is erased after the first and drawn
    // after the second.
    EXPECT_FALSE(custom->IsDrawn());
    EXPECT_EQ(Pixels(area), before);
    Advance(plat::win::GetCaretBlinkTime());
    EXPECT_TRUE(custom->IsDrawn());
    EXPECT_EQ(Pixels(area), shown);

    // The last step left the caret drawn, so getting the earlier pixels back proves that
    // destroying it erases it.
    TileInfo().DestroyCustomCaret();
    EXPECT_EQ(TileInfo().GetCustomCaret(), nullptr);
    EXPECT_EQ(Pixels(area), before) << "the custom caret is erased as it goes";
    Advance(plat::win::GetCaretBlinkTime());  // its timer is gone with it
}

TEST_F(ActiveTileInfoTest, RecordFollowsTheActiveTileAndForgetsDeadOnes) {
    // Both directions start away from kScrollNone, or the clearing would not show.
    TileInfo().GetCaret().vScrollDir = CSheetCaret::kScrollForward;
    TileInfo().GetCaret().hScrollDir = CSheetCaret::kScrollBackward;
    TileInfo().ClearCaretExtras();
    EXPECT_EQ(TileInfo().GetCaret().vScrollDir, CSheetCaret::kScrollNone);
    EXPECT_EQ(TileInfo().GetCaret().hScrollDir, CSheetCaret::kScrollNone);

    // The first tile is narrowed to x 300 and the second starts at 304, which leaves a gap of 4
    // between them.
    ASSERT_TRUE(plat::win::MoveWindow(FirstTile().GetHandle(), {0, 0, 300, 400}));
    CTileChild* second = Manager().CreateTile(&FirstTile(), {304, 0, 600, 400});
    ASSERT_NE(second, nullptr);
    Manager().RebuildTileList();
    ASSERT_EQ(Manager().ActivateTile(second->GetHandle()), 1);
    EXPECT_EQ(TileInfo().GetActiveTile(), second);
    EXPECT_EQ(TileInfo().GetHistorySize(), 0u) << "the saved copy is dropped after the switch";

    // The window is destroyed directly and not through the manager, so the record and the manager
    // must both drop the pointer by themselves. The first tile remains but is not activated in its
    // place.
    ASSERT_TRUE(plat::win::DestroyWindow(second->GetHandle()));
    EXPECT_EQ(TileInfo().GetActiveTile(), nullptr);
    EXPECT_EQ(Manager().GetActiveTile(), nullptr);
    EXPECT_EQ(Manager().GetTileCount(), 1);
    EXPECT_EQ(TileInfo().GetCaretScreenPoint(), (plat::gfx::Point{0, 0}));
}

TEST_F(ActiveTileInfoTest, ActivationCarriesTheShownCaretToTheNewTile) {
    plat::win::SetFocus(Sheet().GetHandle());
    CSheetCaret& caret = TileInfo().GetCaret();
    ASSERT_EQ(caret.SetShape(CSheetCaret::kShapeHorizontalBar, 300, 400), 1);
    caret.Show();
    ASSERT_EQ(plat::win::GetCaret().owner, Sheet().GetHandle());

    ASSERT_TRUE(plat::win::MoveWindow(FirstTile().GetHandle(), {0, 0, 300, 400}));
    CTileChild* second = Manager().CreateTile(&FirstTile(), {304, 0, 600, 400});
    ASSERT_NE(second, nullptr);
    Manager().RebuildTileList();
    ASSERT_EQ(Manager().ActivateTile(second->GetHandle()), 1);
    EXPECT_EQ(plat::win::GetCaret().owner, second->GetActiveSheet()->GetHandle());
    // The reference taken before the switch still serves: the caret record stays the same object
    // while the system caret changes its owner.
    EXPECT_EQ(caret.created, 1);
    EXPECT_EQ(caret.shown, 1);
    EXPECT_EQ(caret.devWidth, 2);
    EXPECT_EQ(plat::win::GetCaret().hideCount, 0) << "shown in the new sheet";
    EXPECT_EQ(TileInfo().GetScrollMode(), 0) << "the record-only mode lasts for the restore alone";
}

}  // namespace
}  // namespace vlk
