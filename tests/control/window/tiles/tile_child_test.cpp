// A tile in a window: where its panes lie, making and destroying them as the tile is resized,
// packets applied while held, the bottom ruler's elements and leaving the link chains.
#include "control/window/tiles/tile_child.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "control/view/panes/pane_ids.h"
#include "control/view/panes/view_settings.h"
#include "control/view/panes/vire_view_packet.h"
#include "control/window/sheets/tile_pane.h"
#include "platform/win/window_object.h"
#include "platform/win/windows.h"

namespace vlk {
namespace {

using plat::gfx::Rect;
using plat::win::WindowHandle;

// Puts tiles into a bare host window and checks them from outside, through the rectangles of their
// pane windows and the answers of their methods. A packet goes in before the window is made and
// decides which panes exist; later packets and window sizes then add or drop panes. Holding a tile
// puts off the changes a packet asks for until the release. The window owns the tile once it is
// made, so the tests delete no tile themselves, and the window system is reset before and after
// each test.
constexpr uint32_t kTileStyle = plat::win::kStyleChild | plat::win::kStyleVisible | plat::win::kStyleClipChildren;
constexpr uint32_t kAllMarks = kMarkVScrollBar | kMarkHScrollBar | kMarkVRuler | kMarkHRuler;

// The marks replace the whole flag word, so a mark not passed is off: kAllMarks & ~kMarkHRuler
// leaves the vertical ruler and both scroll bars on.
CVireViewPacket PacketWithMarks(uint32_t marks) {
    CViewSettings settings;
    settings.SetScreenType(kScreenImage);
    settings.Current().markFlags = marks;
    CVireViewPacket packet;
    packet.SetViewSettings(settings);
    return packet;
}

class TileChildTest : public ::testing::Test {
protected:
    void SetUp() override {
        plat::win::ResetWindows();
        // Wide enough for the link test's three 300-pixel tiles side by side. Its top left is 0,
        // 0, so the window rectangles of a tile placed there read like the tile's own coordinates.
        parent_ = plat::win::CreateWindow({u"host", 0, Rect{0, 0, 1000, 800}, true, plat::win::DefaultWindowProc});
        ASSERT_NE(parent_, 0u);
    }
    void TearDown() override { plat::win::ResetWindows(); }

    // A tile owned by its window; null when it could not be made.
    CTileChild* MakeTile(const CTilePacket& packet, const Rect& rect) {
        auto tile = std::make_unique<CTileChild>();
        // The packet goes in first because it decides which panes the new window gets. If either
        // step fails, the unique_ptr still owns the tile and deletes it.
        if (tile->SetPacket(packet) != 1 || tile->Create(kTileStyle, rect, parent_, 1) != 1) return nullptr;
        return tile.release();
    }

    // Finds the pane as a child window by its id; nullopt means there is no such window, which
    // tells a dropped pane from one with an empty rectangle.
    static std::optional<Rect> PaneWindowRect(const CTileChild& tile, int32_t id) {
        const WindowHandle pane = plat::win::GetDlgItem(tile.GetHandle(), id);
        if (pane == 0) return std::nullopt;
        return plat::win::GetWindowRect(pane);
    }

