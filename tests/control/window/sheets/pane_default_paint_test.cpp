// A pane that does not paint itself (the link box in the corner of the rulers) is painted by the
// pane's default: white, with the default pen's outline left only on its two sides (the white
// rectangle that covers the grey one reaches past its top and bottom).
#include <gtest/gtest.h>

#include <optional>

#include "control/view/panes/pane_ids.h"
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
    const win::WindowHandle box = win::GetDlgItem(FirstTile().GetHandle(), kPaneLinkBox);
    ASSERT_NE(box, 0u);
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
