// Bodies of the operations declared in the marked sections of the sheet headers, kept here
// until the files of their sections hold them: each section's owner replaces its part.

#include <algorithm>

#include "control/panes/sheets/tile_sheet.h"
#include "control/panes/sheets/vire_sheet.h"
#include "platform/win/windows.h"

namespace vlk {

using plat::gfx::Point;
using plat::gfx::Rect;
using plat::gfx::Size;

// ---- delayed updates and helpers (C2) ----
// ---- end of delayed updates and helpers ----

// ---- scroll into view (B1) ----
// ---- end of scroll into view ----

// ---- painting (D1) ----
// The painting's bodies are in control/display/paint/sheet_paint.cpp.
// ---- end of painting ----

}  // namespace vlk
