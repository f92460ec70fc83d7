/*
 * Takes two kinds of feedback mark off a sheet for the length of a paint and draws the sheet's
 * other marks over the result. A CPaintHiddenMarks object remembers what it hid, and PutBack shows
 * just those again. The marks are held by plain pointer, so they must stay alive until then.
 */
#include "control/window/sheets/sheet_paint_marks.h"

#include "control/view/feedback/tracker.h"
#include "control/view/feedback/tracker_kinds.h"
#include "control/view/feedback/tracker_list.h"
#include "control/window/sheets/tile_sheet.h"

namespace vlk {

namespace {

// A mark of another sheet's identifier is not on this sheet: nothing to take down.
CATracker* HideIfShown(CATrackerList* marks, int32_t kind, const CTileSheet* sheet) {
    CATracker* mark = marks != nullptr ? marks->FindKind(kind) : nullptr;
    // Null also tells PutBack to leave the mark alone, so one that was already hidden stays
    // hidden.
    if (mark == nullptr || !mark->IsShown() || sheet == nullptr || mark->GetWindowId() != sheet->GetId()) return nullptr;
    mark->Hide(sheet);
    return mark;
}

}  // namespace

CPaintHiddenMarks::CPaintHiddenMarks(CATrackerList* marks, const CTileSheet* sheet)
    : sheet_(sheet),
      kind1_(HideIfShown(marks, kLineStrokeMark, sheet)),
      kind9_(HideIfShown(marks, kZoomMark, sheet)) {}

void CPaintHiddenMarks::PutBack() {
    if (kind9_ != nullptr) kind9_->Show(sheet_);
    if (kind1_ != nullptr) kind1_->Show(sheet_);
    kind1_ = nullptr;
    kind9_ = nullptr;
}

void SuppressMarks(CATrackerList* marks, bool on) {
    if (marks != nullptr) static_cast<void>(marks->SetSuppressed(on ? 1 : 0));
}

void RedrawMarksOverPaint(CATrackerList* marks, const CTileSheet& sheet, const DeviceContext& dc,
                          const plat::gfx::Rect& device, bool redraw) {
    if (marks == nullptr) return;
    // Lifted even when nothing is redrawn, or the list would stay suppressed after the paint.
    static_cast<void>(marks->SetSuppressed(0));
    if (redraw) marks->PaintAll(&dc, &sheet, sheet.GetId(), device);
}

}  // namespace vlk
