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

class CAttrBlock;
class CTextStore;

inline constexpr uint16_t kLineGridItemKey = 144;
inline constexpr int32_t kLineGridEntryUnits = 21;
inline constexpr int32_t kLineRecordBytes = 40;

// The bits of an entry's flag word.
namespace keisen_flag {
inline constexpr uint16_t kUpperVertical = 0x1;  // vertical line through the row's upper half
inline constexpr uint16_t kLowerVertical = 0x2;  // through its lower half
inline constexpr uint16_t kTopLine = 0x4;        // horizontal line on the row's top edge
inline constexpr uint16_t kBottomLine = 0x8;     // on its bottom edge
inline constexpr uint16_t kLineBits = 0xF;
inline constexpr uint16_t kKind1 = 0x10;         // the entry's line stands one half position further
inline constexpr uint16_t kKind2 = 0x20;         // two further
inline constexpr uint16_t kKindMask = kKind1 | kKind2;
inline constexpr uint16_t kEndLeft = 0x40;       // not counted looking left
inline constexpr uint16_t kEndRight = 0x80;      // not counted looking right
inline constexpr uint16_t kCorner1 = 0x100;      // corner mark 1..4 of the record is set
inline constexpr uint16_t kCorner2 = 0x200;
inline constexpr uint16_t kCorner3 = 0x400;
inline constexpr uint16_t kCorner4 = 0x800;
inline constexpr uint16_t kCornerBits = 0xF00;
}  // namespace keisen_flag

// The line segments of an entry's record: their style words lead it, their colours start at
// byte 24, all little-endian.
inline constexpr int32_t kUpperVerticalSegment = 0;
inline constexpr int32_t kLowerVerticalSegment = 1;
inline constexpr int32_t kTopSegment = 2;
inline constexpr int32_t kBottomSegment = 3;

struct LineGridEntry {
    uint16_t Flags = 0;
    std::array<uint8_t, kLineRecordBytes> Record{};
};

int16_t LineSegmentStyle(const LineGridEntry& entry, int32_t segment);
uint32_t LineSegmentColor(const LineGridEntry& entry, int32_t segment);
void SetLineSegment(LineGridEntry& entry, int32_t segment, int16_t style, uint32_t color);
// A line whose back-colour switch is set (the record's byte 8 + segment) is drawn in the
// background colour: a null ruled line, which closes the cells beside it like any line but shows
// only where the view shows null lines.
bool IsNullLineSegment(const LineGridEntry& entry, int32_t segment);
void SetNullLineSegment(LineGridEntry& entry, int32_t segment, bool null);
// The entry's flag word without the bits of its null lines: the lines that show.
uint16_t ShownLineFlags(const LineGridEntry& entry);

// The item's values for the entries.
std::vector<char16_t> EncodeLineGridItem(std::span<const LineGridEntry> entries);
// The entries of an item's values; false (entries untouched) unless they are whole entries.
[[nodiscard]] bool DecodeLineGridItem(std::span<const char16_t> units, std::vector<LineGridEntry>& entries);
// How many values the stored runs of the item in the attached block decode to (0 without one).
// The item's count is only its first unit: a count the runs do not back is damaged data, found
// before a buffer is sized from the count.
int64_t LineGridRunsLength(CTextStore& store, CAttrBlock& block);
// The entries of the grid item in the attribute block that governs pos. expectedCount >= 0: the
// item must hold exactly that many (checked before anything is read). False when there is no
// item, it is not whole or its runs do not back its count; entries untouched then.
[[nodiscard]] bool ReadLineGridItem(CTextStore& store, int32_t pos, int32_t expectedCount,
                                    std::vector<LineGridEntry>& entries);
// Whether ReadLineGridItem with the same arguments finds a whole item, without reading it.
[[nodiscard]] bool LineGridItemIsWhole(CTextStore& store, int32_t pos, int32_t expectedCount);
// Only the entries' flag words of the item ReadLineGridItem reads, taken from its runs without
// decoding the records; false (flags untouched) where ReadLineGridItem fails.
[[nodiscard]] bool ReadLineGridFlags(CTextStore& store, int32_t pos, int32_t expectedCount,
                                     std::vector<uint16_t>& flags);

}  // namespace vlk
