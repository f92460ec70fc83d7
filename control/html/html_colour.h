#pragma once
// Colours between the document (COLORREF, 0x00BBGGRR) and the HTML model (0x00RRGGBB): the two
// orders differ by the first and third bytes.

#include <cstdint>

namespace vlk {

// The colour with its first and third bytes exchanged, 1; -1 (no colour) gives 0 and leaves
// out unchanged.
[[nodiscard]] constexpr int32_t SwapColourBytes(int32_t colour, int32_t& out) {
    if (colour == -1) return 0;
    const auto bits = static_cast<uint32_t>(colour);
    out = static_cast<int32_t>((bits & 0xFF00FF00u) | ((bits & 0xFFu) << 16) | ((bits >> 16) & 0xFFu));
    return 1;
}

}  // namespace vlk
