#pragma once
// The shading of a table row's cells: each shaded cell is filled with its brush over its part of
// the row before the row's lines and text are drawn over it.

#include "control/view/decorations/keisen_cells.h"

namespace vlk {

struct CKeisenLineContext;

// The row above the one being filled, as the row cache holds it.
struct KeisenRowAbove {
    const KeisenCells* cells = nullptr;
    const KeisenHorizontals* bottomLines = nullptr;  // its lower horizontals
};

// Fills the shaded cells of a row. A cell fills from the row's upper y to its lower y, or from
// the split y where the visual cell starts in this row (its top line lies there). The strip
// above such a cell still belongs to the cell of the row above, when that row ends where this
// one begins and no line of its bottom closes it there: the strip takes that cell's brush.
void FillRowCells(const KeisenCells& cells, const KeisenRowAbove& above, const CKeisenLineContext& line,
                  IKeisenPainter& painter);

}  // namespace vlk
