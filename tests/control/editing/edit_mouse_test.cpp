/*
 * Checks how button messages become a state per button and how the mouse capture and forwarded
 * messages are handled. Presses, moves and releases go through one tracking call that updates the
 * record of the button, and the tests read that record back. Whether clicks belong together
 * depends on time and distance, so the clock is virtual and the system settings are reset for each
 * test. The windows are simulated ones, so capture and delivery can be observed directly.
 */
#include <gtest/gtest.h>

#include "control/core/shell/vireon_control.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_mouse.h"
#include "control/editing/edit_public.h"
#include "platform/base/clock.h"
#include "platform/win/input_state.h"
#include "platform/win/system_settings.h"
#include "platform/win/windows.h"
#include "tests/control/editing/edit_engine_fixture.h"

namespace vlk::testing {
namespace {

namespace win = plat::win;
using plat::gfx::Point;

class EditMouseTest : public EditEngineFixture {
protected:
    void SetUp() override {
        EditEngineFixture::SetUp();
        win::ResetWindows();
        win::ResetSystemSettings();  // double-click rectangle 4 x 4, time 500
        pane_ = win::CreateWindow(win::WindowDescription{u"pane", 0, plat::gfx::Rect{0, 0, 200, 200}, true,
                                                         [](const win::Message&) { return intptr_t{0}; }});
        ASSERT_NE(pane_, 0u);
    }
    void TearDown() override {
        // The windows go first, while the engine that the base class tears down still exists.
        win::ResetWindows();
        EditEngineFixture::TearDown();
    }
    CEditMouse& Mouse() { return EditRoot().GetMouse(); }
    void Event(int32_t kind, Point point) { Mouse().TrackButton(1, kind, pane_, point, 0); }

