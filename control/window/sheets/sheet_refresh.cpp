// How the sheets react to a new view packet and to changed objects on their papers, and the
// small refresh operations around them.

#include <algorithm>

#include "control/core/shell/frame_ui_helper.h"
#include "control/core/shell/vireon_control.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_public.h"
#include "control/view/canvas/rir_canvas.h"
#include "control/view/panes/page_arrangement.h"
#include "control/view/panes/view_settings.h"
#include "control/view/panes/vire_view_packet.h"
#include "control/window/sheets/delay_object.h"
#include "control/window/sheets/sheet_numbers.h"
#include "control/window/sheets/sheet_page_helpers.h"
#include "control/window/sheets/tile_sheet.h"
#include "control/window/sheets/vire_sheet.h"
#include "platform/win/windows.h"

namespace vlk {

namespace gfx = plat::gfx;
namespace win = plat::win;

namespace {

// The zoom code that always lays the sheet out again.
constexpr int32_t kZoomCodeRelayout = 8;
// The frame helper's notice of a changed background colour.
constexpr int32_t kNoticeBackgroundChanged = -701;
// Function mode of normal editing.
constexpr int32_t kModeNormal = 1;
// How far a changed object's area is widened before it is repainted (logical units), and how
// far a paper's cut top and right sides reach out.
constexpr int32_t kObjectLeft = 500, kObjectTop = 400, kObjectRight = 400, kObjectBottom = 500;
constexpr int32_t kCutSideReach = 300;

const CViewSettings* SettingsOf(const CTilePacket& packet) {
    const auto* view = dynamic_cast<const CVireViewPacket*>(&packet);
    return view != nullptr ? view->GetViewSettings() : nullptr;
}

// The sheet's comparison of a new packet's settings with the old: 0 unchanged, 1 the view is
// measured and laid out again, 4 it is rebuilt (screen type, scroll bars, rulers, draft columns).
constexpr int32_t kPacketRemeasure = 1;
constexpr int32_t kPacketRebuild = 4;

int32_t SheetPacketChangeCode(const CViewSettings& now, const CViewSettings& before) {
    if (now.IsEqual(before)) return 0;
    if (ViewSettingsNeedRelayout(now, before)) return kPacketRebuild;
    return kPacketRemeasure;
}

}  // namespace

int32_t CTileSheet::ApplyPacketChange(const CTilePacket& old) {
    const CViewSettings* now = GetViewSettings();
    const CViewSettings* before = SettingsOf(old);
    if (now == nullptr || before == nullptr) return 0;
    CVireonControl* control = GetControl();
    const int32_t mode = control != nullptr ? control->GetFunctionMode() : 0;
    const bool light = !IsPaintSuspended() && mode == kModeNormal;
    const CVireViewPacket* packet = GetViewPacket();
    CEditPublic* root = packet != nullptr ? packet->GetEditRoot() : nullptr;

    switch (SheetPacketChangeCode(*now, *before)) {
        case kPacketRemeasure: {
            const int32_t step = scrollStep;
            RecomputeLineStep();
            const bool remeasured = step != scrollStep;
            RelayoutView();
            RedrawAfterChange(1);
            (void)win::InvalidateRect(GetHandle(), nullptr);
            if (!(light && !remeasured) && mode != kModeInPlaceFrame && root != nullptr) (void)root->GetCaret().Reposition();
            return 1;
        }
        case kPacketRebuild:
            RecomputeLineStep();
            RelayoutView();
            RedrawAfterChange(1);
            (void)win::InvalidateRect(GetHandle(), nullptr);
            if (root != nullptr) (void)root->GetCaret().Reposition();
            return 1;
        default:
            return 0;
    }
}

void CTileSheet::RelayoutView() {}

void CVireSheet::RelayoutView() {
    const CViewSettings* settings = GetViewSettings();
    if (settings != nullptr && IsFreeZoom(settings->GetZoomSpecial(kTargetCurrent))) ApplyPacketZoom();
    (void)UpdateArrangement();
    (void)RecomputeCharStep();
}

bool CVireSheet::NeedsZoomRelayout(const CTilePacket& old) {
    const CViewSettings* now = GetViewSettings();
    const CViewSettings* before = SettingsOf(old);
    if (now == nullptr || before == nullptr) return true;
    if (now->GetMultiPageNumber(kTargetCurrent) != before->GetMultiPageNumber(kTargetCurrent)) {
        RelayoutView();
        return true;
    }
    return now->GetZoomSpecial(kTargetCurrent) == kZoomCodeRelayout ||
           now->Current().zoom != before->Current().zoom ||
           now->GetZoomSpecial(kTargetCurrent) != before->GetZoomSpecial(kTargetCurrent);
}

int32_t CVireSheet::OnSettingsChanged(const CTilePacket& old) {
    const CViewSettings* now = GetViewSettings();
    const CViewSettings* before = SettingsOf(old);
    if (now == nullptr || before == nullptr) {
        (void)win::InvalidateRect(GetHandle(), nullptr);
        return 1;
    }
    if (NeedsZoomRelayout(old)) {
        RelayoutView();
        // The origin stays in device units while the scale changes: zoomed out it may lie past
        // the papers. It is brought back into the document before the view is placed again.
        const gfx::Point origin = GetOrigin();
        ScrollToSynced(origin.x, origin.y, 0, 0);
        (void)ApplyPacketChange(old);
        return 1;
    }
    const bool marginChanged = now->IsMarginAreaShown(kTargetCurrent) != before->IsMarginAreaShown(kTargetCurrent);
    RelayoutView();
    (void)win::InvalidateRect(GetHandle(), nullptr);
    if (marginChanged) {
        const CVireViewPacket* packet = GetViewPacket();
        if (CEditPublic* root = packet != nullptr ? packet->GetEditRoot() : nullptr) (void)root->GetCaret().RefreshCaret();
    }
    CVireonControl* control = GetControl();
    CFrameUIHelper* frames = control != nullptr ? control->GetFrameUIHelper() : nullptr;
    if (frames != nullptr) {
        if (now->GetBackgroundColorForType(kTargetCurrent) != before->GetBackgroundColorForType(kTargetCurrent))
            frames->Notify(kNoticeBackgroundChanged);
        frames->OnViewChanged();
        frames->Refresh();
    }
    return 1;
}

void CVireSheet::ApplyPacketZoom() {
    CRirCanvas* canvas = GetCanvas();
    const CVireViewPacket* packet = GetViewPacket();
    if (canvas == nullptr || packet == nullptr) return;
    const auto [x, y] = packet->GetZoomScale();
    int32_t oldX = 0, oldY = 0;
    if (canvas->GetScale(oldX, oldY) && oldX == x && oldY == y) return;
    canvas->ReleaseFonts();
    (void)canvas->SetScale(x, y);
}

void CVireSheet::InvalidateLogical(const gfx::Rect* rect, const DrawHint* hint, bool update) {
    const win::WindowHandle window = GetHandle();
    if (window == 0) return;
    if (hint == nullptr) {
        (void)win::InvalidateRect(window, nullptr);
        if (update) (void)win::UpdateWindow(window);
        return;
    }
    const gfx::Size extent = GetPageExtent(hint);
    gfx::Rect area{0, 0, extent.width, extent.height};
    if (rect != nullptr) {
        const gfx::Rect object = rect->Normalised();
        const gfx::Rect widened = WidenRect(object, kObjectLeft, kObjectTop, kObjectRight, kObjectBottom);
        const CPageArrangement* arrangement = GetPageArrangement();
        const uint32_t kept = arrangement != nullptr ? arrangement->GetParams().keptSides : kKeepAll;
        area = WidenRect(area, 0, (kept & kKeepTop) == 0 ? kCutSideReach : 0, (kept & kKeepRight) == 0 ? kCutSideReach : 0, 0);
        area = widened.Intersect(area);
        if (area.IsEmpty()) return;
    }
    gfx::Point topLeft, bottomRight;
    if (!PageToDevicePoint(hint, area.left, area.top, topLeft) ||
        !PageToDevicePoint(hint, area.right, area.bottom, bottomRight))
        return;
    gfx::Rect device = gfx::Rect{topLeft.x, topLeft.y, bottomRight.x, bottomRight.y}.Normalised();
    if (!update) {
        (void)win::InvalidateRect(window, &device);
        return;
    }
    if (const auto pending = win::GetUpdateRect(window); pending && !pending->IsEmpty()) {
        (void)win::ValidateRect(window, &*pending);
        device = UniteRects(device, *pending);
    }
    if (const auto client = win::GetClientRect(window)) device = device.Intersect(*client);
    if (!device.IsEmpty()) (void)Paint(nullptr, &device, 1, 1);
}

void CVireSheet::ObjectDeviceRect(const DrawHint* hint, const gfx::Rect& rect, gfx::Rect& out) {
    gfx::Rect client;
    PaperRectToClient(hint, rect, client);
    if (!LogicalToDeviceRect(client, out)) out = {};
}

bool CTileSheet::IsPaintSuspended() const {
    const CViewSettings* settings = GetViewSettings();
    return settings != nullptr && settings->IsPaintSuspended();
}

int32_t CTileSheet::RepaintUpdateRegion() {
    const auto pending = win::GetUpdateRect(GetHandle());
    gfx::Rect area;
    if (!pending || pending->IsEmpty() || !DeviceToLogicalRect(*pending, area)) return 0;
    return AddDelayRequestNow(1, &area, 0);
}

void CTileSheet::ShowObjectKnobs() {
    if (CViewSettings* settings = GetViewSettings()) settings->SetMarkBit2000(1, kTargetAll);
    DrawObjectsColoured(0, 1);
}

void CTileSheet::HideObjectKnobs() {
    if (CViewSettings* settings = GetViewSettings()) settings->SetMarkBit2000(0, kTargetAll);
    DrawObjectsUncoloured(0, 1);
}

void CTileSheet::DrawObjectsColoured(int32_t /*withLine*/, int32_t /*withKnobs*/) {}
void CTileSheet::DrawObjectsUncoloured(int32_t /*withLine*/, int32_t /*withKnobs*/) {}

// The embedded drawing controls whose marks these would show or hide do not exist in this
// control yet: a frame without one has no marks.
void CTileSheet::ShowFrameControlMarks(int32_t /*flag*/) {}

}  // namespace vlk
