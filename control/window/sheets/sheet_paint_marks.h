#pragma once
// The feedback marks around a sheet's paint, so that they survive it: the marks that stand on
// the whole sheet (kinds 1 and 9) go down before the drawing and come back after it; the list is
// suppressed while the pages draw; the other shown marks of the sheet are drawn again over the
// freshly painted area, clipped to it.

#include "platform/gfx/geometry.h"

namespace vlk {

class CATracker;
class CATrackerList;
class CTileSheet;
struct DeviceContext;

class CPaintHiddenMarks {
public:
    // Takes down, on the sheet, the first mark of kind 1 and of kind 9 that is shown.
    CPaintHiddenMarks(CATrackerList* marks, const CTileSheet* sheet);
    // Shows again, on the sheet, the marks of kinds 9 and 1 that were taken down.
    void PutBack();

private:
    const CTileSheet* sheet_;
    CATracker* kind1_ = nullptr;
    CATracker* kind9_ = nullptr;
};

// The list's suppression for the drawing of the pages (nothing without a list).
void SuppressMarks(CATrackerList* marks, bool on);
// After the pages are drawn: the suppression lifted and, when `redraw`, the shown marks of the
// sheet's identifier drawn through the paint's context within the device rectangle.
void RedrawMarksOverPaint(CATrackerList* marks, const CTileSheet& sheet, const DeviceContext& dc,
                          const plat::gfx::Rect& device, bool redraw);

}  // namespace vlk
