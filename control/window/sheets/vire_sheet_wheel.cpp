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
    // A missing arrangement counts as vertical flow, so panning has an axis before the papers are
    // arranged.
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
    // At an end of the zoom range or with too little wheel movement there is nothing to change, so
    // the view is not laid out again.
    if (next == zoom) return;
    // Read before the code is cleared below; afterwards it would be 0 and the bottom ruler would
    // not be refreshed.
    const int32_t codeBefore = settings->GetZoomSpecial(kTargetCurrent);
    settings->SetZoom(next, kTargetCurrent);
    // Code 0 makes the zoom free, so that the new percentage counts instead of a fit to the paper
    // or body. Both settings must be in place before RelayoutView.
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
    if (lines == plat::win::kWheelPageScroll) {
        PageStep(forward);
    } else {
        // The length is in logical units, as charStep_ is; ScrollAlongFlow converts it to pixels.
        ScrollAlongFlow(SheetClamp32(WheelScrollCount(lines, accumulator) * charStep_), forward);
    }
}

// Scrolls by the current paper's size along the flow plus the gap, so with papers of equal size
// the next one lands where this one stood: height 29700 and gapY 500 give 30200. An open input
// composition is finished first, even if no paper is then found.
void CVireSheet::PageStep(bool forward) {
    if (CImeHelper* ime = GetImeHelper(GetControl())) static_cast<void>(ime->FinishComposition());
    CALayoutRect paper;
    CALayoutPoint offset;
    if (arrangement_ == nullptr || !arrangement_->GetPaperRect(currentPage_, paper, offset)) return;
    const ArrangeParams& params = arrangement_->GetParams();
    ScrollAlongFlow(SheetClamp32(FlowsHorizontally(arrangement_.get()) ? int64_t{paper.Width()} + params.gapX
                                                                       : int64_t{paper.Height()} + params.gapY),
                    forward);
}

void CVireSheet::ScrollAlongFlow(int32_t length, bool forward) {
    const bool horizontal = FlowsHorizontally(arrangement_.get());
    Size device;
    if (LogicalToDeviceSize(horizontal ? Size{length, 0} : Size{0, length}, device) == 0) return;
    const Point origin = GetOrigin();
    const int64_t sign = forward ? 1 : -1;
    if (horizontal) {
        // Columns grow to the left, so going forward lowers x: from -800 a step of 600 pixels
        // leads to -1400. In rows the same step raises y, from 300 to 900.
        ScrollToSynced(SheetClamp32(origin.x - sign * device.width), origin.y, 0, 1);
    } else {
        ScrollToSynced(origin.x, SheetClamp32(origin.y + sign * device.height), 0, 1);
    }
}

}  // namespace vlk
