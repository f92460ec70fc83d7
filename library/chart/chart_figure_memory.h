#pragma once
// The dialog data "sdDraw": the chart figure mode last used (column 1) and every attribute of
// the chart drawing object (columns 2-27), kept from one use of figure mode to the next and,
// through the registry, from one run to the next.

#include <cstdint>

#include "common/dispatch/dispatch_part.h"

namespace klib {

// Column 1: the mode last used, 0 when never set.
int32_t SavedChartFigureMode();
// Column 1 becomes the mode, the record saved.
void StoreChartFigureMode(int32_t mode);
// The drawing object's attributes and transition colours into the record (column 1 kept).
void SaveChartFigureAttributes(kelto::CDispatchPart& drawing);
// The record's attributes into the drawing object, the transition colours added to those it
// has. Columns never saved are left as the drawing object has them.
void RestoreChartFigureAttributes(kelto::CDispatchPart& drawing);

}  // namespace klib
