// A colour fill on a device context: filled alone, or outlined with the selected pen.

#include <gtest/gtest.h>

#include "control/view/canvas/rir_canvas.h"
#include "platform/gfx/devices.h"

namespace vlk {
namespace {

namespace gfx = plat::gfx;

TEST(ColourFill, OnADeviceContextTheOutlineTakesTheSelectedPen) {
    struct Case {
        bool outline;
        gfx::Colour edge;
    };
    constexpr gfx::Colour kFill = 0x3080C0, kPen = 0x0000FF;
    // Without the outline flag the edge pixel keeps the fill colour; with it the edge shows the
    // selected pen. The two colours differ so that one pixel on the edge tells the cases apart.
    for (const Case c : {Case{false, kFill}, Case{true, kPen}}) {
        CRirCanvas canvas;
        const gfx::Size size{40, 40};
        ASSERT_TRUE(canvas.Open(&size, nullptr));
        auto context = gfx::CreateBitmapDevice({0, 0, 40, 40}, 24, gfx::kWhite);
        ASSERT_TRUE(canvas.AttachDC(DeviceContext{context.get(), {}}));
        ASSERT_TRUE(canvas.SelectPen(CRirPen{0, 1, kPen, false}, false));
        ASSERT_TRUE(canvas.FillRectColour({5, 5, 30, 30}, kFill, 0, c.outline, false));
        ASSERT_TRUE(canvas.PopPen(false));
        EXPECT_EQ(context->Pixels()->ColourAt({17, 17}), kFill) << c.outline;
        // x = 5 is the leftmost column of the filled rectangle, and y = 17 keeps clear of its
        // corners. The other samples lie well inside it and in the untouched white margin.
        EXPECT_EQ(context->Pixels()->ColourAt({5, 17}), c.edge) << c.outline;
        EXPECT_EQ(context->Pixels()->ColourAt({2, 2}), gfx::kWhite) << c.outline;
    }
}

}  // namespace
}  // namespace vlk