    WindowHandle parent_ = 0;
};

TEST_F(TileChildTest, PanesLieAlongTheEdgesAndGoWhenTheTileIsTooSmall) {
    CTileChild* tile = MakeTile(PacketWithMarks(kAllMarks), {0, 0, 600, 400});
    ASSERT_NE(tile, nullptr);
    Rect sheet;
    // The answer is 0 when the pane has a rectangle and 1 when the tile has dropped it, as for the
    // ruler further down.
    EXPECT_EQ(tile->GetPaneRect(kPaneImageSheet, sheet), 0);
    // The left and top rulers take 21 pixels, the right and bottom ones 17: 600 - 17 = 583 and 400
    // - 17 = 383.
    EXPECT_EQ(sheet, (Rect{21, 21, 583, 383}));
    // Reaches 2 pixels above the sheet (21 - 2 = 19) and 1 below it (383 + 1 = 384).
    EXPECT_EQ(PaneWindowRect(*tile, kPaneRightRuler), (Rect{583, 19, 600, 384}));
    EXPECT_EQ(PaneWindowRect(*tile, kPaneHRuler), (Rect{21, 0, 600, 21}));
    EXPECT_EQ(PaneWindowRect(*tile, kPaneLinkBox), (Rect{0, 0, 21, 21}));
    EXPECT_EQ(PaneWindowRect(*tile, kPaneBottomRuler), (Rect{0, 383, 600, 400}));

    // Under five ruler heights: no horizontal ruler, no link box.
    ASSERT_TRUE(plat::win::MoveWindow(tile->GetHandle(), {0, 0, 600, 104}));
    // Five rulers of 21 pixels need 105, and 104 is one short.
    EXPECT_EQ(PaneWindowRect(*tile, kPaneHRuler), std::nullopt);
    EXPECT_EQ(PaneWindowRect(*tile, kPaneLinkBox), std::nullopt);
    Rect ruler;
    EXPECT_EQ(tile->GetPaneRect(kPaneHRuler, ruler), 1);
    // With the link box gone the vertical ruler starts at the top; it ends at 104 - 17 = 87.
    EXPECT_EQ(PaneWindowRect(*tile, kPaneVRuler), (Rect{0, 0, 21, 87}));

    // Large enough again: the ruler comes back.
    ASSERT_TRUE(plat::win::MoveWindow(tile->GetHandle(), {0, 0, 600, 105}));
    // 105 is exactly five ruler heights, so the limit itself is still large enough.
    EXPECT_EQ(PaneWindowRect(*tile, kPaneHRuler), (Rect{21, 0, 600, 21}));
    EXPECT_NE(PaneWindowRect(*tile, kPaneLinkBox), std::nullopt);

    // A tile that shows no horizontal ruler starts its panes 2 pixels below its top.
    ASSERT_TRUE(plat::win::MoveWindow(tile->GetHandle(), {0, 0, 600, 400}));
    tile->ApplyViewPacket(PacketWithMarks(kAllMarks & ~kMarkHRuler));
    EXPECT_EQ(PaneWindowRect(*tile, kPaneHRuler), std::nullopt);
    EXPECT_EQ(PaneWindowRect(*tile, kPaneVRuler), (Rect{0, 2, 21, 383}));
    // The right ruler keeps its reach of 2 pixels above the other panes: 2 - 2 = 0, where it was
    // 21 - 2 = 19.
    EXPECT_EQ(PaneWindowRect(*tile, kPaneRightRuler), (Rect{583, 0, 600, 384}));
}

TEST_F(TileChildTest, PacketsAppliedWhileHeldChangeThePanesOnceAtRelease) {
    CTileChild* tile = MakeTile(PacketWithMarks(kAllMarks), {0, 0, 600, 400});
    ASSERT_NE(tile, nullptr);
    EXPECT_EQ(tile->Release(), 0);
    ASSERT_EQ(tile->Hold(), 1);
    EXPECT_TRUE(tile->IsHeld());
    // Holds do not nest: a second Hold answers 0, and a single Release ends the hold.
    EXPECT_EQ(tile->Hold(), 0);

    // Without the horizontal ruler, then without the vertical one: nothing changes yet.
    tile->ApplyViewPacket(PacketWithMarks(kAllMarks & ~kMarkHRuler));
    tile->ApplyViewPacket(PacketWithMarks(kAllMarks & ~kMarkVRuler));
    EXPECT_NE(PaneWindowRect(*tile, kPaneHRuler), std::nullopt);
    EXPECT_NE(PaneWindowRect(*tile, kPaneVRuler), std::nullopt);

    // Release applies the second packet against the one saved at Hold.
    EXPECT_EQ(tile->Release(), 1);
    EXPECT_FALSE(tile->IsHeld());
    // The last packet decides. The first one lacked the horizontal ruler, but the second has it
    // again, so that ruler stays.
    EXPECT_EQ(PaneWindowRect(*tile, kPaneVRuler), std::nullopt);
    EXPECT_EQ(PaneWindowRect(*tile, kPaneLinkBox), std::nullopt);
    // Without the vertical ruler and the link box it starts at 0 instead of 21.
    EXPECT_EQ(PaneWindowRect(*tile, kPaneHRuler), (Rect{0, 0, 600, 21}));
    EXPECT_EQ(GetTileViewSettings(tile->GetHandle())->Current().markFlags, kAllMarks & ~kMarkVRuler);
    EXPECT_EQ(tile->Release(), 0);

    // Held without a packet applied: Release changes nothing.
    ASSERT_EQ(tile->Hold(), 1);
    // The 1 says that a hold was ended, not that a pane changed.
    EXPECT_EQ(tile->Release(), 1);
    EXPECT_EQ(PaneWindowRect(*tile, kPaneVRuler), std::nullopt);
}

TEST_F(TileChildTest, PanesMadeAgainWhileHeldAreChangedFromWhatTheyShowAtRelease) {
    CTileChild* tile = MakeTile(PacketWithMarks(kAllMarks), {0, 0, 600, 400});
    ASSERT_NE(tile, nullptr);
    ASSERT_EQ(tile->Hold(), 1);
    // A packet without the horizontal ruler, then panes made again from it while held.
    tile->ApplyViewPacket(PacketWithMarks(kAllMarks & ~kMarkHRuler));
    // Makes the panes from the packet applied during the hold, so they no longer match the packet
    // saved at Hold.
    tile->RebuildPanes(1);
    EXPECT_EQ(PaneWindowRect(*tile, kPaneHRuler), std::nullopt);
    // The packet the tile was held with comes back: the release brings the ruler back.
    tile->ApplyViewPacket(PacketWithMarks(kAllMarks));
    EXPECT_EQ(tile->Release(), 1);
    // Measured against the packet saved at Hold nothing would differ and the ruler would stay
    // away, so the release has to go by what the panes were last made from.
    EXPECT_EQ(PaneWindowRect(*tile, kPaneHRuler), (Rect{21, 0, 600, 21}));
}

TEST_F(TileChildTest, ElementsBelongToTheBottomRuler) {
    CTileChild* tile = MakeTile(PacketWithMarks(kAllMarks), {0, 0, 600, 400});
    ASSERT_NE(tile, nullptr);
    ASSERT_NE(tile->GetElementFont(), nullptr);
    EXPECT_EQ(tile->GetElementFont()->height, -12);

    // The second argument is the place to insert at: 9 put at 0 pushes 7 to 1, and 99 lies past
    // the end, so 11 is appended. The order is 9, 7, 11.
    tile->AddElement(std::make_unique<CRulerElement>(7, 40, 12, tile->GetElementFont()), 0);
    tile->AddElement(std::make_unique<CRulerElement>(9, 60, u"zoom", nullptr), 0);
    tile->AddElement(std::make_unique<CRulerElement>(11, 60, std::nullopt, nullptr), 99);
    EXPECT_EQ(tile->GetElementCount(), 3);
    EXPECT_EQ(tile->FindElement(9), 0);
    EXPECT_EQ(tile->FindElement(7), 1);
    EXPECT_EQ(tile->FindElement(11), 2);
    EXPECT_EQ(tile->GetElementAt(3), nullptr);
    EXPECT_EQ(tile->GetElementAt(-1), nullptr);
    EXPECT_EQ(tile->GetElement(7)->GetOwnerWindow(), plat::win::GetDlgItem(tile->GetHandle(), kPaneBottomRuler));
    EXPECT_FALSE(tile->GetElement(11)->GetText().has_value());

    // A number set on a text element replaces its text.
    tile->SetElementNumber(9, 150, 1);
    EXPECT_TRUE(tile->GetElement(9)->ShowsNumber());
    EXPECT_EQ(tile->GetElement(9)->GetNumber(), 150);
    EXPECT_FALSE(tile->GetElement(9)->GetText().has_value());

    EXPECT_EQ(tile->RemoveElement(42), 0);
    EXPECT_EQ(tile->GetElementCount(), 3);
    EXPECT_EQ(tile->RemoveElement(7), 1);
    EXPECT_EQ(tile->FindElement(7), -1);
    EXPECT_EQ(tile->GetElementCount(), 2);
}

TEST_F(TileChildTest, ADestroyedTileLeavesItsLinkChains) {
    CTileChild* a = MakeTile(PacketWithMarks(kAllMarks), {0, 0, 300, 400});
    CTileChild* b = MakeTile(PacketWithMarks(kAllMarks), {300, 0, 600, 400});
    CTileChild* c = MakeTile(PacketWithMarks(kAllMarks), {600, 0, 900, 400});
    ASSERT_TRUE(a != nullptr && b != nullptr && c != nullptr);
    for (const TileLinkChain chain : {TileLinkChain::kFirst, TileLinkChain::kSecond}) {
        // A link is a pair of pointers, one in each neighbour: true sets the one forward, false
        // the one back. Both must be set to give the chain a, b, c.
        a->SetLink(chain, true, b);
        b->SetLink(chain, false, a);
        b->SetLink(chain, true, c);
        c->SetLink(chain, false, b);
    }
    // Kept beforehand, because b is owned by its window and must not be used once that is
    // destroyed.
    const WindowHandle bWindow = b->GetHandle();
    ASSERT_TRUE(plat::win::DestroyWindow(bWindow));
    EXPECT_EQ(plat::win::WindowObject::FromHandle(bWindow), nullptr);
    for (const TileLinkChain chain : {TileLinkChain::kFirst, TileLinkChain::kSecond}) {
        EXPECT_EQ(a->GetLink(chain, true), c);
        EXPECT_EQ(c->GetLink(chain, false), a);
    }
}

TEST_F(TileChildTest, TileSettingsAndRulerWindowsByKind) {
    CTileChild* tile = MakeTile(PacketWithMarks(kAllMarks), {0, 0, 600, 400});
    ASSERT_NE(tile, nullptr);
    ASSERT_NE(GetTileViewSettings(tile->GetHandle()), nullptr);
    // Settings are found through a tile's own window; its parent and its panes give null.
    EXPECT_EQ(GetTileViewSettings(parent_), nullptr);
    EXPECT_EQ(GetTileViewSettings(plat::win::GetDlgItem(tile->GetHandle(), kPaneHRuler)), nullptr);
    EXPECT_EQ(GetPaneWindow(*tile, 0)->GetId(), kPaneHRuler);
    EXPECT_EQ(GetPaneWindow(*tile, 1)->GetId(), kPaneVRuler);
    EXPECT_EQ(GetPaneWindow(*tile, 2), nullptr);
}

}  // namespace
}  // namespace vlk
