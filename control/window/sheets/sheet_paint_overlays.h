#pragma once
// What draws over a sheet's picture with inverting colours or on top of it: taken down before a
// paint draws the picture and put back after it (the drag images of the tile's rulers that run a
// marker drag, the editing controller's helper, the feedback marks of kinds 1 and 9), and drawn
// over the new picture (the sheet's own feedback marks, the input method's composition) with the
// control's full-repaint request answered. The print-image sheet and the draft sheets paint
// between them.

#include <vector>

#include "control/view/canvas/device_context.h"
#include "control/window/sheets/sheet_paint_marks.h"
#include "platform/gfx/geometry.h"

namespace vlk {

class CTileSheet;
class CVireRulerGauge;

class CSheetPaintOverlays {
public:
    // Takes the overlays of the sheet down; with footnoteRulers the footnote side's vertical
    // ruler is one of the rulers.
    CSheetPaintOverlays(CTileSheet& sheet, bool footnoteRulers);
    CSheetPaintOverlays(const CSheetPaintOverlays&) = delete;
    CSheetPaintOverlays& operator=(const CSheetPaintOverlays&) = delete;

    // Over the picture just drawn on `drawing` within the device rectangle: the sheet's feedback
    // marks when `marks` (the suppression the drawing set is lifted in any case), the
    // composition, and, when the control asks for a full repaint, the whole sheet invalidated
    // and the caret's ruler marks refreshed.
    void DrawOver(const DeviceContext& drawing, const plat::gfx::Rect& device, bool marks);
    // Puts back what the constructor took down: the marks of kinds 9 and 1 that were shown, the
    // rulers' drag images, and the editing controller's helper is told the view change is over.
    void PutBack();

private:
    CTileSheet& sheet_;
    std::vector<CVireRulerGauge*> rulers_;
    CPaintHiddenMarks marks_;
    bool putBack_ = false;
};

}  // namespace vlk
