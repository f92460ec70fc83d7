/*
 * Holds the input state that windows share: focus, capture, the caret and the key states. All of
 * it is guarded by the window-state mutex, the key map included, although that map lives here.
 * Focus and capture changes store the new owner first and then notify the windows through
 * CallProc, which is handed the held lock. The modifier functions are built on the single-key ones
 * and lock once per key.
 */
#include "platform/win/input_state.h"

#include <map>
#include <utility>

#include "platform/win/window_state.h"

namespace plat::win {

namespace {

using Lock = std::unique_lock<std::mutex>;

std::map<int32_t, int16_t>& KeyStates() {
    static std::map<int32_t, int16_t> states;
    return states;
}

}  // namespace

WindowHandle SetFocus(WindowHandle window) {
    Lock lock(State().mutex);
    auto& state = State();
    // Passing 0 is allowed and takes the focus away from every window; only a non-zero handle has
    // to be known.
    if (window && !FindWindowRecord(window)) return 0;
    const WindowHandle previous = state.focus;
    // Setting the focus to the window that has it sends no messages.
    if (previous == window) return previous;
    state.focus = window;
    if (previous) CallProc(lock, Message{previous, WM_KILLFOCUS, window, 0});
    if (window) CallProc(lock, Message{window, WM_SETFOCUS, previous, 0});
    return previous;
}

WindowHandle GetFocus() {
    Lock lock(State().mutex);
    return State().focus;
}

WindowHandle SetCapture(WindowHandle window) {
    Lock lock(State().mutex);
    auto& state = State();
    if (!FindWindowRecord(window)) return 0;
    const WindowHandle previous = state.capture;
    state.capture = window;
    // A window that captures again while it holds the capture is not told that it lost it.
    if (previous && previous != window) CallProc(lock, Message{previous, WM_CAPTURECHANGED, 0, window});
    return previous;
}

// Answers true even when no window had the capture; the message goes out only when one did.
bool ReleaseCapture() {
    Lock lock(State().mutex);
    auto& state = State();
    const WindowHandle previous = state.capture;
    state.capture = 0;
    if (previous) CallProc(lock, Message{previous, WM_CAPTURECHANGED, 0, 0});
    return true;
}

WindowHandle GetCapture() {
    Lock lock(State().mutex);
    return State().capture;
}

bool CreateCaret(WindowHandle window, gfx::Size size) {
    Lock lock(State().mutex);
    if (!FindWindowRecord(window) || size.width < 0 || size.height < 0) return false;
    // The hide count starts at 1, so one ShowCaret brings the caret to 0 and makes it visible.
    // After two HideCaret calls it takes two ShowCaret calls to see it again.
    State().caret = CaretState{window, size, {}, 1};
    return true;
}

bool DestroyCaret() {
    Lock lock(State().mutex);
    if (!State().caret.owner) return false;
    State().caret = CaretState{};
    return true;
}

bool SetCaretPos(gfx::Point position) {
    Lock lock(State().mutex);
    if (!State().caret.owner) return false;
    State().caret.position = position;
    return true;
}

bool ShowCaret(WindowHandle window) {
    Lock lock(State().mutex);
    CaretState& caret = State().caret;
    // A caret already shown (count 0) makes this fail, so the count never goes below zero.
    if (!caret.owner || caret.owner != window || caret.hideCount == 0) return false;
    --caret.hideCount;
    return true;
}

bool HideCaret(WindowHandle window) {
    Lock lock(State().mutex);
    CaretState& caret = State().caret;
    if (!caret.owner || caret.owner != window) return false;
    ++caret.hideCount;
    return true;
}

CaretState GetCaret() {
    Lock lock(State().mutex);
    return State().caret;
}

uint32_t GetCaretBlinkTime() {
    Lock lock(State().mutex);
    return State().caretBlinkTime;
}

void SetCaretBlinkTime(uint32_t milliseconds) {
    Lock lock(State().mutex);
    State().caretBlinkTime = milliseconds;
}

int16_t GetKeyState(int32_t virtualKey) {
    Lock lock(State().mutex);
    const auto it = KeyStates().find(virtualKey);
    // A key without an entry is up and not toggled; SetKeyState erases zero states, so the map
    // holds only the others.
    return it == KeyStates().end() ? 0 : it->second;
}

void SetKeyState(int32_t virtualKey, int16_t state) {
    Lock lock(State().mutex);
    if (state == 0) {
        KeyStates().erase(virtualKey);
    } else {
        KeyStates()[virtualKey] = state;
    }
}

namespace {

// Pairs each shift-state bit with its virtual key; both modifier functions go through this table,
// so they agree on the bits.
constexpr std::pair<int32_t, int32_t> kModifierKeys[] = {{1, VK_SHIFT}, {2, VK_CONTROL}, {4, VK_MENU}};
constexpr int16_t kKeyDown = static_cast<int16_t>(0x8000);

}  // namespace

int32_t GetModifierKeys() {
    int32_t shiftState = 0;
    for (const auto& [bit, key] : kModifierKeys) {
        if ((GetKeyState(key) & kKeyDown) != 0) shiftState |= bit;
    }
    return shiftState;
}

void SetModifierKeys(int32_t shiftState) {
    // Writes the whole state of each key, so its toggled bit is cleared too. A shift state of 5 (1
    // + 4) puts Shift and Alt down and Ctrl up.
    for (const auto& [bit, key] : kModifierKeys) SetKeyState(key, (shiftState & bit) != 0 ? kKeyDown : 0);
}

}  // namespace plat::win
