#pragma once
// Bringing a rectangle of a sheet (the caret, a selection end, the composition) into view: the
// sheet computes how far to scroll, speeds repeated scrolls up, snaps to page edges when pages
// lie side by side, keeps the target inside the window, and scrolls. All rectangles and deltas
// are in the sheet's device points (client coordinates).

#include <cstdint>

#include "platform/gfx/geometry.h"

namespace vlk {

class CActiveTileInfo;
class CTileSheet;
class CVireSheet;

// Direction code of a scroll delta: 8 right, 4 left, or-ed with 2 down and 1 up; 0 for none.
int32_t ScrollDirectionCode(plat::gfx::Point delta);

// Scrolls `sheet` so that `rect` comes into view, as the caret asks: computes, accelerates and
// (print-image sheet) snaps and keeps the delta, drops the axes that the record's `scrollMode`
// blocks, stores the directions in the record's caret and scrolls with an immediate update.
void ScrollSheetToShow(CTileSheet& sheet, CActiveTileInfo& info, const plat::gfx::Rect& rect);

// Grows the delta so that the page shown in a sheet of pages side by side ends or starts a
// margin of 500 document units inside the window; nothing for other arrangements or when the
// record's `pageSnapMode` is above 1.
plat::gfx::Point SnapScrollToPage(CVireSheet& sheet, const CActiveTileInfo& info, plat::gfx::Point delta);

// Limits the delta so that `rect` stays inside the sheet's client area after the scroll.
plat::gfx::Point KeepRectInClient(const CTileSheet& sheet, plat::gfx::Point delta, const plat::gfx::Rect& rect);

}  // namespace vlk
