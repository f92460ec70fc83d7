// A pane that does not paint itself is painted by the pane's default: white, with the default
// pen's outline left only on its two sides (the white rectangle that covers the grey one reaches
// past its top and bottom).
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "control/view/panes/vire_view_packet.h"
#include "control/window/sheets/tile_pane.h"
#include "control/window/tiles/tile_child.h"
#include "platform/win/window_dc.h"
#include "platform/win/windows.h"
#include "tests/support/pane_fixture.h"

namespace vlk {
namespace {

namespace gfx = plat::gfx;
namespace win = plat::win;

class PaneDefaultPaintTest : public testing::PaneFixture {};

TEST_F(PaneDefaultPaintTest, APaneWithoutPaintingOfItsOwnIsWhiteBetweenTwoOutlinedSides) {
    // A plain pane of the tile; once its window exists the window owns it.
    auto* packet = dynamic_cast<CVireViewPacket*>(&FirstTile().GetPacket());
    ASSERT_NE(packet, nullptr);
    auto pane = std::make_unique<CTilePane>(packet);
    constexpr uint32_t kChildVisible = 0x50000000;
    constexpr int32_t kPlainPaneId = 999;
    ASSERT_TRUE(pane->CreateWindowObject(u"", kChildVisible, {10, 10, 50, 40}, FirstTile().GetHandle(), kPlainPaneId));
    const win::WindowHandle box = pane.release()->GetHandle();
    ASSERT_TRUE(win::InvalidateRect(box, nullptr));
    PumpMessages();
    const std::optional<gfx::Rect> client = win::GetClientRect(box);
    ASSERT_TRUE(client && !client->IsEmpty());
    auto dc = win::WindowDC::Get(box);
    ASSERT_NE(dc, nullptr);
    const gfx::SurfaceView view = dc->GetSurface();
    view.surface->Flush();
    const auto pixel = [&](int32_t x, int32_t y) {
        return view.surface->ColourAt({view.offset.x + x, view.offset.y + y}) & 0xFFFFFF;
    };
    const int32_t middleX = client->right / 2;
    const int32_t middleY = client->bottom / 2;
    struct Case {
        const char* what;
        gfx::Point at;
        gfx::Colour colour;
    };
    const Case cases[] = {
        {"inside", {middleX, middleY}, gfx::kWhite},
        {"top edge", {middleX, 0}, gfx::kWhite},
        {"bottom edge", {middleX, client->bottom - 1}, gfx::kWhite},
        {"left edge", {0, middleY}, gfx::kBlack},
        {"right edge", {client->right - 1, middleY}, gfx::kBlack},
    };
    for (const Case& c : cases) EXPECT_EQ(pixel(c.at.x, c.at.y), c.colour) << c.what;
}

}  // namespace
}  // namespace vlk
