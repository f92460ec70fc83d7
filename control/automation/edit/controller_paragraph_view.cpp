// The controller's paragraph-view notices: around an edit that joins paragraphs or inserts a
// line, the active sheet holds its paints, and the join's own update repaints from the joined
// paragraph down in one pass.

#include "control/automation/edit/edit_controller.h"
#include "control/editing/edit_public.h"
#include "control/editing/edit_repaint.h"
#include "control/window/sheets/tile_sheet.h"
#include "control/window/tiles/active_tile_info.h"
#include "control/window/tiles/control_panes.h"
#include "control/window/tiles/tile_child.h"
#include "platform/win/window_object.h"

namespace vlk {

namespace {

CTileSheet* ActiveSheetOf(const CVireonControl& control) {
    CActiveTileInfo* record = GetActiveTileInfo(&control);
    CTileChild* tile = record != nullptr ? record->GetActiveTile() : nullptr;
    return tile != nullptr ? tile->GetActiveSheet() : nullptr;
}

}  // namespace

void CEditController::BeginParagraphViewUpdate() {
    if (heldSheet_ != 0) return;
    CTileSheet* sheet = ActiveSheetOf(root_.GetControl());
    if (sheet != nullptr && sheet->BeginDeferredUpdate() != 0) heldSheet_ = sheet->GetHandle();
}

bool CEditController::UpdateJoinedParagraphView(CParaCursor& cursor, int32_t line) {
    if (heldSheet_ == 0) return false;
    CEditRepaint(cursor).RedrawParas(line, -1, true, true);
    const plat::win::WindowHandle held = heldSheet_;
    CancelParagraphViewUpdate();
    CTileSheet* sheet = ActiveSheetOf(root_.GetControl());
    if (sheet != nullptr && sheet->GetHandle() == held && !sheet->IsCaretVisible()) sheet->RepositionCaretWithoutRedraw();
    return true;
}

void CEditController::CancelParagraphViewUpdate() {
    if (heldSheet_ == 0) return;
    // The sheet is found by its window: one that went meanwhile holds nothing any more.
    auto* sheet = dynamic_cast<CTileSheet*>(plat::win::WindowObject::FromHandle(heldSheet_));
    heldSheet_ = 0;
    if (sheet != nullptr) static_cast<void>(sheet->EndDeferredUpdate());
}

}  // namespace vlk