    plat::VirtualClock clock_{0, 10000};
    // Declared after clock_, so it is destroyed before it and the installed clock never outlives
    // its object.
    plat::ScopedClock clockScope_{clock_};
    win::WindowHandle pane_ = 0;
};

// The limits are 500 milliseconds, the last one included, and the 4 x 4 rectangle around the
// click. A wait of 500 still counts and 501 does not; an allowance of 250 raises the limit to 750,
// so 700 counts. A press at x 51 is inside the rectangle, one at 58 is outside.
TEST_F(EditMouseTest, APressSoonAfterADoubleClickAndNearItIsATripleClickButNeverAfterAPlainRelease) {
    struct Case {
        bool doubleClick;      // a double-click message before the release, else a plain press
        uint32_t wait;         // milliseconds between the double click and the press
        uint32_t allowance;    // the controller's slow double-click handling
        Point press;
        int32_t state;
    };
    const Case cases[] = {
        {true, 100, 0, {51, 50}, button_state::kTripleClicked},
        {true, 500, 0, {50, 50}, button_state::kTripleClicked},
        {true, 501, 0, {50, 50}, button_state::kPressed},
        {true, 700, 250, {50, 50}, button_state::kTripleClicked},
        {true, 100, 0, {58, 50}, button_state::kPressed},
        {false, 100, 0, {50, 50}, button_state::kPressed},
    };
    for (const Case& c : cases) {
        // Without this the clicks of the case before could count towards this one.
        Mouse().ResetButtons();
        Event(mouse_event::kPress, {50, 50});
        Event(mouse_event::kRelease, {50, 50});
        if (c.doubleClick) Event(mouse_event::kDoubleClick, {50, 50});
        Mouse().GetButtonRecord(1).timeAllowance = c.allowance;
        // The clock has not moved since the double click, so the wait that follows is the same
        // measured from the double click or from this release.
        Event(mouse_event::kRelease, {50, 50});
        clock_.Advance(c.wait);
        Event(mouse_event::kPress, c.press);
        EXPECT_EQ(Mouse().GetButtonRecord(1).state, c.state) << c.wait << " " << c.press.x;
        // The new press resets what the release before it had stored.
        EXPECT_EQ(Mouse().GetButtonRecord(1).stateAtRelease, button_state::kUp);
    }
}

// The right edge does not belong to the rectangle: x 51 is still a click, x 52 starts the drag.
// The release keeps the state the button had in stateAtRelease and lets go of its window.
TEST_F(EditMouseTest, AMoveDragsOnlyOnceItLeavesTheClickRectangle) {
    Event(mouse_event::kPress, {50, 50});
    Event(mouse_event::kMove, {51, 51});  // the 4 x 4 rectangle is [48, 52)
    EXPECT_FALSE(Mouse().IsDragging(1));
    Event(mouse_event::kMove, {52, 50});
    EXPECT_TRUE(Mouse().IsDragging(1));
    Event(mouse_event::kRelease, {52, 50});
    EXPECT_FALSE(Mouse().IsDragging(1));
    EXPECT_EQ(Mouse().GetButtonRecord(1).stateAtRelease, button_state::kPressed);
    EXPECT_EQ(Mouse().GetButtonRecord(1).window, 0u);
}

TEST_F(EditMouseTest, AButtonWhoseWindowWentIsReleasedByTheNextMove) {
    Event(mouse_event::kPress, {50, 50});
    ASSERT_TRUE(win::DestroyWindow(pane_));
    // Called directly because Event would pass the destroyed pane. No release message can be
    // expected from a window that is gone, so the move has to put the button up.
    Mouse().TrackButton(1, mouse_event::kMove, 0, Point{50, 50}, 0);
    EXPECT_EQ(Mouse().GetButtonRecord(1).state, button_state::kUp);
}

// Comparing addresses shows that 0 and 4 reach the very record of button 1, not a copy. Button 3
// has its own record, so its press leaves button 1 up.
TEST_F(EditMouseTest, ButtonNumbersOutsideOneToThreeAddressButtonOne) {
    Mouse().TrackButton(3, mouse_event::kPress, pane_, Point{5, 5}, mouse_keys::kMessageShift);
    EXPECT_EQ(&Mouse().GetButtonRecord(0), &Mouse().GetButtonRecord(1));
    EXPECT_EQ(&Mouse().GetButtonRecord(4), &Mouse().GetButtonRecord(1));
    EXPECT_EQ(Mouse().GetButtonRecord(3).state, button_state::kPressed);
    EXPECT_EQ(Mouse().GetButtonRecord(1).state, button_state::kUp);
}

TEST_F(EditMouseTest, KeyFlagsComeFromTheMessageAndAltFromTheKeyState) {
    struct Case {
        uint32_t messageKeys;
        bool alt;
        uint32_t flags;
    };
    const Case cases[] = {{0, false, 0},
                          {mouse_keys::kMessageShift, false, mouse_keys::kShift},
                          {mouse_keys::kMessageControl, true, mouse_keys::kControl | mouse_keys::kAlt},
                          {mouse_keys::kMessageShift | mouse_keys::kMessageControl, false,
                           mouse_keys::kShift | mouse_keys::kControl}};
    for (const Case& c : cases) {
        // Mouse messages carry bits for Shift and Control but none for Alt, hence the key state;
        // its high bit, 0x8000, means that the key is down.
        win::SetKeyState(win::VK_MENU, c.alt ? static_cast<int16_t>(0x8000) : 0);
        CButtonRecord record;
        CEditMouse::StoreKeyFlags(c.messageKeys, record);
        EXPECT_EQ(record.keyFlags, c.flags) << c.messageKeys;
    }
    // The key state is not part of the fixture, so Alt is let go here for later tests.
    win::SetKeyState(win::VK_MENU, 0);
}

// The reasons are bits. With 1 and 2 held, giving up 1 leaves 2 and the capture stays; giving up 2
// ends it.
TEST_F(EditMouseTest, TheCaptureIsReleasedOnlyWhenEveryReasonIsGoneAndItIsStillOurs) {
    Mouse().BeginMouseCapture(pane_, 1);
    Mouse().BeginMouseCapture(pane_, 2);
    Mouse().ReleaseCaptureFor(1);
    EXPECT_EQ(win::GetCapture(), pane_);
    Mouse().ReleaseCaptureFor(2);
    EXPECT_EQ(win::GetCapture(), 0u);
    EXPECT_EQ(Mouse().GetCaptureWindow(), 0u);

    const win::WindowHandle other = win::CreateWindow(win::WindowDescription{
        u"other", 0, plat::gfx::Rect{0, 0, 10, 10}, true, [](const win::Message&) { return intptr_t{0}; }});
    Mouse().BeginMouseCapture(pane_, 4);
    win::SetCapture(other);
    // 7 covers the bits 1, 2 and 4, so no reason is left. The capture now belongs to another
    // window, though, and must not be taken from it; the recorded window stays the pane in that
    // case.
    Mouse().ReleaseCaptureFor(7);
    EXPECT_EQ(win::GetCapture(), other);
    EXPECT_EQ(Mouse().GetCaptureWindow(), pane_);
}

TEST_F(EditMouseTest, ADragIsCancelledWithAReleaseAtTheLastPoint) {
    Mouse().BeginMouseCapture(pane_, 1);
    Event(mouse_event::kPress, {50, 50});
    Event(mouse_event::kMove, {90, 90});
    Mouse().CancelDrag(1);
    EXPECT_EQ(Mouse().GetButtonRecord(1).state, button_state::kUp);
    EXPECT_EQ(win::GetCapture(), 0u);
    // The last point is where the move ended, not where the button was pressed.
    EXPECT_EQ(Mouse().GetLastPoint(), (Point{90, 90}));
}

TEST_F(EditMouseTest, AForwardedMessageReachesTheControlWindowAtItsOwnCoordinates) {
    std::vector<win::Message> received;
    int32_t* forwarded = nullptr;
    const win::WindowHandle control = win::CreateWindow(win::WindowDescription{
        u"control", 0, plat::gfx::Rect{20, 30, 300, 300}, true, [&](const win::Message& m) {
            received.push_back(m);
            // Clearing the flag while the message is being handled is how the receiver changes the
            // result: the forwarding call then returns 0 instead of 1.
            if (forwarded != nullptr) Mouse().SetForwardedFlag(0);
            return intptr_t{0};
        }});
    const win::WindowHandle child = win::CreateWindow(win::WindowDescription{
        u"sheet", pane_, plat::gfx::Rect{40, 50, 100, 100}, true, [](const win::Message&) { return intptr_t{0}; }});
    Mouse().GetCaret().GetControl().SetWindow(control);
    // Drops whatever arrived while the window was created and attached, so that the count below
    // covers forwarded messages alone.
    received.clear();
    EXPECT_EQ(Mouse().ForwardMouseMessage(4, child, Point{5, 6}, mouse_keys::kMessageShift), 1);
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].message, win::WM_RBUTTONDOWN);
    EXPECT_EQ(received[0].wParam, mouse_keys::kMessageShift);
    // The sheet lies at (40, 50), which puts the point (5, 6) at (45, 56); less the control's
    // corner (20, 30) that is (25, 26), with y in the high word and x in the low one.
    EXPECT_EQ(received[0].lParam, (26 << 16) | 25);  // (45, 56) on the screen
    int32_t consumed = 0;
    // The pointer serves only as a switch for the window procedure; the number behind it is not
    // read.
    forwarded = &consumed;
    EXPECT_EQ(Mouse().ForwardMouseMessage(7, child, Point{5, 6}, 0), 0);
    EXPECT_EQ(Mouse().GetForwardedFlag(), 0);
    // Kind 9 is not sent on: the result is 1 and the count stays at 2.
    EXPECT_EQ(Mouse().ForwardMouseMessage(9, child, Point{5, 6}, 0), 1);
    EXPECT_EQ(received.size(), 2u);
    // The control lets go of the window before it is destroyed, so it keeps no handle to a dead
    // window.
    Mouse().GetCaret().GetControl().SetWindow(0);
    ASSERT_TRUE(win::DestroyWindow(control));  // its procedure holds this test's locals
}

}  // namespace
}  // namespace vlk::testing
