/*
 * Holds the single window state and the helpers that work on it with its mutex held. CallProc is
 * the way out to window procedures: it drops the lock for the call, so record pointers a caller
 * got earlier may dangle afterwards.
 */
#include "platform/win/window_state.h"

#include "platform/util/process_wide.h"



namespace plat::win {

WindowState& State() {
    static plat::ProcessWide<WindowState> state;
    return *state;
}

WindowRecord* FindWindowRecord(WindowHandle window) {
    auto& windows = State().windows;
    const auto it = windows.find(window);
    return it == windows.end() ? nullptr : &it->second;
}

bool RedrawOnLocked(WindowHandle window) {
    // Handles start at 1, so the parent 0 of a top-level window has no record and ends the walk.
    // An unknown window also yields true.
    for (const WindowRecord* record = FindWindowRecord(window); record; record = FindWindowRecord(record->parent))
        if (!record->redraw) return false;
    return true;
}

gfx::Rect ClientRectOf(const WindowRecord& record) {
    return {0, 0, static_cast<int32_t>(record.rect.Width()), static_cast<int32_t>(record.rect.Height())};
}

intptr_t CallProc(std::unique_lock<std::mutex>& lock, const Message& message) {
    auto& state = State();
    const auto it = state.windows.find(message.window);
    if (it == state.windows.end() || !it->second.proc) return 0;
    const std::shared_ptr<const WindowProc> proc = it->second.proc;  // the window may go while it runs
    // The lock is taken again however the procedure ends.
    struct Relock {
        std::unique_lock<std::mutex>& lock;
        ~Relock() { lock.lock(); }
    };
    lock.unlock();
    // Declared after the unlock, so its destructor locks again on return and on an exception
    // alike.
    const Relock relock{lock};
    return (*proc)(message);
}

}  // namespace plat::win
