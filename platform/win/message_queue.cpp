/*
 * Feeds the message loop: messages are posted, peeked or waited for, and then dispatched to window
 * procedures. Only posted messages stand in the queue; paint, timer and quit messages are made
 * from window, timer and quit state when PeekLocked finds nothing posted. All of this state is
 * behind one mutex, and posting a message or a quit wakes a waiting GetMessage through a condition
 * variable.
 */
#include <algorithm>
#include <chrono>

#include "platform/base/clock.h"
#include "platform/win/window_state.h"
#include "platform/win/windows.h"

namespace plat::win {

namespace {

using Lock = std::unique_lock<std::mutex>;

// The most posted messages waiting at once; posting beyond it fails.
constexpr size_t kMaxQueuedMessages = 1 << 20;

// Walks up the parents and needs each one visible up to a window without a parent; a parent that
// is no longer known counts as hidden. The caller holds the lock.
bool VisibleLocked(WindowHandle window) {
    auto& windows = State().windows;
    for (auto it = windows.find(window); it != windows.end(); it = windows.find(it->second.parent)) {
        if (!it->second.visible) return false;
        if (!it->second.parent) return true;
    }
    return false;
}

// Milliseconds from now until the timer is due; 0 when it is due.
uint32_t TimeToDue(const TimerRecord& timer, uint32_t now) {
    // The signed difference survives the wrap of the 32-bit tick count: due 5 with now 0xFFFFFFFB
    // leaves 10. It holds for spans below 2^31 milliseconds.
    const int32_t left = static_cast<int32_t>(timer.due - now);
    return left > 0 ? static_cast<uint32_t>(left) : 0;
}

// The order is the priority: posted messages, then paint, then due timers, then quit, so a quit
// waits until the rest is handled. The caller holds the lock.
bool PeekLocked(Message& out, bool remove) {
    auto& state = State();
    if (!state.queue.empty()) {
        out = state.queue.front();
        if (remove) state.queue.pop_front();
        return true;
    }
    for (auto& [handle, record] : state.windows) {
        if (!record.update.IsEmpty() && VisibleLocked(handle) && RedrawOnLocked(handle)) {
            // Ignores remove: the window stays due for painting until DispatchMessage clears its
            // update region, so a paint that is taken but not dispatched comes back.
            out = Message{handle, WM_PAINT, 0, 0};
            return true;
        }
    }
    const uint32_t now = CurrentClock().TickCount();
    for (TimerRecord& timer : state.timers) {
        if (TimeToDue(timer, now) != 0) continue;
        out = Message{timer.window, WM_TIMER, timer.id, 0};
        // Counted from now, not from the old due time, so a late timer fires once instead of
        // catching up on missed ticks.
        if (remove) timer.due = now + timer.elapse;
        return true;
    }
    if (state.quitPosted) {
        out = Message{0, WM_QUIT, static_cast<uintptr_t>(state.quitCode), 0};
        if (remove) state.quitPosted = false;
        return true;
    }
    return false;
}

}  // namespace

bool PostMessage(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    {
        Lock lock(State().mutex);
        auto& state = State();
        if ((window && !FindWindowRecord(window)) || state.queue.size() >= kMaxQueuedMessages) return false;
        state.queue.push_back(Message{window, message, wParam, lParam});
    }
    // Notifies after the lock is released, so the woken thread does not run straight into it.
    State().posted.notify_all();
    return true;
}

void PostQuitMessage(int32_t exitCode) {
    {
        Lock lock(State().mutex);
        // A flag and not a queue entry: a second call before the quit is taken only replaces the
        // exit code.
        State().quitPosted = true;
        State().quitCode = exitCode;
    }
    State().posted.notify_all();
}

intptr_t SendMessage(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    Lock lock(State().mutex);
    return CallProc(lock, Message{window, message, wParam, lParam});
}

bool PeekMessage(Message& out, bool remove) {
    Lock lock(State().mutex);
    return PeekLocked(out, remove);
}

bool GetMessage(Message& out) {
    Lock lock(State().mutex);
    auto& state = State();
    // Peeks again after each wake, since a wait can end with nothing to take.
    while (!PeekLocked(out, true)) {
        if (state.timers.empty()) {
            state.posted.wait(lock);
            continue;
        }
        // Wake when the nearest timer is due on the system's time, or when a message is posted.
        const uint32_t now = CurrentClock().TickCount();
        uint32_t wait = UINT32_MAX;
        for (const TimerRecord& timer : state.timers) wait = std::min(wait, TimeToDue(timer, now));
        // At least 1, because a timer may have come due between the peek and this reading of the
        // clock.
        state.posted.wait_for(lock, std::chrono::milliseconds(std::max<uint32_t>(wait, 1)));
    }
    return out.message != WM_QUIT;
}

intptr_t DispatchMessage(const Message& message) {
    Lock lock(State().mutex);
    const intptr_t result = CallProc(lock, message);
    if (message.message == WM_PAINT) {
        auto& windows = State().windows;
        // Looked up again after the call, as the window procedure may have destroyed the window.
        if (const auto it = windows.find(message.window); it != windows.end()) it->second.update = gfx::Region();
    }
    return result;
}

uint32_t RegisterWindowMessage(std::u16string_view name) {
    if (name.empty()) return 0;
    Lock lock(State().mutex);
    auto& registered = State().registeredMessages;
    if (const auto it = registered.find(std::u16string(name)); it != registered.end()) return it->second;
    if (registered.size() >= kLastRegisteredMessage - kFirstRegisteredMessage + 1) return 0;
    // Names are not removed here, so the count of names gives the next free number; a name seen
    // before gets its earlier number.
    const uint32_t number = kFirstRegisteredMessage + static_cast<uint32_t>(registered.size());
    registered.emplace(std::u16string(name), number);
    return number;
}

uintptr_t SetTimer(WindowHandle window, uintptr_t id, uint32_t elapse) {
    Lock lock(State().mutex);
    auto& state = State();
    if (!FindWindowRecord(window)) return 0;
    // An interval of 0 becomes 1, so that a timer is not due in the very tick it is set.
    elapse = std::max<uint32_t>(elapse, 1);
    const uint32_t due = CurrentClock().TickCount() + elapse;
    for (TimerRecord& timer : state.timers) {
        if (timer.window == window && timer.id == id) {
            // Setting a timer with the same window and id restarts it with the new interval
            // instead of adding a second one.
            timer.elapse = elapse;
            timer.due = due;
            return id;
        }
    }
    state.timers.push_back(TimerRecord{window, id, elapse, due});
    return id;
}

bool KillTimer(WindowHandle window, uintptr_t id) {
    Lock lock(State().mutex);
    return std::erase_if(State().timers, [&](const TimerRecord& t) { return t.window == window && t.id == id; }) > 0;
}

}  // namespace plat::win
