#pragma once
// The flat form in which a ruled-line object travels with its text: into a text's position
// segment, to the clipboard and back. Sides and kind are cut to 8 bits, x values to 16 bits and
// the back colour to its low byte; the shape block (tip offset, shape, mark, end mark) goes
// whole.

#include <cstdint>

namespace vlk {

struct KeisenTransferRecord {
    uint32_t TextId = 0;
    int32_t StartPos = 0;
    int32_t EndPos = 0;
    uint8_t StartSide = 0;
    uint8_t EndSide = 0;
    uint16_t StartX = 0;
    uint16_t EndX = 0;
    uint8_t Kind = 0;
    // Shape block.
    int32_t TipOffset = 0;
    uint8_t Shape = 0;
    uint8_t Mark = 0;      // diagonal: start arrow; brace: brace type
    uint16_t EndMark = 0;  // diagonal: end arrow in the low byte; brace: tip side
    int16_t LineStyle = 0;
    uint32_t LineColor = 0;
    uint32_t BackColor = 0;  // only the low byte travels

    static constexpr uint8_t kDiagonal = 1;
    static constexpr uint8_t kBrace = 2;
    static constexpr uint8_t kFreeTipBrace = 2;

    // A brace of type 2 standing upright (orientation 0 or 2): its tip is a text position.
    bool IsVerticalFreeTipBrace() const {
        return Kind == kBrace && Mark == kFreeTipBrace && (Shape == 0 || Shape == 2);
    }
    // A brace standing upright (orientation 0 or 2), whatever its type.
    bool IsVerticalBrace() const { return Kind != kDiagonal && (Shape == 0 || Shape == 2); }

    friend bool operator==(const KeisenTransferRecord&, const KeisenTransferRecord&) = default;
};

// One line of a rectangular paste: where the pasted line begins in the text (the second index
// when UseSecond is set, else the first).
struct KeisenPasteLine {
    int32_t First = 0;
    int32_t Second = 0;
    bool UseSecond = false;

    int32_t Start() const { return UseSecond ? Second : First; }
};

}  // namespace vlk
