/*
 * Copies the clipboard's Unicode text out as UTF-16 units, up to the first NUL.
 */
#include "chartserver/chart_clipboard_text.h"

#include "platform/win/clipboard.h"

namespace kchart {

std::optional<std::u16string> ClipboardText() {
    if (!plat::win::OpenClipboard(0)) return std::nullopt;
    const std::optional<std::vector<uint8_t>> bytes = plat::win::GetClipboardData(plat::win::kClipboardUnicodeText);
    // Closed before the checks below, so no return leaves the clipboard open; the bytes are
    // already a copy.
    plat::win::CloseClipboard();
    if (!bytes || bytes->size() / 2 > kMaxClipboardUnits) return std::nullopt;
    std::u16string text;
    // Low byte first: 0x42, 0x30 gives U+3042. An odd last byte is dropped.
    for (size_t at = 0; at + 1 < bytes->size(); at += 2) {
        const auto unit = static_cast<char16_t>((*bytes)[at] | ((*bytes)[at + 1] << 8));
        if (unit == 0) break;
        text.push_back(unit);
    }
    return text;
}

}  // namespace kchart
