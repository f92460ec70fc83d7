#include "control/editing/type_ahead_buffer.h"

#include <algorithm>

#include "platform/win/input_state.h"
#include "platform/win/message_filter.h"

namespace vlk {

namespace {

constexpr int32_t kVkShift = 0x10;
constexpr int32_t kVkControl = 0x11;
constexpr int32_t kVkAlt = 0x12;
constexpr uintptr_t kFirstCharacterKey = 0x2F;
constexpr uintptr_t kLastCharacterKey = 0x6F;

bool IsKeyHeld(int32_t virtualKey) { return (plat::win::GetKeyState(virtualKey) & 0x8000) != 0; }

// A key-down of a character key waits for the window (looked at, not taken). Without a window
// nothing waits for it: a look with no window would find the key-downs of every window.
bool IsCharacterKeyWaiting(plat::win::WindowHandle window) {
    plat::win::Message waiting;
    if (window == 0 || !plat::win::PeekMessageFiltered(waiting, window, plat::win::WM_KEYDOWN, plat::win::WM_KEYDOWN, false)) return false;
    return waiting.wParam >= kFirstCharacterKey && waiting.wParam <= kLastCharacterKey;
}

}  // namespace

CTypeAheadBuffer::Outcome CTypeAheadBuffer::Offer(plat::win::WindowHandle window, std::span<const char16_t> units,
                                                  bool immediate) {
    const auto count = static_cast<int32_t>(units.size());
    if (count <= 1 && immediate && count + fill_ < kCapacity && IsCharacterKeyWaiting(window) &&
        !IsKeyHeld(kVkShift) && !IsKeyHeld(kVkControl) && !IsKeyHeld(kVkAlt)) {
        Append(units);
        return kHeldBack;
    }
    if (fill_ < 1) return kInsert;
    if (count + fill_ > kCapacity) return kFlushThenInsert;
    Append(units);
    return kFlush;
}

void CTypeAheadBuffer::Append(std::span<const char16_t> units) {
    std::copy(units.begin(), units.end(), units_.begin() + fill_);
    fill_ += static_cast<int32_t>(units.size());
}

}  // namespace vlk
