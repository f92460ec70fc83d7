#pragma once
// The process's clipboard: blocks of bytes by format number. A window opens it (one at a time),
// empties it to become its owner, sets its formats and closes it; a reader opens it and takes
// copies of the formats it wants. A format may also be offered for rendering later: the owner
// hands the clipboard a renderer, which is asked for the format's bytes when a reader first
// wants them and is dropped when the clipboard is emptied. Safe to use from any thread.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/win/messages.h"

namespace plat::win {

// Standard formats: 8-bit text in the system code page and UTF-16 text, each ending with a NUL.
inline constexpr uint32_t kClipboardText = 1;
inline constexpr uint32_t kClipboardUnicodeText = 13;

// Renders the formats that an owner offered for later. Called without the clipboard's lock
// held, on the thread of the reader.
class ClipboardRenderer {
public:
    virtual ~ClipboardRenderer() = default;
    // The bytes of a format; none when it cannot be rendered.
    virtual std::optional<std::vector<uint8_t>> RenderFormat(uint32_t format) = 0;
};

// Opens the clipboard for a window (0: for no window): false while another opening holds it.
[[nodiscard]] bool OpenClipboard(WindowHandle window);
// Closes an opening; false when the clipboard was not open.
bool CloseClipboard();
// Only while open: every format and the renderer dropped and the opener becomes the owner;
// false when not open.
[[nodiscard]] bool EmptyClipboard();
// Only while open: the bytes of a format (replacing that format's bytes); false when not open.
[[nodiscard]] bool SetClipboardData(uint32_t format, std::vector<uint8_t> bytes);
// Only while open: offers a format whose bytes the renderer gives on request; false when not
// open or when no renderer is set.
[[nodiscard]] bool SetClipboardDataDelayed(uint32_t format);
// Only while open: the renderer of the formats offered for later (null: none; the formats that
// still wait for it are dropped); false when not open.
[[nodiscard]] bool SetClipboardRenderer(std::shared_ptr<ClipboardRenderer> renderer);
// Only while open: a copy of a format's bytes, rendered first when it was offered for later
// (the rendered bytes stay; a failed rendering drops the format); none when it is not there
// or the clipboard is not open.
std::optional<std::vector<uint8_t>> GetClipboardData(uint32_t format);
// Whether a format is there, rendered or not (open or not).
bool IsClipboardFormatAvailable(uint32_t format);
// The formats there, in the order they were first set.
std::vector<uint32_t> GetClipboardFormats();
// The window that emptied the clipboard last; 0 when none.
WindowHandle GetClipboardOwner();
// Counts the emptyings of the clipboard: a reader that keeps what it saw compares this.
uint32_t GetClipboardSequenceNumber();

}  // namespace plat::win
