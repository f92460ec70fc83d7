#pragma once
// The row's grid item of a ruled-line table: the value of key 144 in the attribute block that
// opens a table row, one entry per half position across the row. An entry is 21 units: the
// position's flag word, then its 40-byte line record as 20 little-endian units. The record
// travels in the value's units, not as the units' attribute records, because the block keeps
// attribute records only in its run-coded, neutral form, which does not return every record
// byte for byte. The grid, the line fitter and the version-5 passes all read and write the item
// through these functions.

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace vlk {

class CTextStore;

inline constexpr uint16_t kLineGridItemKey = 144;
inline constexpr int32_t kLineGridEntryUnits = 21;
inline constexpr int32_t kLineRecordBytes = 40;

struct LineGridEntry {
    uint16_t Flags = 0;
    std::array<uint8_t, kLineRecordBytes> Record{};
};

// The item's values for the entries.
std::vector<char16_t> EncodeLineGridItem(std::span<const LineGridEntry> entries);
// The entries of an item's values; false (entries untouched) unless they are whole entries.
[[nodiscard]] bool DecodeLineGridItem(std::span<const char16_t> units, std::vector<LineGridEntry>& entries);
// The entries of the grid item in the attribute block that governs pos. expectedCount >= 0: the
// item must hold exactly that many (checked before anything is read). False when there is no
// item or it is not whole; entries untouched then.
[[nodiscard]] bool ReadLineGridItem(CTextStore& store, int32_t pos, int32_t expectedCount,
                                    std::vector<LineGridEntry>& entries);

}  // namespace vlk
