// The control's key filter: commands through the key table, keys reported to the host as
// xvlKeyEvent and the host's disposal of them, and the lists by mode, key assignment and state.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "common/macro_value.h"
#include "control/core/shell/control_event_sink.h"
#include "control/core/shell/control_events.h"
#include "control/core/shell/edit_root_link.h"
#include "control/core/shell/key_event_lists.h"
#include "control/core/shell/vireon_control.h"
#include "platform/com/ole_client_site.h"
#include "platform/win/input_state.h"
#include "platform/win/virtual_keys.h"
#include "platform/win/windows.h"

namespace vlk {
namespace {

namespace win = plat::win;

// Supplies the two caret states that choose the key list, as fields a test can set. The other
// overrides just satisfy the interface.
struct KeyStateRoot final : IEditRootLink {
    bool ruledTable = false;
    int32_t marking = 0;
    bool SwitchCaretMode(int32_t) override { return true; }
    void HoldCaretHidden(bool) override {}
    bool IsRuledTableKeyState() const override { return ruledTable; }
    int32_t GetRangeMarkingState() const override { return marking; }
};

// The host: records each xvlKeyEvent (key, shift state) and disposes of it when asked to.
struct KeyHost final : IControlEventSink {
    CVireonControl* control = nullptr;
    bool dispose = false;
    std::vector<std::pair<int32_t, int32_t>> keyEvents;

    void Event(const ControlEventInfo& event, std::span<kelto::CMacroValue> values) override {
        if (event.dispid != event_id::kKeyEvent) return;
        keyEvents.emplace_back(values[0].ToLong(), values[1].ToLong());
        // Called from inside the event, because the filter looks at the disposal when the event
        // returns and then decides whether the key is consumed.
        if (dispose) control->SetKeyDisposed(true);
    }
};

class KeyFilterTest : public ::testing::Test {
protected:
    // The control takes ownership of the root, and root_ keeps a plain pointer so that tests can
    // change its states later. It is valid as long as the control keeps that root.
    KeyFilterTest() {
        auto root = std::make_unique<KeyStateRoot>();
        root_ = root.get();
        control_.SetEditRoot(std::move(root));
        host_.control = &control_;
        control_.SetEventSink(&host_);
        // A bound key reaches the window as WM_COMMAND, with the command number in the low word of
        // wParam. Recording it here shows which command ran, without carrying it out.
        window_ = win::CreateWindow({u"control", 0, {0, 0, 100, 100}, true, [this](const win::Message& m) {
                                         if (m.message == win::WM_COMMAND) commands_.push_back(m.wParam & 0xFFFF);
                                         return intptr_t{0};
                                     }});
        control_.SetWindow(window_);
        EXPECT_EQ(control_.SetFunctionMode(1), 1);
    }
    // Key states and windows belong to the platform layer and not to the fixture, so they are
    // reset for the next test. The sink is detached first because host_ is declared after control_
    // and is therefore destroyed before it. The window procedure captures this fixture and must
    // not outlive it.
    ~KeyFilterTest() override {
        Hold(0);
        control_.SetEventSink(nullptr);
        control_.SetWindow(0);
        win::ResetWindows();
    }
    // Holds the modifiers of a shift state (bit 0 Shift, 1 Ctrl, 2 Alt).
    static void Hold(int32_t shiftState) {
        // The high bit of a key state means that the key is down. Setting all three keys each time
        // also releases those left from an earlier call.
        win::SetKeyState(win::VK_SHIFT, (shiftState & 1) != 0 ? int16_t(0x8000) : 0);
        win::SetKeyState(win::VK_CONTROL, (shiftState & 2) != 0 ? int16_t(0x8000) : 0);
        win::SetKeyState(win::VK_MENU, (shiftState & 4) != 0 ? int16_t(0x8000) : 0);
    }
    // Sets the modifiers before the message goes in, because the message itself carries only the
    // key. Returns 1 when the filter consumed the key and 0 when it goes on to normal handling.
    int32_t Key(int32_t key, int32_t shiftState, uint32_t message = win::WM_KEYDOWN) {
        Hold(shiftState);
        return control_.PreTranslateMessage({window_, message, static_cast<uintptr_t>(key), 0});
    }

