/*
 * Checks the input state that windows share: focus, capture, caret, key states, system settings
 * and the tick count. Focus and capture are followed through the messages logged by the windows
 * that lose and gain them. Since settings are held outside the fixture, the tests that change them
 * also reset them.
 */
#include "platform/win/input_state.h"

#include "platform/base/clock.h"
#include "platform/win/system_settings.h"
#include "tests/platform/win/window_fixture.h"

namespace plat::win {
namespace {

class InputStateTest : public WindowTest {};

TEST_F(InputStateTest, FocusAndCaptureTellTheWindowsThatLoseAndGainThem) {
    const WindowHandle a = MakeWindow(0, gfx::Rect{});
    const WindowHandle b = MakeWindow(0, gfx::Rect{});
    // Drops what was logged while the windows were made, so the list below starts with the first
    // focus change.
    TakeLog();
    EXPECT_EQ(SetFocus(a), 0u);
    EXPECT_EQ(SetFocus(b), a);
    EXPECT_EQ(GetFocus(), b);
    // No window has this handle: the call gives 0 and the focus stays with b.
    EXPECT_EQ(SetFocus(999), 0u);
    EXPECT_EQ(GetFocus(), b);
    EXPECT_EQ(SetCapture(a), 0u);
    EXPECT_EQ(SetCapture(b), a);
    EXPECT_TRUE(ReleaseCapture());
    EXPECT_EQ(GetCapture(), 0u);

    std::vector<std::tuple<WindowHandle, uint32_t, uintptr_t, intptr_t>> got;
    for (const Message& m : TakeLog()) got.emplace_back(m.window, m.message, m.wParam, m.lParam);
    // The window that loses the focus is told before the one that gains it, each with the other's
    // handle in wParam. A capture change tells only the loser, with the new holder in lParam, or 0
    // after a release.
    const std::vector<std::tuple<WindowHandle, uint32_t, uintptr_t, intptr_t>> expected = {
        {a, WM_SETFOCUS, 0, 0},          {a, WM_KILLFOCUS, b, 0},         {b, WM_SETFOCUS, a, 0},
        {a, WM_CAPTURECHANGED, 0, b},    {b, WM_CAPTURECHANGED, 0, 0}};
    EXPECT_EQ(got, expected);

    ASSERT_TRUE(DestroyWindow(b));
    EXPECT_EQ(GetFocus(), 0u);
}

TEST_F(InputStateTest, CaretShowAndHideCountAgainstEachOther) {
    const WindowHandle a = MakeWindow(0, gfx::Rect{});
    const WindowHandle b = MakeWindow(0, gfx::Rect{});
    EXPECT_FALSE(ShowCaret(a));  // no caret yet
    ASSERT_TRUE(CreateCaret(a, gfx::Size{2, 16}));
    // The count starts at 1 and the first show brings it to 0, where a further show is refused.
    // Two hides then make 2, and one show leaves 1, so the caret is still hidden.
    EXPECT_EQ(GetCaret().hideCount, 1);  // made hidden
    EXPECT_TRUE(ShowCaret(a));
    EXPECT_FALSE(ShowCaret(a));          // already shown
    EXPECT_FALSE(HideCaret(b));          // not its caret
    EXPECT_TRUE(HideCaret(a));
    EXPECT_TRUE(HideCaret(a));
    EXPECT_TRUE(ShowCaret(a));
    EXPECT_EQ(GetCaret().hideCount, 1);
    ASSERT_TRUE(SetCaretPos(gfx::Point{7, 8}));
    EXPECT_EQ(GetCaret().position, (gfx::Point{7, 8}));
    // The caret goes with its window, so DestroyCaret finds none to destroy.
    ASSERT_TRUE(DestroyWindow(a));
    EXPECT_EQ(GetCaret().owner, 0u);
    EXPECT_FALSE(DestroyCaret());
}

TEST_F(InputStateTest, KeyStateAndSystemSettingsAreSetByTests) {
    EXPECT_EQ(GetKeyState(0x10), 0);
    SetKeyState(0x10, static_cast<int16_t>(0x8000));
    // 0x8000 sets the sign bit of the 16-bit state, so a key that is down reads as negative.
    EXPECT_LT(GetKeyState(0x10), 0);
    SetKeyState(0x10, 0);
    EXPECT_EQ(GetKeyState(0x10), 0);

    EXPECT_EQ(GetSystemMetrics(SM_CXVSCROLL), 17);
    SetSystemMetric(SM_CXVSCROLL, 20);
    EXPECT_EQ(GetSystemMetrics(SM_CXVSCROLL), 20);
    // An unknown metric gives 0.
    EXPECT_EQ(GetSystemMetrics(9999), 0);
    EXPECT_EQ(GetSysColor(COLOR_WINDOW), gfx::kWhite);
    ResetSystemSettings();
    EXPECT_EQ(GetSystemMetrics(SM_CXVSCROLL), 17);
}

TEST_F(InputStateTest, TheTickCountFollowsTheInstalledClockAndTheDoubleClickTimeIsSetByTests) {
    VirtualClock clock(0, 1000);
    // Declared after the clock and so destroyed before it, which keeps the clock alive for the
    // whole scope.
    ScopedClock scope(clock);
    EXPECT_EQ(GetTickCount(), 1000u);
    clock.Advance(250);
    EXPECT_EQ(GetTickCount(), 1250u);

    EXPECT_EQ(GetDoubleClickTime(), 500u);
    EXPECT_GT(GetSystemMetrics(SM_CXDOUBLECLK), 0);
    SetDoubleClickTime(300);
    EXPECT_EQ(GetDoubleClickTime(), 300u);
    // The reset covers the double-click time as well as the metrics.
    ResetSystemSettings();
    EXPECT_EQ(GetDoubleClickTime(), 500u);
}

}  // namespace
}  // namespace plat::win
