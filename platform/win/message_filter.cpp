/*
 * Searches the posted-message queue under the window-state mutex, out of the usual front-first
 * order. Paint, timer and quit messages are made up on demand when the queue is peeked, so they
 * are not found here.
 */
#include "platform/win/message_filter.h"

#include <algorithm>

#include "platform/win/window_state.h"

namespace plat::win {

bool PeekMessageFiltered(Message& out, WindowHandle window, uint32_t first, uint32_t last, bool remove) {
    std::unique_lock lock(State().mutex);
    auto& queue = State().queue;
    const auto found = std::find_if(queue.begin(), queue.end(), [&](const Message& m) {
        return (window == 0 || m.window == window) && m.message >= first && m.message <= last;
    });
    if (found == queue.end()) return false;
    out = *found;
    if (remove) queue.erase(found);
    return true;
}

bool TakeKeyDowns(int32_t virtualKey) {
    std::unique_lock lock(State().mutex);
    auto& queue = State().queue;
    // The messages that stay keep their order.
    const auto kept = std::remove_if(queue.begin(), queue.end(), [&](const Message& m) {
        return m.message == WM_KEYDOWN && m.wParam == static_cast<uintptr_t>(virtualKey);
    });
    // Has to be worked out before the erase, which makes both iterators invalid.
    const bool taken = kept != queue.end();
    queue.erase(kept, queue.end());
    return taken;
}

}  // namespace plat::win