    CVireonControl control_;
    KeyStateRoot* root_ = nullptr;
    KeyHost host_;
    win::WindowHandle window_ = 0;
    std::vector<uintptr_t> commands_;
};

TEST_F(KeyFilterTest, AReportedKeyFiresItsEventAndIsConsumedOnlyWhenTheHostDisposesOfIt) {
    ASSERT_TRUE(control_.LoadKeyTable(205));
    EXPECT_EQ(Key('B', 2), 0);
    host_.dispose = true;
    EXPECT_EQ(Key('B', 2), 1);
    // Both presses fired the event, so the host's answer decides whether the key is consumed and
    // not whether it is reported. 66 is 'B' and 2 stands for Ctrl.
    EXPECT_EQ(host_.keyEvents, (std::vector<std::pair<int32_t, int32_t>>{{66, 2}, {66, 2}}));
    EXPECT_TRUE(commands_.empty());
    // A disposal is not kept for the next key.
    host_.dispose = false;
    // The host says nothing this time. If the disposal from the press before were still set, this
    // would answer 1.
    EXPECT_EQ(Key('B', 2), 0);
}

TEST_F(KeyFilterTest, ABoundKeyRunsItsCommandAndIsNotReported) {
    ASSERT_TRUE(control_.LoadKeyTable(205));
    EXPECT_EQ(Key(win::VK_END, 2), 1);
    EXPECT_EQ(Key(win::VK_HOME, 0), 1);
    EXPECT_EQ(commands_, (std::vector<uintptr_t>{32786, 32772}));
    EXPECT_TRUE(host_.keyEvents.empty());
    // Without a table the key reaches the key-event check only.
    ASSERT_TRUE(control_.LoadKeyTable(0));
    // Ctrl+End is neither bound now nor in the list of reported keys, so it passes with no command
    // and no event. F1 is in the list, so it fires an event but still answers 0, as the host does
    // not dispose of it.
    EXPECT_EQ(Key(win::VK_END, 2), 0);
    EXPECT_EQ(Key(win::VK_F1, 0), 0);
    EXPECT_EQ(commands_.size(), 2u);
    EXPECT_EQ(host_.keyEvents, (std::vector<std::pair<int32_t, int32_t>>{{win::VK_F1, 0}}));
}

TEST_F(KeyFilterTest, OnlyKeyDownsForTheControlsWindowsAreFilteredWhileTranslationIsOn) {
    ASSERT_TRUE(control_.LoadKeyTable(205));
    // The child has the control's window as its parent and counts as the control's own; the other
    // window has no parent and is left alone.
    const win::WindowHandle child = win::CreateWindow({u"child", window_, {0, 0, 10, 10}, true,
                                                       [](const win::Message&) { return intptr_t{0}; }});
    const win::WindowHandle other = win::CreateWindow({u"other", 0, {0, 0, 10, 10}, true,
                                                       [](const win::Message&) { return intptr_t{0}; }});
    // The next calls go straight to PreTranslateMessage and not through Key, so Ctrl has to be
    // held here.
    Hold(2);
    EXPECT_EQ(control_.PreTranslateMessage({child, win::WM_KEYDOWN, win::VK_END, 0}), 1);
    EXPECT_EQ(control_.PreTranslateMessage({other, win::WM_KEYDOWN, win::VK_END, 0}), 0);
    EXPECT_EQ(Key('B', 2, win::WM_KEYUP), 0);
    EXPECT_EQ(Key(0, 2), 0);
    // Switches off both halves of the filter: the bound key runs no command and the reported key
    // fires no event.
    control_.SetKeyEventTranslation(false);
    EXPECT_EQ(Key(win::VK_END, 2), 0);
    EXPECT_EQ(Key('B', 2), 0);
    control_.SetKeyEventTranslation(true);
    EXPECT_EQ(commands_, (std::vector<uintptr_t>{32786}));  // the child's key ran in the control's window
    EXPECT_TRUE(host_.keyEvents.empty());
}

TEST_F(KeyFilterTest, NothingIsFilteredWhileTheContainersUserInterfaceIsDead) {
    ASSERT_TRUE(control_.LoadKeyTable(205));
    plat::COleClientSiteStandIn::Setup setup;
    // The container answers this ambient property through its client site, so the filter sees it
    // once the site is set below.
    setup.ambients[plat::DISPID_AMBIENT_UIDEAD] = true;
    const plat::ComPtr<plat::COleClientSiteStandIn> site = plat::COleClientSiteStandIn::Create(setup);
    ASSERT_EQ(control_.FrameworkOleObject().SetClientSite(site.Get()), plat::S_OK);
    EXPECT_EQ(Key(win::VK_END, 2), 0);
    EXPECT_EQ(Key('B', 2), 0);
    EXPECT_TRUE(commands_.empty());
    EXPECT_TRUE(host_.keyEvents.empty());
    // Without the site there is no container to report a dead interface, and the same key is
    // filtered again.
    ASSERT_EQ(control_.FrameworkOleObject().SetClientSite(nullptr), plat::S_OK);
    EXPECT_EQ(Key(win::VK_END, 2), 1);
}

// A host that lets go of the control while its key event runs.
struct ReleasingHost final : IControlEventSink {
    CVireonControl* control = nullptr;
    int events = 0;
    void Event(const ControlEventInfo& event, std::span<kelto::CMacroValue>) override {
        if (event.dispid != event_id::kKeyEvent) return;
        ++events;
        // The disposal comes before the release, since this host may not use the control after
        // giving up its reference.
        control->SetKeyDisposed(true);
        control->ExternalRelease();
    }
};

TEST(KeyFilterLifetimeTest, AControlReleasedDuringItsKeyEventLivesUntilTheFilterAnswers) {
    // Held by a plain pointer and not deleted here, because the host's release inside the event
    // gives up the only reference the test owns. The control must not be touched after the filter
    // call.
    auto* control = new CVireonControl;  // one reference, the host's
    ReleasingHost host;
    host.control = control;
    control->SetEventSink(&host);
    const win::WindowHandle window =
        win::CreateWindow({u"control", 0, {0, 0, 10, 10}, true, [](const win::Message&) { return intptr_t{0}; }});
    control->SetWindow(window);
    ASSERT_EQ(control->SetFunctionMode(1), 1);
    win::SetKeyState(win::VK_CONTROL, int16_t(0x8000));
    // The reference goes away in the middle of this call, yet the answer still has to come from
    // the control's disposal state. The filter must therefore keep the control alive until it has
    // read that state.
    EXPECT_EQ(control->PreTranslateMessage({window, win::WM_KEYDOWN, 'B', 0}), 1);
    // This test has no fixture to clean up after it, so it lets go of Ctrl and resets the windows
    // itself.
    win::SetKeyState(win::VK_CONTROL, 0);
    EXPECT_EQ(host.events, 1);
    win::ResetWindows();
}

TEST_F(KeyFilterTest, TheListFollowsTheModeTheKeyAssignmentAndTheCaretsStates) {
    struct Case {
        int32_t mode;
        int32_t keyAssign;
        bool ruledTable;
        int32_t marking;
        int32_t key;
        int32_t shiftState;
        int32_t reported;
    };
    const Case cases[] = {
        {12, 1, false, 0, win::VK_END, 0, 0},  // modes 12 and 14 report with assignment 2 only
        {12, 2, false, 0, win::VK_END, 0, 1},
        {14, 2, false, 0, win::VK_END, 1, 1},
        {1, 1, false, 0, 'G', 2, 1},
        {1, 1, false, 1, 'G', 2, 0},           // range marking keeps Ctrl+G and Ctrl+J
        {1, 1, false, 1, 'J', 2, 0},
        {1, 1, false, 1, 'G', 3, 0},           // Ctrl+Shift+G is in no list
        {1, 1, false, 1, 'B', 2, 1},
        {1, 2, false, 0, win::VK_END, 0, 1},
        {1, 1, false, 0, win::VK_END, 0, 0},
        {7, 1, false, 0, win::VK_F1 + 4, 0, 0},
        {7, 1, true, 0, win::VK_F1 + 4, 0, 1},  // the ruled-line table state's list, whatever the mode
        {1, 1, true, 0, win::VK_F1 + 5, 0, 0},
        {1, 2, true, 0, win::VK_F1 + 5, 1, 1},
        {10, 2, false, 0, 'W', 0, 1},
        {10, 1, false, 0, 'V', 2, 1},
        {16, 2, false, 0, win::VK_ESCAPE, 1, 1},
        {11, 1, false, 0, win::VK_END, 0, 0},
    };
    for (const Case& c : cases) {
        // Each case sets the mode, the assignment and both caret states, so the order of the cases
        // does not matter. IsReportedKey takes the shift state as an argument and needs no held
        // keys.
        ASSERT_EQ(control_.SetFunctionMode(c.mode), 1);
        control_.SetKeyAssign(c.keyAssign);
        root_->ruledTable = c.ruledTable;
        root_->marking = c.marking;
        EXPECT_EQ(control_.IsReportedKey(c.key, c.shiftState), c.reported)
            << c.mode << " " << c.keyAssign << " " << c.ruledTable << " " << c.marking << " " << c.key << " " << c.shiftState;
    }
}

TEST(KeyEventListsTest, EachListHoldsItsKeysOnce) {
    struct Case {
        int32_t mode;
        int32_t keyAssign;
        bool ruledTable;
        size_t size;
    };
    // The ruled-line table state takes the place of the mode's list: mode 1 with assignment 1 has
    // 92 keys without it and 8 with it. Modes with nothing to report, and 0 and 17, give an empty
    // list.
    const Case cases[] = {
        {1, 1, true, 8},  {1, 2, true, 10},  {1, 1, false, 92}, {1, 2, false, 90}, {2, 1, false, 34},
        {2, 2, false, 34}, {3, 1, false, 5},  {4, 1, false, 15}, {4, 2, false, 21}, {5, 1, false, 15},
        {5, 2, false, 18}, {6, 1, false, 10}, {9, 1, false, 10}, {10, 1, false, 5}, {10, 2, false, 6},
        {12, 1, false, 0}, {12, 2, false, 2}, {13, 1, false, 4}, {14, 1, false, 0}, {14, 2, false, 2},
        {15, 1, false, 5}, {16, 1, false, 58}, {16, 2, false, 60}, {7, 1, false, 0}, {8, 2, false, 0},
        {11, 1, false, 0}, {0, 1, false, 0}, {17, 1, false, 0},
    };
    for (const Case& c : cases) {
        const std::span<const uint32_t> list = KeyEventList(c.mode, c.keyAssign, c.ruledTable);
        EXPECT_EQ(list.size(), c.size) << c.mode << " " << c.keyAssign << " " << c.ruledTable;
        std::vector<uint32_t> sorted(list.begin(), list.end());
        // Sorting brings equal entries side by side, where adjacent_find can see them: 3, 1, 3
        // becomes 1, 3, 3 and the pair is found. Reaching the end means that no key is listed
        // twice, which also holds for an empty list.
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end()) << c.mode << " " << c.keyAssign;
    }
}

}  // namespace
}  // namespace vlk
