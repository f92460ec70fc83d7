#pragma once
// The line grid of one table row, read from the row's grid item (the values of key 144 of the
// attribute block that opens the row): one grid unit per half position across the row, each
// answering whether a vertical line goes up from it (through the row's upper half), whether one
// goes down (through its lower half) and whether a horizontal line passes (on the row's top or
// bottom edge). Null lines, which close cells without showing, count as no lines.

#include <cstdint>
#include <span>
#include <vector>

namespace vlk {

class CKeisenGrid {
public:
    // Loads the grid from the grid item's values: true when they are whole entries (an empty item
    // gives an empty grid); false leaves the grid empty.
    [[nodiscard]] bool Load(std::span<const char16_t> gridData);

    // The number of grid units.
    int32_t GetLength() const { return static_cast<int32_t>(flags_.size()); }
    // The lines at a unit; false outside the grid.
    bool GoesUp(int32_t unit) const;
    bool GoesDown(int32_t unit) const;
    bool HasHorizontal(int32_t unit) const;

private:
    uint16_t FlagsAt(int32_t unit) const;

    std::vector<uint16_t> flags_;
};

}  // namespace vlk
