#pragma once
// The process's clipboard: blocks of bytes by format number. A window opens it (one at a time),
// empties it to become its owner, sets its formats and closes it; a reader opens it and takes
// copies of the formats it wants. Safe to use from any thread.

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/win/messages.h"

namespace plat::win {

// Standard formats: 8-bit text in the system code page and UTF-16 text, each ending with a NUL.
inline constexpr uint32_t kClipboardText = 1;
inline constexpr uint32_t kClipboardUnicodeText = 13;

// Opens the clipboard for a window (0: for no window): false while another opening holds it.
[[nodiscard]] bool OpenClipboard(WindowHandle window);
// Closes an opening; false when the clipboard was not open.
bool CloseClipboard();
// Only while open: every format dropped and the opener becomes the owner; false when not open.
[[nodiscard]] bool EmptyClipboard();
// Only while open: the bytes of a format (replacing that format's bytes); false when not open.
[[nodiscard]] bool SetClipboardData(uint32_t format, std::vector<uint8_t> bytes);
// Only while open: a copy of a format's bytes; none when it is not there or the clipboard is
// not open.
std::optional<std::vector<uint8_t>> GetClipboardData(uint32_t format);
// Whether a format is there (open or not).
bool IsClipboardFormatAvailable(uint32_t format);
// The window that emptied the clipboard last; 0 when none.
WindowHandle GetClipboardOwner();

}  // namespace plat::win
