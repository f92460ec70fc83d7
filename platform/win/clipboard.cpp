#include "platform/win/clipboard.h"

#include <map>
#include <mutex>
#include <utility>

namespace plat::win {

namespace {

struct Clipboard {
    std::mutex mutex;
    bool open = false;
    WindowHandle opener = 0;
    WindowHandle owner = 0;
    std::map<uint32_t, std::vector<uint8_t>> formats;
};

Clipboard& TheClipboard() {
    static Clipboard clipboard;
    return clipboard;
}

}  // namespace

bool OpenClipboard(WindowHandle window) {
    Clipboard& clipboard = TheClipboard();
    std::lock_guard lock(clipboard.mutex);
    if (clipboard.open) return false;
    clipboard.open = true;
    clipboard.opener = window;
    return true;
}

bool CloseClipboard() {
    Clipboard& clipboard = TheClipboard();
    std::lock_guard lock(clipboard.mutex);
    if (!clipboard.open) return false;
    clipboard.open = false;
    clipboard.opener = 0;
    return true;
}

bool EmptyClipboard() {
    Clipboard& clipboard = TheClipboard();
    std::lock_guard lock(clipboard.mutex);
    if (!clipboard.open) return false;
    clipboard.formats.clear();
    clipboard.owner = clipboard.opener;
    return true;
}

bool SetClipboardData(uint32_t format, std::vector<uint8_t> bytes) {
    Clipboard& clipboard = TheClipboard();
    std::lock_guard lock(clipboard.mutex);
    if (!clipboard.open) return false;
    clipboard.formats[format] = std::move(bytes);
    return true;
}

std::optional<std::vector<uint8_t>> GetClipboardData(uint32_t format) {
    Clipboard& clipboard = TheClipboard();
    std::lock_guard lock(clipboard.mutex);
    if (!clipboard.open) return std::nullopt;
    const auto found = clipboard.formats.find(format);
    if (found == clipboard.formats.end()) return std::nullopt;
    return found->second;
}

bool IsClipboardFormatAvailable(uint32_t format) {
    Clipboard& clipboard = TheClipboard();
    std::lock_guard lock(clipboard.mutex);
    return clipboard.formats.contains(format);
}

WindowHandle GetClipboardOwner() {
    Clipboard& clipboard = TheClipboard();
    std::lock_guard lock(clipboard.mutex);
    return clipboard.owner;
}

}  // namespace plat::win
