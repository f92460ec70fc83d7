#pragma once
// The 56-byte data of code 31, the header that opens every undo step: the document state
// flags, the caret's position and the active pane as they were before the step.
//
// Layout (little-endian): 0 state flags (u32), 4 caret position (36 bytes as the caret wrote
// it; all bytes 0xFF without a caret), 40 active pane index (i32, -1 for an auxiliary
// control), 44-55 zero.

#include <array>
#include <cstdint>
#include <optional>

namespace vlk {

using UndoCaretPlace = std::array<uint8_t, 36>;

struct CUndoStepHeader {
    static constexpr uint32_t kSize = 56;

    uint32_t stateFlags = 0;
    std::optional<UndoCaretPlace> caret;
    int32_t activePane = -1;

    void Encode(uint8_t* out) const;
    // False unless exactly kSize bytes are given.
    [[nodiscard]] static bool Decode(const uint8_t* in, uint32_t length, CUndoStepHeader& header);
};

}  // namespace vlk
