/*
 * Fills the strip with the background colour and passes its mouse messages on to the line
 * selection. WindowProc builds a site for each mouse message, and the selection member acts
 * through it on the partner sheet and the edit root. The window itself holds no selection state
 * beyond that member.
 */
#include "control/window/sheets/draft_space_window.h"

#include <memory>

#include "control/view/panes/view_settings.h"
#include "control/view/panes/vire_view_packet.h"
#include "control/window/sheets/draft_sheet_base.h"
#include "control/window/tiles/tile_child.h"
#include "platform/win/messages.h"
#include "platform/win/window_dc.h"
#include "platform/win/windows.h"

namespace vlk {

namespace {

namespace win = plat::win;

}  // namespace

CADSheetBase* CADSpaceWnd::PartnerSheet() const {
    const CTileChild* tile = GetTile();
    return tile != nullptr ? dynamic_cast<CADSheetBase*>(tile->GetPane(GetPartnerId())) : nullptr;
}

CEditPublic* CADSpaceWnd::EditRoot() const {
    const CVireViewPacket* packet = GetViewPacket();
    return packet != nullptr ? packet->GetEditRoot() : nullptr;
}

int32_t CADSpaceWnd::OnSettingsChanged(const CTilePacket& /*old*/) {
    static_cast<void>(win::InvalidateRect(GetHandle(), nullptr));
    return 1;
}

void CADSpaceWnd::Paint() {
    // Called before the null checks, because on Windows it is what clears the update area; if it
    // were skipped, WM_PAINT would keep coming back.
    const win::PaintInfo paint = win::BeginPaint(GetHandle());
    const std::unique_ptr<win::WindowDC> dc = win::WindowDC::Get(GetHandle());
    const CViewSettings* settings = GetViewSettings();
    if (dc == nullptr || settings == nullptr) return;
    static_cast<void>(dc->GetDevice().FillRect(paint.rect, settings->Current().backColor));
}

// Gathered anew for each message, so a partner or edit root that has gone appears as null; the
// selection checks for that before using them.
LineStripSite CADSpaceWnd::Site() const {
    return {GetHandle(), PartnerSheet(), GetControl(), EditRoot()};
}

intptr_t CADSpaceWnd::WindowProc(const plat::win::Message& message) {
    const auto keys = static_cast<uint32_t>(message.wParam);
    switch (message.message) {
        case win::WM_PAINT: Paint(); return 0;
        // Answering 1 tells Windows the cursor is set, which keeps default handling from replacing
        // it.
        case win::WM_SETCURSOR: CLineSelectionStrip::ShowCursor(); return 1;
        case win::WM_LBUTTONDOWN: selection_.OnPress(Site(), keys, win::UnpackPointParam(message.lParam)); return 0;
        case win::WM_LBUTTONDBLCLK: selection_.OnDoubleClick(Site(), keys, win::UnpackPointParam(message.lParam)); return 0;
        case win::WM_LBUTTONUP: selection_.OnRelease(Site(), keys, win::UnpackPointParam(message.lParam)); return 0;
        case win::WM_MOUSEMOVE: selection_.OnMove(Site(), keys, win::UnpackPointParam(message.lParam)); return 0;
        case win::WM_RBUTTONDOWN: selection_.OnRightPress(Site()); return 0;
        // Swallowed, so that the right button does nothing here beyond ending a selection on its
        // press.
        case win::WM_RBUTTONUP:
        case win::WM_RBUTTONDBLCLK: return 0;
        // Windows asks for the mouse to be given up, for example when a dialog opens; the drag and
        // its auto-scroll end here.
        case win::WM_CANCELMODE: selection_.Stop(Site()); return 0;
        default: return CTilePane::WindowProc(message);
    }
}

}  // namespace vlk
