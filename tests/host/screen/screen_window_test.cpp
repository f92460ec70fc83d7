/*
 * Checks what a screen run rests on: reading a window size from text, working off posted messages
 * up to a limit, and writing the control's window as a PNG. The size cases need no window. The
 * other two begin with ResetWindows, because windows are shared by the whole process, and then
 * create one directly or through RunScreen. The picture passes through a temporary folder and is
 * read back with cairo, where its size and its colours are judged.
 */
#include "host/screen/screen_window.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "host/screen/screen_command.h"
#include "platform/win/windows.h"
#include "tests/support/temp_folder.h"

namespace khost::screen {
namespace {

TEST(ScreenWindowTest, SizesAreDecimalPairsWithinWhatASurfaceHolds) {
    // Both the sides and the area are bounded: 32767x1024 is 33,553,408 pixels and accepted, while
    // 8192x8192 has shorter sides than 32767 but 67,108,864 pixels and is refused.
    const struct {
        const char* text;
        bool accepted;
        plat::gfx::Size size;
    } cases[] = {
        {"1024x768", true, {1024, 768}}, {"1x1", true, {1, 1}},       {"32767x1024", true, {32767, 1024}},
        {"0x10", false, {}},             {"10x0", false, {}},         {"32768x10", false, {}},
        {"8192x8192", false, {}},        {"-5x10", false, {}},        {"+5x10", false, {}},
        {"10 x10", false, {}},           {"10x", false, {}},          {"x10", false, {}},
        {"10x10x10", false, {}},         {"", false, {}},             {"99999999999x1", false, {}},
    };
    for (const auto& c : cases) {
        // No case yields 7x7, so finding it afterwards proves that a refused text left the size
        // untouched.
        plat::gfx::Size size{7, 7};
        EXPECT_EQ(ParseScreenSize(c.text, size), c.accepted) << c.text;
        EXPECT_EQ(size, (c.accepted ? c.size : plat::gfx::Size{7, 7})) << c.text;
    }
}

TEST(ScreenWindowTest, PumpingStopsAtItsLimitWhenAWindowKeepsPostingToItself) {
    plat::win::ResetWindows();
    int received = 0;
    const plat::win::WindowHandle window = plat::win::CreateWindow(plat::win::WindowDescription{
        u"restless", 0, plat::gfx::Rect{0, 0, 10, 10}, false, [&](const plat::win::Message& m) {
            // The counter rises with each WM_USER, and a new one is posted only while it is below
            // 1000, so the thousandth message ends the chain.
            if (m.message == plat::win::WM_USER && ++received < 1000)
                (void)plat::win::PostMessage(m.window, plat::win::WM_USER, 0, 0);
            return intptr_t{0};
        }});
    ASSERT_NE(window, 0u);
    ASSERT_TRUE(plat::win::PostMessage(window, plat::win::WM_USER, 0, 0));
    // After 50 messages the next is already waiting, hence false; the second call picks up from
    // there.
    EXPECT_FALSE(PumpUntilIdle(50));
    EXPECT_EQ(received, 50);
    EXPECT_TRUE(PumpUntilIdle());  // the window gives up after 1,000 messages
    EXPECT_EQ(received, 1000);
    // The handler refers to the local counter, so the window must not outlive this test.
    plat::win::ResetWindows();
}

TEST(ScreenWindowTest, TheControlIsShownAndWrittenAsAPictureOfTheWindowSize) {
    plat::win::ResetWindows();
    test_support::TempFolder folder("kelto-screen");
    const std::string path = (folder.Path() / "screen.png").string();
    ASSERT_EQ(RunScreen(ScreenOptions{{320, 240}, path}), 0);
    cairo_surface_t* png = cairo_image_surface_create_from_png(path.c_str());
    ASSERT_EQ(cairo_surface_status(png), CAIRO_STATUS_SUCCESS);
    EXPECT_EQ(cairo_image_surface_get_width(png), 320);
    EXPECT_EQ(cairo_image_surface_get_height(png), 240);
    // The sheet (21, 21, 303, 223; the rulers and scroll bars take the rest) painted the paper
    // with its edge: more than the one colour the window's pixels start with.
    std::set<uint32_t> colours;
    // The stride counts bytes, so a row is found on the byte pointer before it is read as 32-bit
    // pixels. The mask drops the top byte, leaving the colour alone to be compared.
    const auto* data = cairo_image_surface_get_data(png);
    const int stride = cairo_image_surface_get_stride(png);
    for (int y = 21; y < 223; ++y)
        for (int x = 21; x < 303; ++x)
            colours.insert(reinterpret_cast<const uint32_t*>(data + y * stride)[x] & 0xFFFFFF);
    EXPECT_GE(colours.size(), 2u);
    cairo_surface_destroy(png);

    // The folder in this path was never made, so writing fails, and that comes back as exit code
    // 1.
    EXPECT_EQ(RunScreen(ScreenOptions{{320, 240}, (folder.Path() / "missing" / "x.png").string()}), 1);
}

}  // namespace
}  // namespace khost::screen
