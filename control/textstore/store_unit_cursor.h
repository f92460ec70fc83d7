#pragma once
// Reads the units of a text store through a window of up to 256 units, so that a walk over a
// long text asks the store for one chunk at a time rather than one unit at a time (straight
// from the storage, past the shared access cache, which would copy every unit's record as
// well). The window is refilled
// around a position outside it: starting there for forward walks, ending there for backward
// walks. Reads never reach at or beyond the store's count.

#include <cstdint>

namespace vlk {

class CTextStore;

class CStoreUnitCursor {
public:
    static constexpr int32_t kWindowUnits = 256;
    enum class Direction { kForward, kBackward };

    CStoreUnitCursor(CTextStore& store, Direction direction);

    int32_t TextLength() const { return length_; }
    // The unit at pos; false (and unit 0) when pos is outside the text or the read fails.
    // Inline for a position inside the window: walks call it once or twice a unit.
    [[nodiscard]] bool At(int32_t pos, char16_t& unit) {
        if (pos >= base_ && pos < base_ + valid_) {
            unit = window_[pos - base_];
            return true;
        }
        return Refill(pos, unit);
    }
    // The unit at pos, or 0 outside the text.
    char16_t UnitAt(int32_t pos) {
        char16_t unit = 0;
        static_cast<void>(At(pos, unit));  // outside the text the unit is 0
        return unit;
    }
    // The 32-bit value in the units pos and pos + 1, low half first; false when either is
    // outside the text.
    [[nodiscard]] bool JoinedAt(int32_t pos, uint32_t& value);

private:
    // At for a position outside the window: the window moved around it.
    [[nodiscard]] bool Refill(int32_t pos, char16_t& unit);

    CTextStore& store_;
    Direction direction_;
    int32_t length_;
    int32_t base_ = 0;
    int32_t valid_ = 0;
    char16_t window_[kWindowUnits];
};

}  // namespace vlk
