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
// No paper picture is made before the painting lands.
void SheetBitmapDelete::operator()(CSheetBitmap*) const {}
int32_t CVireSheet::Paint(const DeviceContext*, const Rect*, int32_t, int32_t) { return 1; }
void CVireSheet::EmptyBitmapCache() { bitmapCache_.clear(); }
// ---- end of painting ----

}  // namespace vlk
