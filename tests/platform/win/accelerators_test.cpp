/*
 * Checks how key messages are turned into commands through a registered accelerator table. The
 * fixture registers kTable under a module name and a number; a test loads it to get a handle, sets
 * the modifier keys with Hold and passes a message to TranslateAccelerator. A match sends
 * WM_COMMAND to the window, where Commands picks it out of the message log. The second test
 * follows a handle after its table is unregistered.
 */
#include "platform/win/accelerators.h"

#include "platform/win/input_state.h"
#include "platform/win/virtual_keys.h"
#include "tests/platform/win/window_fixture.h"

namespace plat::win {
namespace {

constexpr std::string_view kModule = "accel_test.dll";

constexpr uint8_t kVirt = kAccelVirtualKey;
// Entries with kAccelVirtualKey match the key code of a key-down message, the others the character
// of a character message. So 27 stands here twice: as a character it gives 104, as the key
// VK_ESCAPE 105.
constexpr AcceleratorEntry kTable[] = {
    {kVirt | kAccelControl, 'B', 100},
    {kVirt | kAccelControl | kAccelShift, 'B', 101},
    {kVirt, VK_END, 102},
    {kVirt | kAccelAlt, VK_END, 103},
    {0, 27, 104},                         // the character Esc
    {kVirt, VK_ESCAPE, 105},
    {kVirt | kAccelControl, 'B', 106},    // never reached: the first entry wins
    {kAccelAlt, 'x', 107},                // the character x typed with Alt
};

class AcceleratorsTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        ASSERT_TRUE(RegisterAcceleratorResource(kModule, 7, kTable));
    }
    void TearDown() override {
        // The result is dropped because a test that stops between unregistering and registering
        // again leaves no table to remove.
        static_cast<void>(UnregisterAcceleratorResource(kModule, 7));
        // The key states live outside the fixture, so a modifier left down would change the
        // matches of a later test.
        for (const int32_t key : {VK_SHIFT, VK_CONTROL, VK_MENU}) SetKeyState(key, 0);
        WindowTest::TearDown();
    }
    // The high bit of a key state means the key is down, and 0 means it is up.
    static void Hold(bool shift, bool ctrl, bool alt) {
        SetKeyState(VK_SHIFT, shift ? int16_t(0x8000) : 0);
        SetKeyState(VK_CONTROL, ctrl ? int16_t(0x8000) : 0);
        SetKeyState(VK_MENU, alt ? int16_t(0x8000) : 0);
    }
    // The commands that reached the window.
    std::vector<uintptr_t> Commands() {
        std::vector<uintptr_t> commands;
        for (const Message& m : TakeLog()) {
            if (m.message == WM_COMMAND) commands.push_back(m.wParam);
        }
        return commands;
    }
};

TEST_F(AcceleratorsTest, AKeyMatchesTheFirstEntryWithExactlyItsModifiersAndSendsItsCommandAtOnce) {
    const WindowHandle window = MakeWindow(0, gfx::Rect{0, 0, 10, 10});
    const AcceleratorHandle table = LoadAccelerators("ACCEL_TEST.DLL", 7);  // names compare without case
    ASSERT_NE(table, 0u);
    EXPECT_EQ(LoadAccelerators(kModule, 7), table);
    TakeLog();
    struct Case {
        uint32_t message;
        uintptr_t key;
        bool shift, ctrl, alt;
        int32_t command;  // -1: no match
    };
    // Virtual-key entries need exactly their modifiers: Ctrl+Alt+B finds nothing, since no entry
    // for B names Alt. For a character Shift does not count, so Esc with Shift still gives 104,
    // but Alt does: x matches only while Alt is held. The last row has the number of VK_END as a
    // character, which a virtual-key entry must not match.
    const Case cases[] = {
        {WM_KEYDOWN, 'B', false, true, false, 100},     {WM_KEYDOWN, 'B', true, true, false, 101},
        {WM_KEYDOWN, 'B', false, true, true, -1},       {WM_KEYDOWN, 'B', false, false, false, -1},
        {WM_KEYDOWN, VK_END, false, false, false, 102}, {WM_SYSKEYDOWN, VK_END, false, false, true, 103},
        {WM_KEYDOWN, VK_END, true, false, false, -1},   {WM_KEYUP, VK_END, false, false, false, -1},
        {WM_CHAR, 27, true, false, false, 104},         {WM_KEYDOWN, VK_ESCAPE, false, false, false, 105},
        {WM_CHAR, 'x', false, false, false, -1},        {WM_SYSCHAR, 'x', false, false, true, 107},
        {WM_CHAR, VK_END, false, false, false, -1},
    };
    for (const Case& c : cases) {
        Hold(c.shift, c.ctrl, c.alt);
        EXPECT_EQ(TranslateAccelerator(window, table, Message{window, c.message, c.key, 0}), c.command >= 0)
            << c.message << " " << c.key;
        // The low word of wParam is the command and the high word 1 marks an accelerator as its
        // source: command 100 arrives as 0x10064.
        const std::vector<uintptr_t> expected =
            c.command >= 0 ? std::vector<uintptr_t>{(uintptr_t{1} << 16) | uintptr_t(c.command)} : std::vector<uintptr_t>{};
        EXPECT_EQ(Commands(), expected) << c.message << " " << c.key;
    }
}

TEST_F(AcceleratorsTest, ATableTakenAwayStopsTranslatingAndUnknownTablesDoNotLoad) {
    const WindowHandle window = MakeWindow(0, gfx::Rect{0, 0, 10, 10});
    // The fixture has already registered this module and number, and a second table does not
    // replace the first.
    EXPECT_FALSE(RegisterAcceleratorResource(kModule, 7, kTable));
    EXPECT_EQ(LoadAccelerators(kModule, 8), 0u);
    EXPECT_EQ(LoadAccelerators("other.dll", 7), 0u);
    const AcceleratorHandle table = LoadAccelerators(kModule, 7);
    EXPECT_EQ(GetAcceleratorEntries(table).size(), std::size(kTable));
    ASSERT_TRUE(UnregisterAcceleratorResource(kModule, 7));
    EXPECT_FALSE(UnregisterAcceleratorResource(kModule, 7));
    EXPECT_TRUE(GetAcceleratorEntries(table).empty());
    // No modifier is held, so this key would give command 102 if the table were still there.
    EXPECT_FALSE(TranslateAccelerator(window, table, Message{window, WM_KEYDOWN, VK_END, 0}));
    EXPECT_FALSE(TranslateAccelerator(window, 0, Message{window, WM_KEYDOWN, VK_END, 0}));
    // Registered again, the table comes back under a new handle.
    ASSERT_TRUE(RegisterAcceleratorResource(kModule, 7, kTable));
    const AcceleratorHandle again = LoadAccelerators(kModule, 7);
    EXPECT_NE(again, 0u);
    // A new handle keeps holders of the old one from reaching the new table by accident, as the
    // next check shows.
    EXPECT_NE(again, table);
    EXPECT_FALSE(TranslateAccelerator(window, table, Message{window, WM_KEYDOWN, VK_END, 0}));
    EXPECT_TRUE(TranslateAccelerator(window, again, Message{window, WM_KEYDOWN, VK_END, 0}));
}

}  // namespace
}  // namespace plat::win
