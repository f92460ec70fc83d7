// Scrolling the print-image sheet of a control window: afterwards the window shows exactly
// what a full repaint shows, whichever way the uncovered strip was painted.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "control/window/sheets/vire_sheet.h"
#include "tests/support/pane_fixture.h"

namespace vlk {
namespace {

using plat::gfx::Point;

class VireSheetScrollTest : public testing::PaneFixture {
protected:
    std::vector<uint32_t> SheetPixels(const CVireSheet& sheet) const {
        const plat::gfx::SurfaceView view = plat::win::GetWindowSurface(sheet.GetHandle());
        view.surface->Flush();
        std::vector<uint32_t> pixels;
        for (int32_t y = view.bounds.top; y < view.bounds.bottom; ++y) {
            const uint32_t* row = view.surface->Row(y);
            pixels.insert(pixels.end(), row + view.bounds.left, row + view.bounds.right);
        }
        return pixels;
    }
};

TEST_F(VireSheetScrollTest, ScrolledPixelsEqualAFullRepaint) {
    auto* sheet = dynamic_cast<CVireSheet*>(FirstTile().GetActiveSheet());
    ASSERT_NE(sheet, nullptr);
    // The top-left corner of the surface: the desk above and left of the first paper.
    sheet->ScrollBy(0, 0, 1);
    PumpMessages();
    // The view shows the desk and a paper, not one plain colour.
    std::vector<uint32_t> colours = SheetPixels(*sheet);
    std::sort(colours.begin(), colours.end());
    ASSERT_GT(std::unique(colours.begin(), colours.end()) - colours.begin(), 1);

    const Point moves[] = {{0, 49}, {0, -49}, {30, 0}, {50, 0}, {-50, 0}, {0, 50}, {17, 23}, {0, 500}, {0, -120}};
    for (const Point by : moves) {
        const Point origin = sheet->GetOrigin();
        sheet->ScrollBy(origin.x + by.x, origin.y + by.y, 1);
        PumpMessages();
        const std::vector<uint32_t> scrolled = SheetPixels(*sheet);
        ASSERT_TRUE(plat::win::InvalidateRect(sheet->GetHandle(), nullptr));
        PumpMessages();
        EXPECT_TRUE(scrolled == SheetPixels(*sheet)) << by.x << "," << by.y;
    }
}

}  // namespace
}  // namespace vlk
