// The control's window painted over a small Japanese document, in horizontal and in vertical
// writing, compared with golden pictures (at most 0.5 % of the pixels off by more than 16).
// KELTO_UPDATE_GOLDEN=1 writes the golden pictures anew.

#include <cairo.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "control/window/tiles/control_window.h"
#include "control/window/tiles/sheet_redraw.h"
#include "host/screen/screen_window.h"
#include "platform/base/clock.h"
#include "platform/registry/registry.h"
#include "platform/win/windows.h"
#include "tests/support/fixed_engine.h"
#include "tests/support/pixel_compare.h"
#include "tests/support/temp_folder.h"
#include "tests/support/vertical_writing.h"

namespace khost::screen {
namespace {

constexpr plat::gfx::Size kWindowSize{640, 480};

// Gives twelve identical paragraphs, each ended by a carriage return. The text is fixed, so that a
// changed picture points to layout or painting and not to the content.
std::u16string Paragraphs() {
    std::u16string text;
    for (int i = 0; i < 12; ++i) text += u"画面に文書を表示します。文字を行に並べ、行を重ねて頁にします。第１２段落です。\r";
    return text;
}

// One run of the test. The name selects the golden file, as in screen-vertical.png, and also
// becomes the test's suffix, so it must keep to characters googletest allows there.
struct Writing {
    const char* name;
    bool vertical;
};

class ScreenPaintGolden : public ::testing::TestWithParam<Writing> {};

// Copies the window's rectangle out of its surface row by row. Right and bottom are exclusive, and
// left and top need not be 0. A window without a surface gives an empty list.
std::vector<uint32_t> WindowPixels(plat::win::WindowHandle window) {
    const plat::gfx::SurfaceView view = plat::win::GetWindowSurface(window);
    std::vector<uint32_t> pixels;
    if (view.surface == nullptr) return pixels;
    // Drawing still pending has to reach the memory before the rows are read directly.
    view.surface->Flush();
    for (int32_t y = view.bounds.top; y < view.bounds.bottom; ++y) {
        const uint32_t* row = view.surface->Row(y);
        pixels.insert(pixels.end(), row + view.bounds.left, row + view.bounds.right);
    }
    return pixels;
}

TEST_P(ScreenPaintGolden, WindowPixelsMatchTheGoldenPicture) {
    plat::win::ResetWindows();
    plat::Registry registry;
    // The test's own registry serves while the engine lives; the earlier one is kept to be put
    // back at the end.
    plat::Registry* const previous = plat::InstallRegistry(&registry);
    plat::VirtualClock clock;
    const plat::ScopedClock clockScope(clock);
    {
        // The engine sits in an inner block so that it is gone before the windows are reset and
        // the registry is exchanged.
        vlk::testing::FixedEngine engine;
        ASSERT_EQ(engine.Create(), 1);
        // The direction is set before the text and the window, so the first paint already uses it.
        if (GetParam().vertical) {
            ASSERT_TRUE(test_support::SetVerticalWriting(engine.Control()));
        }
        engine.SetBodyText(Paragraphs());
        const plat::win::WindowHandle window = OpenControlWindow(engine.Control(), kWindowSize, clock);
        ASSERT_NE(window, 0u);
        ASSERT_TRUE(Settle(clock));
        test_support::TempFolder folder("screen-golden");
        const std::filesystem::path picture = folder.Path() / "window.png";
        ASSERT_TRUE(WriteWindowPng(window, picture.string()));
        // On a failed read cairo returns a surface in an error state and not null, so it can be
        // passed on and destroyed either way.
        cairo_surface_t* pixels = cairo_image_surface_create_from_png(picture.c_str());
        std::string why;
        const std::filesystem::path golden = std::filesystem::path(KELTO_GOLDEN_FOLDER) /
                                             (std::string("screen-") + GetParam().name + ".png");
        EXPECT_TRUE(test_support::MatchesGolden(pixels, golden, &why)) << why;
        cairo_surface_destroy(pixels);
        // The repaint that follows a load draws the same picture at once.
        const std::vector<uint32_t> painted = WindowPixels(window);
        vlk::RepaintActiveTile(engine.Control());
        // No tolerance here, unlike the golden comparison: both pictures come from the same
        // process and must agree in every pixel.
        EXPECT_EQ(WindowPixels(window), painted);
        // The window has to go while its control still exists, and the engine ends with this
        // block.
        vlk::DestroyControlWindow(engine.Control());
    }
    plat::win::ResetWindows();
    (void)plat::InstallRegistry(previous);
}

INSTANTIATE_TEST_SUITE_P(Writings, ScreenPaintGolden,
                         ::testing::Values(Writing{"horizontal", false}, Writing{"vertical", true}),
                         [](const ::testing::TestParamInfo<Writing>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace khost::screen
