#pragma once
// The units of stored frames and what a stored frame item's placement byte and kind stand for
// in the frame table.
//
// One stored length unit is 2.5 internal units. Positions in a line are stored in character
// cells. Decoration lengths are stored divided by 50 (line widths) or 10 (the other values).

#include <cstdint>
#include <optional>

namespace vlk {

// internal = stored × 5 / 2 and stored = internal × 2 / 5, both truncating.
constexpr int32_t StoredToInternalLength(int32_t stored) { return stored * 5 / 2; }
constexpr int32_t InternalToStoredLength(int32_t internal) { return internal * 2 / 5; }

// A shown length (an object's shown size) as stored: two fifths, held to 0 ... 32767.
constexpr uint16_t ShownLengthToStored(int32_t internal) {
    const int32_t stored = InternalToStoredLength(internal);
    return static_cast<uint16_t>(stored < 0 ? 0 : stored > 0x7FFF ? 0x7FFF : stored);
}

// The position of a count of character cells of the pitch with the spacing ratio s / t
// (t 0: no spacing): n × pitch + n × pitch × s / t.
constexpr int64_t CellsToPosition(int64_t cells, int64_t pitch, int64_t spacing, int64_t spacingBase) {
    const int64_t span = cells * pitch;
    return spacingBase == 0 ? span : span + span * spacing / spacingBase;
}

// A position or size at or past the line box is kept two units inside it.
constexpr int32_t CapToLineBox(int32_t value, int32_t lineBox) { return value >= lineBox ? lineBox - 2 : value; }

// A decoration value on save: 0 stays 0, a magnitude below the divisor becomes ±1, any other
// (magnitude + divisor / 2) / divisor with its sign.
constexpr int32_t DecorationValueToStored(int32_t value, int32_t divisor) {
    if (value == 0) return 0;
    const int64_t magnitude = value < 0 ? -int64_t{value} : int64_t{value};
    const int64_t stored = magnitude < divisor ? 1 : (magnitude + divisor / 2) / divisor;
    return static_cast<int32_t>(value < 0 ? -stored : stored);
}

inline constexpr int32_t kDecorationLineDivisor = 50;
inline constexpr int32_t kDecorationValueDivisor = 10;

// The frame kind (CDocFrame) that a stored kind loads as: simple boxes and layout boxes as
// layout boxes; none for an unknown kind.
std::optional<uint16_t> FrameKindOfStoredKind(uint16_t storedKind);

// The frame properties a placement byte sets; a property it leaves out keeps the frame's
// default.
struct PlacementProperties {
    std::optional<int32_t> frameType;            // 1 in the line (0-3), 0 around it (4)
    std::optional<int32_t> horizontalAlignment;  // 2 for 1, 1 for 2, 0 for 0 and 3
    std::optional<int32_t> textAlignment;        // 3 for 0, 2 for 1, 1 for 2 and 3
};
PlacementProperties PlacementPropertiesOf(uint8_t placement);

}  // namespace vlk
