#pragma once
// The base of the draft sheets (405 main text, 406 footnotes): the sheet that shows the text
// as running lines instead of papers. Its drawing and line arrangement come later; what the
// redraw of all sheets asks of it is here. Its line step (RecomputeLineStep) is the plain
// sheet's until the draft lines exist.

#include "control/window/sheets/tile_sheet.h"

namespace vlk {

class CADSheetBase : public CTileSheet {
public:
    using CTileSheet::CTileSheet;

    // Recomputes the sheet's scale from the view's zoom; nothing yet.
    void Rescale();
};

}  // namespace vlk
