// The control's key tables as resources of its module: their numbers and sizes, sample
// bindings, and the key table that the control loads.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "control/core/shell/control_class_identity.h"
#include "control/core/shell/control_key_tables.h"
#include "control/core/shell/vireon_control.h"
#include "platform/win/input_state.h"
#include "platform/win/virtual_keys.h"
#include "platform/win/windows.h"

namespace vlk {
namespace {

namespace win = plat::win;
using win::AcceleratorEntry;

// Finds the table by its number in a linear search. An unknown number gives an empty span, so
// CommandsOf answers an empty list both for a missing table and for an unbound key, and front() or
// back() may be called only on a table known to exist.
std::span<const AcceleratorEntry> Table(int32_t id) {
    for (const ControlKeyTable& table : ControlKeyTables()) {
        if (table.id == id) return table.entries;
    }
    return {};
}

// The commands bound to a key with exactly these flags, in table order.
std::vector<uint16_t> CommandsOf(int32_t id, uint8_t flags, uint16_t key) {
    std::vector<uint16_t> commands;
    // The flags must be equal, not just contained: a lookup with Ctrl does not find a Ctrl+Shift
    // binding of the same key. Order is kept because one key can carry several commands.
    for (const AcceleratorEntry& entry : Table(id)) {
        if (entry.flags == flags && entry.key == key) commands.push_back(entry.command);
    }
    return commands;
}

// Each combination includes the virtual-key bit, kCtrlShift through kCtrl. An entry without that
// bit is matched against a character code instead.
constexpr uint8_t kVirt = win::kAccelVirtualKey;
constexpr uint8_t kCtrl = kVirt | win::kAccelControl;
constexpr uint8_t kShift = kVirt | win::kAccelShift;
constexpr uint8_t kCtrlShift = kCtrl | win::kAccelShift;

TEST(KeyTablesTest, TwentyEightTablesHold1327Entries) {
    // Comparing whole vectors checks the order of the tables as well as their sizes, so a new
    // table must be added here at its place in the array, and the total below must be raised by
    // its size.
    const std::vector<std::pair<int32_t, size_t>> sizes = {
        {205, 95}, {206, 50}, {207, 31}, {208, 66}, {209, 65}, {210, 49}, {211, 59}, {212, 21}, {213, 18}, {214, 33},
        {227, 35}, {228, 86}, {236, 35}, {237, 25}, {238, 45}, {239, 66}, {240, 64}, {242, 68}, {243, 35}, {244, 41},
        {245, 69}, {246, 34}, {247, 70}, {248, 18}, {281, 37}, {282, 42}, {283, 30}, {284, 40}};
    std::vector<std::pair<int32_t, size_t>> got;
    size_t total = 0;
    for (const ControlKeyTable& table : ControlKeyTables()) {
        got.emplace_back(table.id, table.entries.size());
        total += table.entries.size();
    }
    EXPECT_EQ(got, sizes);
    EXPECT_EQ(total, 1327u);
}

TEST(KeyTablesTest, SampleBindingsKeepTheirKeysModifiersAndOrder) {
    struct Case {
        int32_t table;
        uint8_t flags;
        uint16_t key;
        std::vector<uint16_t> commands;
    };
    // An empty command list states that the key must stay unbound in exactly that form.
    const Case cases[] = {
        {205, kVirt, win::VK_HOME, {32772}},                // the first table's Home
        {205, kCtrl, win::VK_END, {32786}},
        {205, kCtrlShift, win::VK_HOME, {32989}},
        {205, kCtrl, win::VK_OEM_1, {32790}},
        {205, kCtrl, win::VK_CANCEL, {33018}},
        {205, kVirt | win::kAccelAlt, win::VK_DELETE, {33154}},
        {205, kCtrl, 'B', {}},                               // left to the key events
        {239, kCtrlShift, win::VK_OEM_4, {32892, 33125}},   // both, in this order
        {245, kCtrl, '2', {33149}},
        {245, kShift, win::VK_SPACE, {33086}},
        {247, kVirt, win::VK_INSERT, {33136}},
        {211, kCtrl, 'U', {32771}},
        {228, kCtrlShift, win::VK_F1 + 5, {30724}},
        {227, 0, 27, {33040}},                              // Esc as a character
        {227, kVirt, win::VK_ESCAPE, {33040}},              // and as a key
        {246, 0, 27, {33040}},
    };
    for (const Case& c : cases) EXPECT_EQ(CommandsOf(c.table, c.flags, c.key), c.commands) << c.table << " " << c.key;
    EXPECT_EQ(Table(205).front().command, 32790);
    EXPECT_EQ(Table(205).back().command, 32966);
    // Only tables 227 and 246 hold an entry in character form.
    for (const ControlKeyTable& table : ControlKeyTables()) {
        // The kVirt bit is what tells the two forms apart, so entries where it is clear are
        // counted.
        const auto characters = std::count_if(table.entries.begin(), table.entries.end(),
                                              [](const AcceleratorEntry& e) { return (e.flags & kVirt) == 0; });
        EXPECT_EQ(characters, table.id == 227 || table.id == 246 ? 1 : 0) << table.id;
    }
}

TEST(KeyTablesTest, TheLoadedTableTranslatesItsKeysAndAMissingTableKeepsTheOldOne) {
    // A new control has no table: its handle is 0 until a load succeeds.
    CVireonControl control;
    EXPECT_EQ(control.GetKeyTable(), 0u);
    ASSERT_TRUE(control.LoadKeyTable(227));
    const win::AcceleratorHandle table = control.GetKeyTable();
    ASSERT_NE(table, 0u);
    EXPECT_EQ(control.GetLoadedKeyTable(), 227);

    std::vector<uintptr_t> commands;
    // The handler writes to the local vector by reference, so the window must be gone before this
    // test returns.
    const win::WindowHandle window = win::CreateWindow({u"control", 0, {0, 0, 10, 10}, true, [&](const win::Message& m) {
                                                           if (m.message == win::WM_COMMAND) commands.push_back(m.wParam);
                                                           return intptr_t{0};
                                                       }});
    EXPECT_TRUE(win::TranslateAccelerator(window, table, {window, win::WM_CHAR, 27, 0}));
    EXPECT_TRUE(win::TranslateAccelerator(window, table, {window, win::WM_KEYDOWN, win::VK_ESCAPE, 0}));
    // The high word 1 marks a command that came from an accelerator, as in Win32: 0x10000 | 33040
    // is 98576. The character and the key each send it once.
    EXPECT_EQ(commands, (std::vector<uintptr_t>{0x10000 | 33040, 0x10000 | 33040}));

    // A failed load must change neither the handle nor the remembered number, so the control goes
    // on with table 227.
    EXPECT_FALSE(control.LoadKeyTable(215));  // no such resource
    EXPECT_EQ(control.GetKeyTable(), table);
    EXPECT_EQ(control.GetLoadedKeyTable(), 227);
    // Removing the resource makes a load fail for a number that is normally present.
    // RegisterControlKeyTables then has to put it back, or the next load of 205 would fail too.
    ASSERT_TRUE(win::UnregisterAcceleratorResource(kControlModuleName, 205));
    EXPECT_FALSE(control.LoadKeyTable(205));
    RegisterControlKeyTables();
    EXPECT_TRUE(control.LoadKeyTable(205));
    // Number 0 is a request to have no table. It succeeds and resets both the handle and the
    // number.
    EXPECT_TRUE(control.LoadKeyTable(0));
    EXPECT_EQ(control.GetKeyTable(), 0u);
    EXPECT_EQ(control.GetLoadedKeyTable(), 0);
    win::ResetWindows();
}

}  // namespace
}  // namespace vlk
