#pragma once
// The UTF-16 text on the process's clipboard, for a chart's paste.

#include <optional>
#include <string>

namespace kchart {

// Up to kMaxClipboardUnits units: the text to its first NUL; nothing when the clipboard holds
// no text, is held open elsewhere or holds more.
inline constexpr size_t kMaxClipboardUnits = size_t{16} << 20;
std::optional<std::u16string> ClipboardText();

}  // namespace kchart
