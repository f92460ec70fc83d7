#pragma once
// A table row's line grid written as plain text for the clipboard: each text column covers four
// grid units and becomes the box-drawing character of the lines that meet there, or an
// ideographic space where none does.

#include <cstdint>
#include <span>

#include "control/keisen/rows/keisen_grid.h"

namespace plat {
class RecordArray;
}

namespace vlk {

class CKeisenGridText {
public:
    // The line code of a column: which lines leave its middle.
    enum LineBits : int32_t { kDown = 1, kUp = 2, kRight = 4, kLeft = 8 };

    // Loads the grid data and keeps the output array (16-bit elements, one per text column):
    // 1; 0 when the data is not a whole grid (nothing kept).
    [[nodiscard]] int32_t Bind(plat::RecordArray& output, std::span<const char16_t> gridData);
    // Writes one unit per column from firstColumn on for the grid units first..last (last -1:
    // the grid's last unit; a last past the grid stops at its end): 1; 0 when unbound or when
    // the array refused a unit.
    [[nodiscard]] int32_t WriteRow(int32_t firstColumn, int32_t first, int32_t last);
    // Writes the unit of a line code at a column: over the unit there, or appended at the
    // array's end. A code above 15 is written unchanged as the unit. 1 when the array took it; 0
    // for a column past the end or without an array.
    [[nodiscard]] int32_t WriteCode(int32_t column, int32_t code);

    // The unit of a line code 0-15.
    static char16_t UnitOfCode(int32_t code);
    // The line code of the four grid units from first on.
    int32_t CodeAt(int32_t first) const;

    const CKeisenGrid& GetGrid() const { return grid_; }

private:
    CKeisenGrid grid_;
    plat::RecordArray* output_ = nullptr;
};

}  // namespace vlk
