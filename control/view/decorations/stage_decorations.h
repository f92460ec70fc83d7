#pragma once
// What the lines of one stage collect while they draw and the stage draws after its last line:
// the ruled-line rows of its tables (the row cache of CAViewKeisen: a row's lower lines, cells
// and pending segments, held for the row below).

#include "control/view/decorations/keisen_row_state.h"

namespace vlk {

class CRirCanvas;
class CViewSettings;

class CStageDecorations {
public:
    // Draws what is held on the canvas, in a copy mode over the background colour, and
    // empties the collection.
    void Flush(CRirCanvas& canvas, const CViewSettings& settings);
    // Empties the collection without drawing.
    void Clear() { rows_ = {}; }
    bool IsEmpty() const { return rows_.IsEmpty(); }
    // The row cache the ruled-line drawing reads and replaces.
    KeisenRowState& Rows() { return rows_; }

private:
    KeisenRowState rows_;
};

}  // namespace vlk
