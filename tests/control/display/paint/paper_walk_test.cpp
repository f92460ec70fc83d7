#include "control/display/paint/paper_walk.h"

#include <gtest/gtest.h>

#include <memory>

#include "control/display/rir_canvas.h"
#include "control/panes/page_arrangement.h"
#include "control/panes/view_settings.h"
#include "platform/gfx/devices.h"
#include "tests/support/pane_fixture.h"

namespace vlk {
namespace {

namespace gfx = plat::gfx;

// The papers of the fixture's document drawn without a sheet, as printing and snapshots do.
class PaperWalkTest : public testing::PaneFixture {};

TEST_F(PaperWalkTest, DrawsPapersWithoutASheetAndPutsTheOriginBack) {
    constexpr int32_t kWidth = 900, kHeight = 700;
    auto bitmap = gfx::CreateBitmapDevice({0, 0, kWidth, kHeight}, 24, gfx::kWhite);
    ASSERT_NE(bitmap, nullptr);
    CRirCanvas canvas;
    const gfx::Size size{kWidth, kHeight};
    ASSERT_TRUE(canvas.Open(&size, nullptr));
    ASSERT_TRUE(canvas.AttachDC({bitmap.get(), {bitmap->Pixels(), {0, 0}, bitmap->Pixels()->Bounds()}}));
    ASSERT_TRUE(canvas.SetMapping(kMappingHundredthMm));
    ASSERT_TRUE(canvas.SetOrigin(5, 7, true));
    CLayoutArrangedPapers papers(Layout());
    CRowArrangement arrangement(papers);
    CViewSettings settings;
    settings.Current().lineFlags |= kLineBetweenLine;
    settings.Current().betweenLineColor = 0x0000FF;
    // With the grid shown no page counts as a manuscript page, which would drop the marks.
    settings.Grid().display = 1;

    // Only the left half is drawn: the device clip keeps the walk to it.
    ASSERT_TRUE(bitmap->SetClipRect({0, 0, kWidth / 2, kHeight}, gfx::ClipMode::kReplace));
    gfx::Rect logical;
    ASSERT_TRUE(canvas.DeviceToLogicalRect({0, 0, kWidth, kHeight}, logical));
    PaperWalkPass pass;
    pass.control = &Control();
    pass.canvas = &canvas;
    pass.manager = &Layout();
    pass.arrangement = &arrangement;
    pass.settings = &settings;
    WalkPapers(pass, logical, {0, 0, kWidth, kHeight}, 1);

    gfx::Point origin;
    ASSERT_TRUE(canvas.GetOrigin(origin));
    EXPECT_EQ(origin, (gfx::Point{5, 7}));
    bitmap->Pixels()->Flush();
    int32_t marked = 0, outside = 0;
    for (int32_t y = 0; y < kHeight; ++y) {
        for (int32_t x = 0; x < kWidth; ++x) {
            const gfx::Colour colour = bitmap->Pixels()->ColourAt({x, y});
            if (x >= kWidth / 2) {
                outside += colour != gfx::kWhite ? 1 : 0;
            } else {
                marked += colour == 0x0000FF ? 1 : 0;
            }
        }
    }
    EXPECT_GT(marked, 0);  // the between-line marks of the body's lines
    EXPECT_EQ(outside, 0);
}

}  // namespace
}  // namespace vlk
