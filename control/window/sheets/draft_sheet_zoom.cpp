// The draft text sheets' scale: the draft factor that follows the system's fonts, the zoom
// percentage applied on top of it, and the line step.

#include <algorithm>
#include <cstdlib>

#include "control/areas/text_area_context.h"
#include "control/layout/pages/layout_manager.h"
#include "control/view/canvas/rir_canvas.h"
#include "control/view/panes/view_settings.h"
#include "control/window/sheets/draft_sheet_base.h"
#include "platform/util/saturate.h"
#include "platform/win/system_settings.h"
#include "platform/win/windows.h"

namespace vlk {

namespace {

// The width the screen must hold at the draft factor (document units).
constexpr int32_t kScreenFitWidth = 16000;
// Pixels beside the column that the screen-fit limit leaves to the draft ruler.
constexpr int32_t kScreenFitMargin = 37;
// A line step is the line pitch plus this (document units).
constexpr int32_t kLineStepExtra = 50;
constexpr int32_t kUnitScale = 1000;

// The icon-title font's height as the draft factor takes it: small fonts grow a little.
int32_t DraftFontHeight() {
    int32_t height = std::abs(plat::win::GetIconTitleFontHeight());
    if (height < 23) height += 2;
    if (height < 15) height += 2;
    return height;
}

// Runs `measure` with the canvas at scale `scale`, then puts the canvas's scale back.
template <class Measure>
void AtScale(CRirCanvas& canvas, int32_t scale, Measure measure) {
    int32_t x = kUnitScale;
    int32_t y = kUnitScale;
    const bool saved = canvas.GetScale(x, y) != 0;
    if (canvas.SetScale(scale, scale) != 0) measure();
    if (saved) static_cast<void>(canvas.SetScale(x, y));
}

}  // namespace

int32_t CADSheetBase::BodyLinePitch() const {
    CALayoutManager* layout = GetLayoutManager();
    const CTextAreaContext* style = layout != nullptr ? layout->GetPageStyle(0) : nullptr;
    return style != nullptr ? std::max(style->GetPageLinePitch(), 0) : 0;
}

bool CADSheetBase::ComputeScale() {
    CRirCanvas* canvas = GetCanvas();
    const int32_t pitch = BodyLinePitch();
    if (canvas == nullptr || pitch <= 0) return false;
    int64_t factor = scale_;
    AtScale(*canvas, kUnitScale, [&] {
        plat::gfx::Size fitWidth;
        plat::gfx::Size font;
        if (canvas->LogicalToDeviceSize({kScreenFitWidth, 0}, fitWidth) == 0 || fitWidth.width <= 0 ||
            canvas->DeviceToLogicalSize({0, DraftFontHeight() + 1}, font) == 0) {
            return;
        }
        const int64_t screen = int64_t{plat::win::GetSystemMetrics(plat::win::SM_CXSCREEN)} -
                               plat::win::GetSystemMetrics(plat::win::SM_CXVSCROLL) - kScreenFitMargin;
        const int64_t limit = screen * kUnitScale / fitWidth.width;
        factor = std::min(std::abs(int64_t{font.height}) * kUnitScale / pitch, limit);
    });
    const int32_t newScale = plat::SaturateInt32(std::max<int64_t>(factor, 1));
    const bool changed = newScale != scale_ || pitch != scalePitch_;
    scale_ = newScale;
    scalePitch_ = pitch;
    return changed;
}

int32_t CADSheetBase::ScaleValue(int32_t value) {
    CRirCanvas* canvas = GetCanvas();
    const int32_t base = plat::SaturateInt32(std::max<int64_t>(int64_t{value} * scale_ / kUnitScale, 1));
    if (canvas == nullptr || scalePitch_ <= 0) return base;
    const int64_t step = int64_t{scalePitch_} + kLineStepExtra;
    int64_t result = base;
    AtScale(*canvas, base, [&] {
        plat::gfx::Size one;
        plat::gfx::Size hundred;
        if (canvas->LogicalToDeviceSize({0, plat::SaturateInt32(step)}, one) == 0 ||
            canvas->LogicalToDeviceSize({0, plat::SaturateInt32(100 * step)}, hundred) == 0 || hundred.height <= 0) {
            return;
        }
        // One line step then covers a whole number of pixels.
        result = int64_t{base} * 100 * one.height / hundred.height;
    });
    return plat::SaturateInt32(std::max<int64_t>(result, 1));
}

void CADSheetBase::ApplyDraftZoom() {
    CRirCanvas* canvas = GetCanvas();
    const CViewSettings* settings = GetViewSettings();
    if (canvas == nullptr || settings == nullptr) return;
    const int32_t scale = ScaleValue(plat::SaturateInt32(int64_t{settings->Current().zoom} * 10));
    canvas->ReleaseFonts();
    static_cast<void>(canvas->SetScale(scale, scale));
}

void CADSheetBase::Rescale() {
    if (!IsTextSheet()) return;
    static_cast<void>(ComputeScale());
    ApplyDraftZoom();
    static_cast<void>(plat::win::InvalidateRect(GetHandle(), nullptr));
}

void CADSheetBase::RecomputeLineStep() {
    const int32_t pitch = BodyLinePitch();
    if (pitch <= 0) {
        CTileSheet::RecomputeLineStep();
        return;
    }
    scrollStep = plat::SaturateInt32(int64_t{pitch} + kLineStepExtra);
}

}  // namespace vlk
