/*
 * Brackets a sheet's paint: the constructor clears away what lies over the picture, DrawOver adds
 * marks and composition to the new picture, and PutBack restores what was cleared. No destructor
 * does the restoring, so the caller has to reach PutBack itself.
 */
#include "control/window/sheets/sheet_paint_overlays.h"

#include "control/core/shell/vireon_control.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_mouse.h"
#include "control/editing/edit_public.h"
#include "control/view/panes/vire_view_packet.h"
#include "control/window/ime/ime_helper.h"
#include "control/window/sheets/tile_sheet.h"
#include "control/window/sheets/vire_ruler_gauge.h"
#include "control/window/tiles/control_panes.h"
#include "platform/win/windows.h"

namespace vlk {

namespace {

CEditPublic* EditRootOf(const CTileSheet& sheet) {
    const CVireViewPacket* packet = sheet.GetViewPacket();
    return packet != nullptr ? packet->GetEditRoot() : nullptr;
}

}  // namespace

// The initialisers run first, so the marks are already hidden when the drag images go. The gauge
// list is gathered once, and PutBack redraws those same gauges.
CSheetPaintOverlays::CSheetPaintOverlays(CTileSheet& sheet, bool footnoteRulers)
    : sheet_(sheet), rulers_(DraggingRulerGauges(sheet.GetTile(), footnoteRulers)),
      marks_(GetTrackerList(sheet.GetControl()), &sheet) {
    for (CVireRulerGauge* gauge : rulers_) gauge->HideDragImages();
    if (CEditPublic* root = EditRootOf(sheet)) root->GetMouse().NotifyScrollStep();
}

void CSheetPaintOverlays::DrawOver(const DeviceContext& drawing, const plat::gfx::Rect& device, bool marks) {
    CVireonControl* control = sheet_.GetControl();
    RedrawMarksOverPaint(GetTrackerList(control), sheet_, drawing, device, marks);
    if (CImeHelper* ime = GetImeHelper(control); ime != nullptr && ime->ShowsCompositionOn(&sheet_)) {
        ime->RedrawComposition(drawing);
    }
    if (control != nullptr && control->GetRepaintAll()) {
        static_cast<void>(plat::win::InvalidateRect(sheet_.GetHandle(), nullptr));
        // Cleared so that the paint this invalidation brings about does not ask for yet another
        // one.
        control->SetRepaintAll(false);
        if (CEditPublic* root = EditRootOf(sheet_)) root->GetCaret().RefreshRulerMarks();
    }
}

void CSheetPaintOverlays::PutBack() {
    // A second call does nothing, which keeps the scroll end notice paired with the constructor's
    // single scroll step.
    if (putBack_) return;
    putBack_ = true;
    marks_.PutBack();
    for (CVireRulerGauge* gauge : rulers_) gauge->RedrawDragImages();
    if (CEditPublic* root = EditRootOf(sheet_)) root->GetMouse().NotifyScrollEnd();
}

}  // namespace vlk
