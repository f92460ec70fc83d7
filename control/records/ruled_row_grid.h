#pragma once
// The line grid of one ruled-line row rebuilt from its stored form: the row's ruled-line cells
// (0xFD and a line-flag byte, each byte with its ruled-line word) and the bottom lines of the
// paragraph header, turned into one grid entry per half position (line_grid_item.h).
//
// Ruled-line word of a character cell whose left half is half position k:
//   bits 0-3, 4-6 style and colour index of the lower vertical line at k + 1
//   bits 8-11, 12-14 of the upper vertical line at k + 1
//   bits 16-19, 20-22 of the top line at k + 1
//   bits 24-27, 28-30 of the top line at k
//   bit 7 a rounded corner meets here
// Line-flag byte: bit 0 lower vertical, bit 1 upper vertical, bit 2 top line at k + 1, bit 3 top
// line at k; a byte from 0x20 to 0x2F is a narrow cell (one column), any other a wide cell (two).
// A colour index of 7 stands for a line in the background colour.

#include <cstdint>
#include <span>
#include <vector>

#include "control/records/line_grid_item.h"

namespace vlk {

namespace row_cell_flag {
inline constexpr uint8_t kLowerVertical = 0x1;
inline constexpr uint8_t kUpperVertical = 0x2;
inline constexpr uint8_t kTopRight = 0x4;  // top line at k + 1
inline constexpr uint8_t kTopLeft = 0x8;   // top line at k
inline constexpr uint8_t kLineBits = 0xF;
}  // namespace row_cell_flag

// Whether a line-flag byte is of the narrow form (0x20-0x2F).
constexpr bool IsNarrowRowCell(uint8_t flagByte) { return (flagByte & 0xF0) == 0x20; }
// Whether the second byte of a row's 0xFE code ends the row ("E" wide form, "F" narrow form):
// its high four bits are 4.
constexpr bool IsRowEndCode(uint8_t lineCode) { return (lineCode >> 4) == 4; }

class CRuledRowGrid {
public:
    // Makes halfPositions zeroed entries; false (nothing made) for a count below 1 or when
    // memory runs out.
    [[nodiscard]] bool Prepare(int32_t halfPositions);
    bool IsPrepared() const { return !entries_.empty(); }
    int32_t HalfPositions() const { return static_cast<int32_t>(entries_.size()); }

    // The bottom lines of the row from the header's ruled-line data: one byte per character
    // cell (bit 3 the bottom line of its left half, bit 2 of its right half) with its word
    // (left: style bits 24-27, colour 28-30; right: 16-19, 20-22). narrowKind picks kind 1 over
    // kind 2. Cells beyond the row are left out.
    void AddBottomLines(std::span<const uint8_t> bytes, std::span<const uint32_t> words, bool narrowKind);
    // One ruled-line cell at a character column; false (nothing set) when it does not lie
    // wholly inside the row.
    [[nodiscard]] bool AddCell(uint8_t flagByte, int32_t column, uint32_t word);
    // Closes the horizontal run left open by the last cell added.
    void FinishRuns();

    const std::vector<LineGridEntry>& Entries() const { return entries_; }
    // Gives the entries away; the grid is empty afterwards.
    std::vector<LineGridEntry> Take();

private:
    void SetLine(int32_t half, uint16_t flagBit, int32_t segment, uint32_t styleColour);
    // Marks the half position after the last cell as the end of its run, when it lies in the row.
    void CloseRunAt(int32_t half);

    std::vector<LineGridEntry> entries_;
    // Half position after the last cell added and whether that cell's top line reached its end.
    int32_t lastEnd_ = -1;
    bool runOpen_ = false;
};

}  // namespace vlk
