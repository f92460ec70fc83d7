#pragma once
// Accelerator tables: key bindings that turn a key message into a command. A table is a
// resource of a module, registered under the module's name and a number; loading it gives a
// handle, and translating a message through the handle sends the first matching entry's command
// to a window as WM_COMMAND (the command in the low word of wParam, 1 in the high word),
// synchronously, before the translation returns.
//
// An entry either names a virtual key (kAccelVirtualKey set) and matches WM_KEYDOWN and
// WM_SYSKEYDOWN of that key while exactly its Shift, Ctrl and Alt bits are held (GetKeyState),
// or names a character and matches WM_CHAR of that character (WM_SYSCHAR when kAccelAlt is set).

#include <cstdint>
#include <span>
#include <string_view>

#include "platform/win/messages.h"

namespace plat::win {

constexpr uint8_t kAccelVirtualKey = 0x01;
constexpr uint8_t kAccelShift = 0x04;
constexpr uint8_t kAccelControl = 0x08;
constexpr uint8_t kAccelAlt = 0x10;

struct AcceleratorEntry {
    uint8_t flags = 0;
    uint16_t key = 0;
    uint16_t command = 0;
};

// A loaded table; 0 is none.
using AcceleratorHandle = uint32_t;

// Registers table `id` of `module` (names compare without regard to ASCII case); the entries
// must outlive the registration (static tables). False when the module has that table already.
[[nodiscard]] bool RegisterAcceleratorResource(std::string_view module, int32_t id,
                                               std::span<const AcceleratorEntry> entries);
// Takes table `id` of `module` away; its handle stops translating. False when none is there.
[[nodiscard]] bool UnregisterAcceleratorResource(std::string_view module, int32_t id);

// The handle of table `id` of `module` (the same handle at every load while the table stays
// registered); 0 when the module has no such table.
[[nodiscard]] AcceleratorHandle LoadAccelerators(std::string_view module, int32_t id);

// The entries of a loaded table, in order; empty for 0 or a handle whose table is gone.
std::span<const AcceleratorEntry> GetAcceleratorEntries(AcceleratorHandle table);

// Looks `message` up in `table` and, on a match, sends WM_COMMAND with the entry's command to
// `window`. True when an entry matched (the command has been handled when this returns); false
// for no match, another kind of message, or a table that is not loaded.
bool TranslateAccelerator(WindowHandle window, AcceleratorHandle table, const Message& message);

}  // namespace plat::win
