#pragma once
// The 288-byte stored entry of the grouping-file name stream: a type word, a reference word,
// a 256-byte zero-terminated code-page 932 path, 16 bytes kept as they are, five counts and a
// flag word, little-endian. The header entry of a stream has type 2, reference 0xFFFF, the
// document's own path, the number of grouped files in counts[0] and flag 1; an entry of a
// grouped file has type, counts and flag 0.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace vlk {

inline constexpr size_t kGroupingEntrySize = 288;
inline constexpr size_t kGroupingPathSize = 256;

struct GroupingEntry {
    static constexpr uint16_t kHeaderType = 2;
    static constexpr uint16_t kNoReference = 0xFFFF;

    uint16_t type = 0;
    uint16_t reference = 0;
    std::array<uint8_t, kGroupingPathSize> path{};
    std::array<uint8_t, 16> kept{};
    std::array<uint16_t, 5> counts{};
    uint16_t flag = 0;
};

GroupingEntry ReadGroupingEntry(std::span<const uint8_t, kGroupingEntrySize> stored);
// The bytes written: 288.
size_t WriteGroupingEntry(const GroupingEntry& entry, std::span<uint8_t, kGroupingEntrySize> stored);

}  // namespace vlk
