/*
 * Holds one process-wide clipboard whose contents change only between opening and closing.
 * Emptying clears the formats and the renderer, makes the opener the owner and advances the
 * sequence number. A format has either its bytes or a promise that the renderer will supply them.
 * GetClipboardData redeems that promise with the lock released, then uses the sequence number to
 * learn whether the contents were emptied meanwhile. The lock covers single calls, while the open
 * flag spans the whole session.
 */
#include "platform/win/clipboard.h"

#include <algorithm>
#include <mutex>
#include <utility>

#include "platform/util/process_wide.h"

namespace plat::win {

namespace {

// An empty vector is real data of no length; only a missing one marks a format as waiting. A
// waiting format implies that a renderer is set, which the functions below maintain.
struct Format {
    uint32_t number = 0;
    std::optional<std::vector<uint8_t>> bytes;  // none: offered for later
};

struct Clipboard {
    std::mutex mutex;
    bool open = false;
    WindowHandle opener = 0;
    WindowHandle owner = 0;
    uint32_t sequence = 0;
    std::vector<Format> formats;  // few: a linear search serves
    std::shared_ptr<ClipboardRenderer> renderer;

    // The pointer is good only under the lock and until the vector next grows or shrinks.
    Format* Find(uint32_t number) {
        const auto it = std::find_if(formats.begin(), formats.end(), [number](const Format& f) { return f.number == number; });
        return it != formats.end() ? &*it : nullptr;
    }
    void Drop(uint32_t number) {
        std::erase_if(formats, [number](const Format& f) { return f.number == number; });
    }
};

// What the clipboard holds at exit (an owner's renderer and the data behind it) may hold blocks
// of the global-memory table.
Clipboard& TheClipboard() {
    static plat::ProcessWide<Clipboard> clipboard;
    return *clipboard;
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
    // The owner, formats and renderer stay, so the data outlives the session that set it.
    clipboard.open = false;
    clipboard.opener = 0;
    return true;
}

bool EmptyClipboard() {
    Clipboard& clipboard = TheClipboard();
    std::shared_ptr<ClipboardRenderer> dropped;  // destroyed after the lock is let go
    // Locals are destroyed in reverse order, so the lock must be declared after the renderer's
    // holder. A renderer whose destructor calls the clipboard would otherwise block on this mutex.
    std::lock_guard lock(clipboard.mutex);
    if (!clipboard.open) return false;
    clipboard.formats.clear();
    dropped = std::move(clipboard.renderer);
    // Stays after closing, and becomes 0 when the clipboard was opened for no window.
    clipboard.owner = clipboard.opener;
    ++clipboard.sequence;
    return true;
}

bool SetClipboardData(uint32_t format, std::vector<uint8_t> bytes) {
    Clipboard& clipboard = TheClipboard();
    std::lock_guard lock(clipboard.mutex);
    if (!clipboard.open) return false;
    if (Format* found = clipboard.Find(format)) {
        // Replaced in place, so the format keeps its position in the listing. The sequence number
        // does not move.
        found->bytes = std::move(bytes);
    } else {
        clipboard.formats.push_back({format, std::move(bytes)});
    }
    return true;
}

bool SetClipboardDataDelayed(uint32_t format) {
    Clipboard& clipboard = TheClipboard();
    std::lock_guard lock(clipboard.mutex);
    if (!clipboard.open || !clipboard.renderer) return false;
    if (Format* found = clipboard.Find(format)) {
        // Bytes set earlier are discarded, and the next reader goes to the renderer.
        found->bytes.reset();
    } else {
        clipboard.formats.push_back({format, std::nullopt});
    }
    return true;
}

bool SetClipboardRenderer(std::shared_ptr<ClipboardRenderer> renderer) {
    Clipboard& clipboard = TheClipboard();
    std::shared_ptr<ClipboardRenderer> dropped;
    std::lock_guard lock(clipboard.mutex);
    if (!clipboard.open) return false;
    // The old renderer leaves the lock's scope before it is destroyed, as in EmptyClipboard.
    // Formats still waiting pass to the new one.
    dropped = std::exchange(clipboard.renderer, std::move(renderer));
    if (!clipboard.renderer) std::erase_if(clipboard.formats, [](const Format& f) { return !f.bytes; });
    return true;
}

std::optional<std::vector<uint8_t>> GetClipboardData(uint32_t format) {
    Clipboard& clipboard = TheClipboard();
    std::shared_ptr<ClipboardRenderer> renderer;
    uint32_t sequence = 0;
    {
        std::lock_guard lock(clipboard.mutex);
        if (!clipboard.open) return std::nullopt;
        const Format* found = clipboard.Find(format);
        if (found == nullptr) return std::nullopt;
        if (found->bytes) return found->bytes;
        // The shared pointer keeps the renderer alive even if the clipboard is emptied while it
        // runs.
        renderer = clipboard.renderer;
        sequence = clipboard.sequence;
    }
    std::optional<std::vector<uint8_t>> rendered;
    // Runs unlocked so that the renderer may itself call clipboard functions. Two readers may thus
    // render the same format at once.
    if (renderer) rendered = renderer->RenderFormat(format);
    std::lock_guard lock(clipboard.mutex);
    // The clipboard may have been emptied while the renderer ran: then nothing is kept.
    if (clipboard.sequence != sequence) return rendered;
    // Searched again because the formats may have changed while unlocked.
    Format* found = clipboard.Find(format);
    // Bytes stored meanwhile win over the ones just rendered; if the format is gone, the caller
    // still gets the rendered bytes but they are not kept.
    if (found == nullptr || found->bytes) return found ? found->bytes : rendered;
    if (rendered) {
        found->bytes = rendered;
    } else {
        clipboard.Drop(format);
    }
    return rendered;
}

bool IsClipboardFormatAvailable(uint32_t format) {
    Clipboard& clipboard = TheClipboard();
    std::lock_guard lock(clipboard.mutex);
    return clipboard.Find(format) != nullptr;
}

std::vector<uint32_t> GetClipboardFormats() {
    Clipboard& clipboard = TheClipboard();
    std::lock_guard lock(clipboard.mutex);
    // A snapshot taken under the lock; formats still waiting to be rendered are listed too.
    std::vector<uint32_t> numbers;
    numbers.reserve(clipboard.formats.size());
    for (const Format& format : clipboard.formats) numbers.push_back(format.number);
    return numbers;
}

WindowHandle GetClipboardOwner() {
    Clipboard& clipboard = TheClipboard();
    std::lock_guard lock(clipboard.mutex);
    return clipboard.owner;
}

uint32_t GetClipboardSequenceNumber() {
    Clipboard& clipboard = TheClipboard();
    std::lock_guard lock(clipboard.mutex);
    return clipboard.sequence;
}

}  // namespace plat::win
