#pragma once
// A figure entry of the figure manager: where one drawing figure lies (destination, page,
// number in its page) and its rectangle in document units. A figure's index is its position
// in the manager's list; entries are reused.

#include <cstdint>

namespace vlk {

// Where a figure lives: the destination kind (0 body, 1 a layout box, 2 footnote area, 3 and 4
// the temporary memories), its id (a page index, or the layout box's frame index), the page
// and the layout-data slot.
struct FigureDestination {
    int32_t page = 1;
    int32_t kind = 0;
    int32_t id = 0;
    int32_t layoutSlot = -1;
};

struct CFigureEntry {
    FigureDestination destination;
    int32_t number = 0;  // position of the figure in its page, from 0
    int16_t inUse = 0;
    int16_t excluded = 0;  // 1: skipped by FindFigureByNumber; FindFigure needs 0
    int32_t left = 0;
    int32_t top = 0;
    int32_t width = 0;
    int32_t height = 0;
    int32_t mark = 0;
    int32_t reserved = 0;
    int32_t transfer = 0;  // 1 while the figure belongs to the frames being copied
};

}  // namespace vlk
