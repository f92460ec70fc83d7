#pragma once
// A snapshot of a figure: its entry index, the length of its data kept beside it and a copy
// of its entry, with the fixed byte image in which figure undo records carry it.

#include <cstdint>
#include <optional>
#include <span>

#include "control/frames/figure_entry.h"

namespace vlk {

struct CFigureSnapshot {
    int32_t index = -1;
    int32_t dataLength = 0;  // 0 when no data was taken
    CFigureEntry entry;

    // Bytes of one snapshot in a record: 14 words, in-use and excluded sharing one.
    static constexpr size_t kImageSize = 56;
    void Write(std::span<uint8_t, kImageSize> out) const;
    static CFigureSnapshot Read(std::span<const uint8_t, kImageSize> in);
};

}  // namespace vlk
