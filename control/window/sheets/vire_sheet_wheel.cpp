// The print-image sheet's wheel and panning: lines of character steps along the flow of the
// papers, a paper at a time when the system pages, the zoom in steps of 20 percent, and panning
// along the flow.

#include "control/core/shell/vireon_control.h"
#include "control/view/panes/view_settings.h"
#include "control/window/ime/ime_helper.h"
#include "control/window/sheets/sheet_numbers.h"
#include "control/window/sheets/vire_sheet.h"
#include "control/window/tiles/control_panes.h"
#include "control/window/tiles/tile_child.h"
#include "platform/win/system_settings.h"
#include "platform/win/windows.h"

namespace vlk {

using plat::gfx::Point;
using plat::gfx::Size;

namespace {

// Papers side by side (vertical writing) flow horizontally.
bool FlowsHorizontally(const CPageArrangement* arrangement) {
    return arrangement != nullptr && arrangement->IsColumnForm() != 0;
}

}  // namespace

CTileSheet::PanAxis CVireSheet::GetPanAxis() const {
    return FlowsHorizontally(arrangement_.get()) ? PanAxis::kHorizontal : PanAxis::kVertical;
}

void CVireSheet::WheelZoom() {
    const CVireonControl* control = GetControl();
    CViewSettings* settings = GetViewSettings();
    if (settings == nullptr || (control != nullptr && control->GetFunctionMode() == kModeZoomFrame)) return;
    const int32_t zoom = settings->Current().zoom;
    const int32_t next = WheelZoomStep(zoom, GetWheelAccumulator());
    if (next == zoom) return;
    const int32_t codeBefore = settings->GetZoomSpecial(kTargetCurrent);
    settings->SetZoom(next, kTargetCurrent);
    settings->SetZoomSpecial(0, kTargetCurrent);
    RelayoutView();
    RedrawAfterChange(0);
    static_cast<void>(plat::win::InvalidateRect(GetHandle(), nullptr));
    // The bottom ruler names the zoom code.
    CTileChild* tile = GetTile();
    if (codeBefore != 0 && tile != nullptr) tile->RefreshBottomRuler();
}

void CVireSheet::WheelScroll() {
    const uint32_t lines = plat::win::GetWheelScrollLines();
    if (lines == 0) return;
    const int32_t accumulator = GetWheelAccumulator();
    const bool forward = accumulator > 0;
    const bool horizontal = FlowsHorizontally(arrangement_.get());
    if (lines == plat::win::kWheelPageScroll) {
        if (horizontal) {
            PageStepX(forward);
        } else {
            PageStepY(forward);
        }
        return;
    }
    const int32_t amount = SheetClamp32(WheelScrollCount(lines, accumulator) * charStep_);
    Size device;
    if (LogicalToDeviceSize(horizontal ? Size{amount, 0} : Size{0, amount}, device) == 0) return;
    const Point origin = GetOrigin();
    // Toward the user the view moves on: down, or to the left for papers side by side.
    const int64_t sign = forward ? 1 : -1;
    if (horizontal) {
        ScrollToSynced(SheetClamp32(origin.x - sign * device.width), origin.y, 0, 1);
    } else {
        ScrollToSynced(origin.x, SheetClamp32(origin.y + sign * device.height), 0, 1);
    }
}

void CVireSheet::PageStepY(bool forward) {
    if (CImeHelper* ime = GetImeHelper(GetControl())) static_cast<void>(ime->FinishComposition());
    CALayoutRect paper;
    CALayoutPoint offset;
    Size step;
    if (arrangement_ == nullptr || !arrangement_->GetPaperRect(currentPage_, paper, offset) ||
        LogicalToDeviceSize({0, SheetClamp32(int64_t{paper.Height()} + arrangement_->GetParams().gapY)}, step) == 0) {
        return;
    }
    const Point origin = GetOrigin();
    ScrollToSynced(origin.x, SheetClamp32(int64_t{origin.y} + (forward ? step.height : -int64_t{step.height})), 0, 1);
}

void CVireSheet::PageStepX(bool towardLeft) {
    if (CImeHelper* ime = GetImeHelper(GetControl())) static_cast<void>(ime->FinishComposition());
    CALayoutRect paper;
    CALayoutPoint offset;
    Size step;
    if (arrangement_ == nullptr || !arrangement_->GetPaperRect(currentPage_, paper, offset) ||
        LogicalToDeviceSize({SheetClamp32(int64_t{paper.Width()} + arrangement_->GetParams().gapX), 0}, step) == 0) {
        return;
    }
    const Point origin = GetOrigin();
    ScrollToSynced(SheetClamp32(int64_t{origin.x} + (towardLeft ? -int64_t{step.width} : step.width)), origin.y, 0, 1);
}

}  // namespace vlk
