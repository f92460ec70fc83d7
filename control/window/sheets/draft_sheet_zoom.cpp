// The draft text sheets' scale: the draft factor that follows the system's fonts, the zoom
// percentage applied on top of it, the zoom's fit rectangle, the wheel's zoom steps, and the
// line step.

#include <algorithm>
#include <cstdlib>

#include "control/areas/text_area_context.h"
#include "control/view/panes/pane_ids.h"
#include "control/layout/pages/layout_manager.h"
#include "control/view/canvas/rir_canvas.h"
#include "control/view/panes/view_settings.h"
#include "control/window/sheets/draft_sheet_base.h"
#include "control/window/sheets/draft_side_column.h"
#include "control/window/sheets/sheet_numbers.h"
#include "control/window/tiles/tile_child.h"
#include "platform/util/saturate.h"
#include "platform/win/system_settings.h"
#include "platform/win/windows.h"

namespace vlk {

using plat::gfx::Rect;

namespace {

// The width the screen must hold at the draft factor (document units).
constexpr int32_t kScreenFitWidth = 16000;
// Pixels beside the column that the screen-fit limit leaves to the draft ruler.
constexpr int32_t kScreenFitMargin = 37;
// A line step is the line pitch plus this (document units).
constexpr int32_t kLineStepExtra = 50;
// Scales and factors are in thousandths, so 1000 leaves a size as it is and 750 draws it at three
// quarters.
constexpr int32_t kUnitScale = 1000;
// Draft zoom codes (zoomSpecial): a fixed zoom, the document's width, the fit test.
constexpr int32_t kZoomFixed = 0;
constexpr int32_t kZoomDocumentWidth = 1;
constexpr int32_t kZoomFitTest = 2;
// Acts as the document's width until SetZoomFromScale stores the percentage it led to; the code
// then falls back to the fixed zoom.
constexpr int32_t kZoomDocumentWidthOnce = 3;
// What the fit test answers: the scale is at its largest; the caller zooms itself.
constexpr int32_t kFitByCaller = 3;

// The icon-title font's height as the draft factor takes it: small fonts grow a little.
int32_t DraftFontHeight() {
    // The height can be negative, so only its size counts. The second test sees the height already
    // grown by the first: 12 becomes 14 and then 16, 13 becomes 15 and stops there, 20 becomes 22,
    // and 23 or more stays.
    int32_t height = std::abs(plat::win::GetIconTitleFontHeight());
    if (height < 23) height += 2;
    if (height < 15) height += 2;
    return height;
}

// Runs `measure` with the canvas at scale `scale`, then puts the canvas's scale back.
template <class Measure>
void AtScale(CRirCanvas& canvas, int32_t scale, Measure measure) {
    // If the scale cannot be read, nothing is put back afterwards. If the new scale is refused,
    // `measure` does not run at all, so callers must give their result a usable value beforehand.
    int32_t x = kUnitScale;
    int32_t y = kUnitScale;
    const bool saved = canvas.GetScale(x, y) != 0;
    if (canvas.SetScale(scale, scale) != 0) measure();
    if (saved) static_cast<void>(canvas.SetScale(x, y));
}

}  // namespace

// Zero stands for "no usable pitch": a missing layout, a missing page style and a negative pitch
// all end there, and callers test for it before they divide by the pitch or build a step from it.
int32_t CADSheetBase::BodyLinePitch() const {
    CALayoutManager* layout = GetLayoutManager();
    const CTextAreaContext* style = layout != nullptr ? layout->GetPageStyle(0) : nullptr;
    return style != nullptr ? std::max(style->GetPageLinePitch(), 0) : 0;
}

// Finds the factor that brings a body line to the height of the system's icon-title font, limited
// so that kScreenFitWidth still fits across the screen. True means the factor or the pitch
// changed; the pitch counts too because ScaleValue rounds with it.
bool CADSheetBase::ComputeScale() {
    CRirCanvas* canvas = GetCanvas();
    const int32_t pitch = BodyLinePitch();
    if (canvas == nullptr || pitch <= 0) return false;
    int64_t factor = scale_;
    // Measured at 1000, so the answer does not depend on the zoom the canvas has now. If a
    // measurement fails, the factor keeps the old scale_.
    AtScale(*canvas, kUnitScale, [&] {
        plat::gfx::Size fitWidth;
        plat::gfx::Size font;
        if (canvas->LogicalToDeviceSize({kScreenFitWidth, 0}, fitWidth) == 0 || fitWidth.width <= 0 ||
            canvas->DeviceToLogicalSize({0, DraftFontHeight() + 1}, font) == 0) {
            return;
        }
        const int64_t screen = int64_t{plat::win::GetSystemMetrics(plat::win::SM_CXSCREEN)} -
                               plat::win::GetSystemMetrics(plat::win::SM_CXVSCROLL) - kScreenFitMargin;
        // If the fit width takes 800 pixels at scale 1000 and 1200 pixels are left, the limit is
        // 1500. A font 300 units high over a pitch of 400 asks for 750, which is the smaller and
        // wins.
        const int64_t limit = screen * kUnitScale / fitWidth.width;
        factor = std::min(std::abs(int64_t{font.height}) * kUnitScale / pitch, limit);
    });
    // Never below 1, since a narrow screen or a tiny font could otherwise give zero or less.
    const int32_t newScale = plat::SaturateInt32(std::max<int64_t>(factor, 1));
    const bool changed = newScale != scale_ || pitch != scalePitch_;
    scale_ = newScale;
    scalePitch_ = pitch;
    return changed;
}

// Turns a zoom in thousandths into a canvas scale: first times the draft factor, then nudged so
// that a line step comes out in whole pixels. Without a canvas or a recorded pitch, which
// ComputeScale sets, the plain product is returned.
int32_t CADSheetBase::ScaleValue(int32_t value) {
    CRirCanvas* canvas = GetCanvas();
    const int32_t base = plat::SaturateInt32(std::max<int64_t>(int64_t{value} * scale_ / kUnitScale, 1));
    if (canvas == nullptr || scalePitch_ <= 0) return base;
    const int64_t step = int64_t{scalePitch_} + kLineStepExtra;
    int64_t result = base;
    AtScale(*canvas, base, [&] {
        plat::gfx::Size one;
        plat::gfx::Size hundred;
        // A single step is measured in rounded pixels, while a hundred steps show its true size to
        // a hundredth. With base 750, one step of 17 pixels and a hundred of 1740, the result is
        // 750 * 1700 / 1740 = 732.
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
    // The zoom is a percentage and ScaleValue takes thousandths, hence the 10: 150 percent goes in
    // as 1500 and, with a draft factor of 750, gives 1125 before the pixel rounding.
    const int32_t scale = ScaleValue(plat::SaturateInt32(int64_t{settings->Current().zoom} * 10));
    canvas->ReleaseFonts();
    static_cast<void>(canvas->SetScale(scale, scale));
}

// The factor must be computed first, because ApplyDraftZoom reads scale_ and scalePitch_ through
// ScaleValue. Whether they changed does not matter here: the zoom is applied and the window
// repainted either way.
void CADSheetBase::Rescale() {
    if (!IsTextSheet()) return;
    static_cast<void>(ComputeScale());
    ApplyDraftZoom();
    static_cast<void>(plat::win::InvalidateRect(GetHandle(), nullptr));
}

// Works out which logical rectangle the client area should show under the current zoom code.
// Returns 1 when `rect` holds a new rectangle, 0 when there is nothing to fit, or one of the
// fit-test answers. The hint is set on each path, but `rect` is left alone on the early returns.
int32_t CADSheetBase::ComputeFitRect(DrawHint& hint, Rect& rect, int32_t flag) {
    hint = DrawHint{GetPaneKind(), 0};
    const CViewSettings* settings = GetViewSettings();
    const auto client = plat::win::GetClientRect(GetHandle());
    Rect logical;
    if (settings == nullptr || !client || client->IsEmpty() || !ClientAreaLogical(logical)) return 0;
    const int32_t code = settings->Draft().zoomSpecial;
    const int32_t canvasScale = GetScale().first;
    // The fit test only compares the present canvas scale with the largest one; `flag` matters in
    // this case alone.
    if (code == kZoomFitTest) return canvasScale >= kMaxFitScale ? kFitPastLargest : (flag != 0 ? kFitByCaller : 0);
    const int64_t documentWidth = GetDocumentExtent().width;
    const auto place = [&](int64_t left, int64_t width) {
        // The height follows the client area's proportions: a width of 12000 in a client of 800 by
        // 600 gives 9000. The division is sound because an empty client has already returned.
        const int64_t height = width * client->Height() / client->Width();
        rect = {plat::SaturateInt32(left), logical.top, plat::SaturateInt32(left + width),
                plat::SaturateInt32(int64_t{logical.top} + height)};
    };
    if (code == kZoomDocumentWidth || code == kZoomDocumentWidthOnce) {
        place(0, documentWidth);
        return 1;
    }
    const int64_t zoomScale = ScaleValue(plat::SaturateInt32(int64_t{settings->Current().zoom} * 10));
    // The visible width shrinks as the scale grows: 12000 units seen at scale 750 become 6000 at
    // 1500. When that is narrower than the document, the rectangle starts at the document's left
    // edge instead of the current scroll position.
    const int64_t width = int64_t{logical.Width()} * canvasScale / std::max<int64_t>(zoomScale, 1);
    const int64_t left = width < documentWidth ? 0 : logical.left;
    if (width == logical.Width() && left == logical.left) {
        // Nothing to change: the caller's corner stays.
        const int64_t height = width * client->Height() / client->Width();
        rect.right = plat::SaturateInt32(int64_t{rect.left} + width);
        rect.bottom = plat::SaturateInt32(int64_t{rect.top} + height);
        return 0;
    }
    place(left, width);
    return 1;
}

// The reverse of ApplyDraftZoom: stores the percentage that matches a scale reached by fitting. A
// fixed zoom is left alone, as its percentage is the source and not the result.
void CADSheetBase::SetZoomFromScale(int32_t scale) {
    CViewSettings* settings = GetViewSettings();
    if (settings == nullptr) return;
    // A reference, so the assignment below changes the setting itself.
    int32_t& code = settings->Draft().zoomSpecial;
    if (code != kZoomDocumentWidth && code != kZoomFitTest && code != kZoomDocumentWidthOnce) return;
    if (code == kZoomDocumentWidthOnce) code = kZoomFixed;
    // The canvas scale of 100 percent. With a unit of 750, a scale of 1500 is stored as 200
    // percent.
    const int64_t unit = std::max(ScaleValue(kUnitScale), 1);
    settings->SetZoom(plat::SaturateInt32(int64_t{scale} * 100 / unit), kTargetCurrent);
}

void CADSheetBase::WheelZoom() {
    CViewSettings* settings = GetViewSettings();
    if (settings == nullptr || !IsTextSheet()) return;
    CDraftSettings& draft = settings->Draft();
    const int32_t zoom = WheelZoomStep(draft.zoom, GetWheelAccumulator());
    // Wheel movement that yields no new step, or a zoom already at the value, leaves the zoom code
    // and the panes untouched.
    if (zoom == draft.zoom) return;
    const int32_t codeBefore = draft.zoomSpecial;
    settings->SetZoom(zoom, kTargetCurrent);
    // Must be fixed before FitToZoom runs: with a document-width code still set, ComputeFitRect
    // would fit the width again and ignore the new percentage.
    draft.zoomSpecial = kZoomFixed;
    FitToZoom();
    if (CADSheetBase* partner = PartnerTextSheet()) partner->FitToZoom();
    // The bottom ruler names the zoom code.
    CTileChild* tile = GetTile();
    if (codeBefore != kZoomFixed && tile != nullptr) tile->RefreshBottomRuler();
}

void CADSheetBase::OnSize() {
    CTileSheet::OnSize();
    const CTileChild* tile = GetTile();
    if (IsTextSheet() && tile != nullptr && tile->GetActiveSheet() == this) RedrawAfterChange(1);
}

void CADSheetBase::FitToZoom() {
    DrawHint hint;
    Rect rect;
    static_cast<void>(ComputeFitRect(hint, rect, 0));
    static_cast<void>(FitScaleToWidth(&hint, rect, 1));
    // The columns ignore ordinary invalidation, so they are told directly; they pick up this
    // sheet's new scale when they next draw.
    for (CADraftSheetEx* column : SideColumns()) column->InvalidateBand(nullptr, false);
    if (IsActiveSheet(GetActiveTileInfo())) RepositionCaretWithoutRedraw();
}

// The main text's partner is the footnote sheet and the other way round. Null when the tile has no
// such pane or the pane is not a draft text sheet.
CADSheetBase* CADSheetBase::PartnerTextSheet() const {
    CTileChild* tile = GetTile();
    if (tile == nullptr) return nullptr;
    const int32_t other = IsFootnoteSide() != 0 ? kPaneDraftMain : kPaneDraftFootnote;
    return dynamic_cast<CADSheetBase*>(tile->GetPane(other));
}

void CADSheetBase::RecomputeLineStep() {
    const int32_t pitch = BodyLinePitch();
    if (pitch <= 0) {
        CTileSheet::RecomputeLineStep();
        return;
    }
    // The same step ScaleValue rounds to whole pixels, so the two must stay equal: a pitch of 400
    // gives 450 in both.
    scrollStep = plat::SaturateInt32(int64_t{pitch} + kLineStepExtra);
}

}  // namespace vlk
