#pragma once
// The type-ahead buffer of the edit root object: while more key-downs wait in the control
// window's queue, single typed units are held back here, so that a burst of typing becomes one
// insertion. At most 8 units are held back; a flush carries at most 9.

#include <array>
#include <cstdint>
#include <span>

#include "platform/win/messages.h"

namespace vlk {

class CTypeAheadBuffer {
public:
    static constexpr int32_t kCapacity = 9;

    // What the caller does with the units it offered.
    enum Outcome : int32_t {
        kHeldBack = 0,         // the units wait in the buffer
        kFlush = 1,            // insert the buffer, which now holds the units too
        kFlushThenInsert = 2,  // insert the buffer, then the units as a run of their own
        kInsert = 3,           // the buffer is empty: insert the units
    };

    // Holds the units back when they are a single unit typed with immediate set, a key-down of
    // a character key (virtual keys 0x2F-0x6F) waits for the window without Shift, Control or Alt
    // held, and they fit below kCapacity; otherwise says how to insert them.
    Outcome Offer(plat::win::WindowHandle window, std::span<const char16_t> units, bool immediate);

    std::span<const char16_t> Units() const { return {units_.data(), static_cast<size_t>(fill_)}; }
    bool IsEmpty() const { return fill_ == 0; }
    void Clear() { fill_ = 0; }

private:
    void Append(std::span<const char16_t> units);

    std::array<char16_t, kCapacity> units_{};
    int32_t fill_ = 0;
};

}  // namespace vlk
