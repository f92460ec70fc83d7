#pragma once
// The stored form of a ruled-line table style: 884-byte records back to back in the stream
// "Samples", each a 512-byte UTF-16 name, 43 style values and five values for each of ten cell
// groups, all 32-bit little-endian.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace klib {

inline constexpr size_t kKeisenStyleRecordBytes = 884;
inline constexpr size_t kKeisenStyleValues = 43;
inline constexpr size_t kKeisenCellGroups = 10;
inline constexpr size_t kKeisenGroupValues = 5;  // pattern, colour, font colour, bold, italic
inline constexpr size_t kKeisenNameUnits = 255;  // the name buffer holds them and a NUL

struct KeisenStyle {
    std::u16string name;
    std::array<int32_t, kKeisenStyleValues> values{};
    std::array<std::array<int32_t, kKeisenCellGroups>, kKeisenGroupValues> groups{};
};

// Whether style value `index` (0 for LINECOUNT) is a boolean; booleans are kept as 1 or 0.
bool IsKeisenBooleanValue(size_t index);
// The same for the cell-group value `index` (0 for the pattern).
bool IsKeisenBooleanGroupValue(size_t index);

// The styles of a stream's bytes; a short record at the end is dropped.
std::vector<KeisenStyle> ReadKeisenStyles(std::span<const uint8_t> bytes);
// One style's record, appended; a name longer than the buffer is cut.
void AppendKeisenStyle(const KeisenStyle& style, std::vector<uint8_t>& bytes);

}  // namespace klib
