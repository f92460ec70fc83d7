#pragma once
// The shading of a ruled-table cell as its row lines show it: the pattern byte and decoration
// colour of the record of the cell's first character (its cell item). A visual cell that runs
// over several row lines is shaded by the item of its first row line, so that every line of the
// cell shows one shading.

#include <cstdint>

namespace vlk {

class CALineTable;
struct CALineCell;

struct CALineCellShading {
    static constexpr uint8_t kUnsetPattern = 255;
    static constexpr uint32_t kUnsetColour = 0xFFFFFFFF;

    uint8_t Pattern = kUnsetPattern;  // 0-100 a shade in percent, above 100 a pattern + 100
    uint32_t Colour = kUnsetColour;   // the decoration colour

    bool IsSet() const { return Pattern != kUnsetPattern; }
};

// The shading of the cell, a part of a line of the table: unset when the table has no text,
// the visual cell's first part cannot be found or its record cannot be read.
CALineCellShading GetCellShading(CALineTable& table, const CALineCell& cell);

}  // namespace vlk
