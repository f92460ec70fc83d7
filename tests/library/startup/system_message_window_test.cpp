// The system message window: a bordered popup centred on the desktop, sized to the text's bytes
// in the window font, painting the text; taken down with the work place's panel on close, also
// when a later message replaces it or an error leaves its scope.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "library/startup/system_message_window.h"
#include "platform/text/font_fixed_service.h"
#include "platform/text/measuring_fixed_service.h"
#include "platform/win/window_object.h"
#include "platform/win/windows.h"
#include "tests/library/startup/startup_host_test.h"

namespace klib::test {
namespace {

using plat::win::WindowEvent;
using plat::win::WindowHandle;

constexpr char16_t kToolboxText[] = u"ツールボックスファイルをアップデートしています";

class SystemMessageWindowTest : public StartupHostTest {
protected:
    void SetUp() override {
        StartupHostTest::SetUp();
        plat::win::ResetWindows();
        plat::win::SetWindowWatcher([this](WindowEvent event, WindowHandle window) {
            if (event == WindowEvent::kCreated) shown_.push_back(window);
            else closed_.push_back(window);
        });
    }
    void TearDown() override {
        plat::win::SetWindowWatcher({});
        plat::win::ResetWindows();
        StartupHostTest::TearDown();
    }

    plat::FixedFontService fonts_;
    plat::FixedMeasuringService measuring_{fonts_};
    plat::ScopedMeasuringService scope_{measuring_};
    std::vector<WindowHandle> shown_;
    std::vector<WindowHandle> closed_;
};

TEST_F(SystemMessageWindowTest, ThePopupIsCentredSizedToTheBytesAndPaintsItsText) {
    ShowSystemMessageWindow(kToolboxText);
    ASSERT_EQ(shown_.size(), 1u);
    const WindowHandle window = shown_[0];
    EXPECT_EQ(plat::win::GetClassName(window), u"DIZEZ_SystemWindow");
    EXPECT_EQ(plat::win::GetWindowText(window), kToolboxText);
    EXPECT_EQ(plat::win::GetWindowStyle(window), 0x94800000u);
    // 46 bytes in code page 932: (46 + 2) x 6 wide, 15 + 24 high, in the middle of 1280 x 1024.
    EXPECT_EQ(plat::win::GetWindowRect(window), (plat::gfx::Rect{496, 492, 784, 531}));
    EXPECT_TRUE(plat::win::IsWindowVisible(window));
    EXPECT_FALSE(plat::win::GetUpdateRect(window));  // painted at once
    const plat::gfx::PixelSurface* pixels = plat::win::GetWindowSurface(window).surface;
    ASSERT_NE(pixels, nullptr);
    int dark = 0;
    for (int32_t y = 0; y < pixels->Extent().height; ++y)
        for (int32_t x = 0; x < pixels->Extent().width; ++x)
            if (pixels->ColourAt({x, y}) != plat::gfx::kWhite) ++dark;
    EXPECT_GT(dark, 0);

    CloseSystemMessageWindow();
    EXPECT_EQ(closed_, shown_);
    EXPECT_FALSE(plat::win::IsWindow(window));
    EXPECT_EQ(TakeLog(), std::vector<std::u16string>{u"DISPEL()"});
}

TEST_F(SystemMessageWindowTest, ANewMessageReplacesTheWindowAndAnErrorClosesIt) {
    try {
        SystemMessageScope first(u"メニューファイルをアップデートしています");
        ShowSystemMessageWindow(kToolboxText);
        ASSERT_EQ(shown_.size(), 2u);
        EXPECT_EQ(closed_, std::vector<WindowHandle>{shown_[0]});
        throw std::runtime_error("update failed");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(closed_, shown_);
    EXPECT_EQ(TakeLog(), std::vector<std::u16string>{u"DISPEL()"});
    CloseSystemMessageWindow();  // nothing shown: only the work place is told
    EXPECT_EQ(closed_.size(), 2u);
}

}  // namespace
}  // namespace klib::test
