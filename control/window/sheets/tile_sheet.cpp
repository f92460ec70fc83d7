#include "control/window/sheets/tile_sheet.h"

#include <new>
#include <optional>

#include "control/core/shell/frame_ui_helper.h"
#include "control/core/shell/vireon_control.h"
#include "control/document/document_engine.h"
#include "control/editing/edit_controller_site.h"
#include "control/editing/edit_mouse.h"
#include "control/editing/edit_public.h"
#include "control/view/canvas/rir_canvas.h"
#include "control/view/panes/vire_view_packet.h"
#include "control/window/ime/ime_helper.h"
#include "control/window/sheets/delay_object.h"
#include "control/window/sheets/sheet_drop_files.h"
#include "control/window/sheets/sheet_paint_context.h"
#include "control/window/sheets/vire_ruler_gauge.h"
#include "control/window/tiles/control_panes.h"
#include "control/window/tiles/pane_manager.h"
#include "control/window/tiles/split_operation.h"
#include "control/window/tiles/tile_child.h"
#include "platform/util/word_packing.h"
#include "platform/win/cursors.h"
#include "platform/win/input_state.h"
#include "platform/win/tip_control.h"
#include "platform/win/window_dc.h"
#include "platform/win/windows.h"

namespace vlk {

using plat::gfx::Point;
using plat::gfx::Rect;
using plat::gfx::Size;

namespace {

// Sheets alive in the process (user-interface thread only).
int32_t liveSheets = 0;

// Whether a press or double click of the left button, or any click of the right button, on the
// sheet goes on to the editing controller or the control window: always on the active tile's
// sheet; on another tile's only while the pane manager lets the caret jump between panes and no
// macro is being recorded.
bool ClickReachesController(const CVireonControl* control, const CTileSheet& sheet) {
    const CPaneManager* manager = control != nullptr ? GetPaneManager(control) : nullptr;
    if (manager == nullptr) return true;
    if (sheet.GetTile() != nullptr && manager->GetActiveTile() == sheet.GetTile()) return true;
    return !manager->GetForbidJump() && !control->IsMacroRecording();
}

// The control window sees each button and move of a sheet first (kinds of
// CEditMouse::ForwardMouseMessage); true when its handler kept the event.
constexpr int32_t kForwardedPress = 1;
constexpr int32_t kForwardedDoubleClick = 2;
constexpr int32_t kForwardedRelease = 3;
constexpr int32_t kForwardedMove = 7;
bool ControlWindowTakes(CEditPublic& root, int32_t kind, plat::win::WindowHandle sheet, Point point, uint32_t keys) {
    return root.GetMouse().ForwardMouseMessage(kind, sheet, point, keys) != 0;
}

// In split mode (function mode 15) a move with the left button down belongs to the running split
// operation, in the control window's client coordinates; the editing controller never sees it.
bool GivesMoveToSplitMode(const CVireonControl* control, plat::win::WindowHandle sheet, Point point, uintptr_t keys) {
    constexpr int32_t kSplitMode = 15;
    if (control == nullptr || control->GetFunctionMode() != kSplitMode || (keys & plat::win::MK_LBUTTON) == 0) {
        return false;
    }
    CSplitOperation* operation = CSplitOperation::Of(*control);
    const std::optional<Point> screen = plat::win::ClientToScreen(sheet, point);
    const std::optional<Point> inControl =
        screen && control->GetWindow() != 0 ? plat::win::ScreenToClient(control->GetWindow(), *screen) : std::nullopt;
    if (operation != nullptr && inControl) operation->OnMove(inControl->x, inControl->y);
    return true;
}

// Button 1 of a sheet goes to the editing controller once the control window has let it pass; a
// move while the edit root's mouse holds the capture follows the drag. False when the message is
// not the edit root's.
bool RouteToEditRoot(const CVireonControl* control, CTileSheet& sheetObject, const plat::win::Message& message) {
    using namespace plat::win;
    const WindowHandle sheet = sheetObject.GetHandle();
    CEditPublic* root = control != nullptr ? FindEditRoot(*control) : nullptr;
    if (root == nullptr) return false;
    const Point point = UnpackPointParam(message.lParam);
    const auto keys = static_cast<uint32_t>(message.wParam);
    IEditControllerSite& controller = root->ControllerSite();
    switch (message.message) {
        case WM_LBUTTONDOWN: {
            if (ControlWindowTakes(*root, kForwardedPress, sheet, point, keys)) return true;
            // The press takes the keyboard focus to the control; in a pane the caret may not jump
            // to, that is all it does.
            if (control->GetWindow() != 0) static_cast<void>(SetFocus(control->GetWindow()));
            const Point origin = sheetObject.GetOrigin();
            if (ClickReachesController(control, sheetObject)) static_cast<void>(controller.LeftButtonDown(sheet, point, keys));
            // A press that scrolled the view (the caret brought into it) left the pointer over
            // something else than what was clicked.
            if (sheetObject.GetOrigin() == origin) sheetObject.AfterClick(point);
            return true;
        }
        case WM_LBUTTONUP:
            if (!ControlWindowTakes(*root, kForwardedRelease, sheet, point, keys)) {
                static_cast<void>(controller.LeftButtonUp(sheet, point, keys));
            }
            return true;
        case WM_LBUTTONDBLCLK:
            if (!ControlWindowTakes(*root, kForwardedDoubleClick, sheet, point, keys) &&
                ClickReachesController(control, sheetObject)) {
                static_cast<void>(controller.LeftButtonDoubleClick(sheet, point, keys));
            }
            return true;
        case WM_RBUTTONDOWN:
        case WM_RBUTTONUP:
        case WM_RBUTTONDBLCLK: {
            // The control window handles the right button, with the point in its client
            // coordinates; in a pane the caret may not jump to, the click is dropped.
            const WindowHandle window = control->GetWindow();
            const std::optional<Point> screen = ClientToScreen(sheet, point);
            const std::optional<Point> inControl = screen && window != 0 ? ScreenToClient(window, *screen) : std::nullopt;
            if (inControl && ClickReachesController(control, sheetObject)) {
                static_cast<void>(SendMessage(window, message.message, message.wParam, PackPointParam(*inControl)));
            }
            return true;
        }
        case WM_MOUSEMOVE:
            if (ControlWindowTakes(*root, kForwardedMove, sheet, point, keys)) return true;
            if (root->GetMouse().GetCaptureBits() != 0) return root->GetMouse().TrackMouseMove(sheet, point, keys) != 0;
            // A free move chooses the cursor for what lies under the pointer.
            sheetObject.UpdateCursor(keys, point);
            return false;
        default: return false;
    }
}

}  // namespace

CTileSheet::CTileSheet(CVireViewPacket* packet) : CTilePane(packet) { ++liveSheets; }

CTileSheet::~CTileSheet() {
    DeleteDelayObject();
    DeleteDeferredAccumulator();
    --liveSheets;
}

int32_t CTileSheet::LiveSheetCount() { return liveSheets; }

int32_t CTileSheet::Create(const Rect& rect, plat::win::WindowHandle parent, int32_t id) {
    canvas_.reset(new (std::nothrow) CRirCanvas());
    if (canvas_ == nullptr) return 0;
    (void)canvas_->Open(nullptr, nullptr);
    if (!CreateWindowObject(kSheetClassName, kSheetWindowStyle, rect, parent, id)) return 0;
    if (const CVireonControl* control = GetControl()) AcceptDroppedFiles(DocumentTakesDroppedFiles(*control));
    if (auto dc = plat::win::WindowDC::Get(GetHandle())) {
        if (canvas_->AttachDC(DeviceContext{&dc->GetDevice(), dc->GetSurface()}) != 0) {
            (void)canvas_->SetMapping(kMappingHundredthMm);
            const auto [x, y] = GetViewPacket() != nullptr ? GetViewPacket()->GetZoomScale() : std::pair{1000, 1000};
            (void)canvas_->SetScale(x, y);
            canvas_->DetachDC();
        }
    }
    return 1;
}

void CTileSheet::SetCurrentPage(const DrawHint& /*hint*/) {}

void CTileSheet::GetCurrentPage(DrawHint& hint) { hint = DrawHint{}; }

int32_t CTileSheet::PageAtPoint(int32_t /*x*/, int32_t /*y*/, DrawHint& hint) {
    hint = DrawHint{};
    return 1;
}

Size CTileSheet::GetPageExtent(const DrawHint* /*hint*/) { return GetClientExtent(); }

int32_t CTileSheet::PageToDevicePoint(const DrawHint* /*hint*/, int32_t x, int32_t y, Point& out) {
    return LogicalToDevicePoint(Point{x, y}, out);
}

int32_t CTileSheet::DeviceToPagePoint(const DrawHint* /*hint*/, int32_t x, int32_t y, Point& out) {
    return DeviceToLogicalPoint(Point{x, y}, out);
}

int32_t CTileSheet::OnSettingsChanged(const CTilePacket& /*old*/) {
    (void)plat::win::InvalidateRect(GetHandle(), nullptr);
    return 1;
}

int32_t CTileSheet::Paint(const DeviceContext* /*dc*/, const Rect* rect, int32_t grow, int32_t /*offscreen*/) {
    Rect logical;
    Rect device;
    if (rect == nullptr) {
        (void)plat::win::InvalidateRect(GetHandle(), nullptr);
    } else if (PaintRects(rect, grow, logical, device)) {
        (void)plat::win::InvalidateRect(GetHandle(), &device);
    }
    return 1;
}

void CTileSheet::CollectVisiblePages(std::vector<DrawHint>& /*list*/) {}

Size CTileSheet::GetScrollUnits() {
    const auto client = plat::win::GetClientRect(GetHandle());
    if (!client || stepDivisor <= 0) return {};
    return {client->right / stepDivisor, client->bottom / stepDivisor};
}

void CTileSheet::SheetToPaperPoint(const DrawHint* /*hint*/, Point point, Point& out) { out = point; }

void CTileSheet::Activate() {
    if (active_ != 0) return;
    active_ = 1;
    const CVireonControl* control = GetControl();
    DrawObjectsUncoloured(1, control != nullptr && control->GetFunctionMode() == 2 ? 1 : 0);
}

void CTileSheet::Deactivate() {
    if (active_ == 0) return;
    active_ = 0;
    const CVireonControl* control = GetControl();
    DrawObjectsColoured(1, control != nullptr && control->GetFunctionMode() == 2 ? 1 : 0);
}

int32_t CTileSheet::CreateDelayObject() {
    if (delayObject_ != nullptr) return 1;
    delayObject_.reset(new (std::nothrow) CADelayObject(*this));
    return delayObject_ != nullptr ? 1 : 0;
}

void CTileSheet::DeleteDelayObject() {
    if (delayObject_ != nullptr) (void)delayObject_->StopTimer(true);
    delayObject_.reset();
}

void CTileSheet::RecomputeLineStep() { scrollStep = 500; }

int32_t CTileSheet::ScaleValue(int32_t value) { return value; }

int32_t CTileSheet::ComputeFitRect(DrawHint& /*hint*/, Rect& /*rect*/, int32_t /*flag*/) { return 0; }

void CTileSheet::ApplyScaleToRulers() {
    CTileChild* tile = GetTile();
    int32_t x = 1000;
    int32_t y = 1000;
    if (tile == nullptr || GetCanvasScale(x, y) == 0) return;
    for (const plat::win::WindowHandle child : plat::win::GetChildren(tile->GetHandle())) {
        auto* gauge = dynamic_cast<CVireRulerGauge*>(plat::win::WindowObject::FromHandle(child));
        if (gauge != nullptr) (void)gauge->SetScale(x, y);  // 0: the same pair, nothing to do
    }
}

void CTileSheet::SetZoomFromScale(int32_t scale) {
    if (CViewSettings* settings = GetViewSettings()) settings->Current().zoom = scale / 10;
}

int32_t CTileSheet::BeginDeferredUpdate() {
    if (deferredMode_ != 0) return 0;
    deferredMode_ = 1;
    return 1;
}

int32_t CTileSheet::EndDeferredUpdate() {
    deferredMode_ = 0;
    PaintDeferredArea();
    DeleteDeferredAccumulator();
    return 1;
}

intptr_t CTileSheet::WindowProc(const plat::win::Message& message) {
    using namespace plat::win;
    if (message.message >= WM_MOUSEMOVE && message.message <= WM_MBUTTONDBLCLK) {
        const CVireonControl* control = GetControl();
        if (control != nullptr && control->IsUserInterfaceDisabled()) return 0;
    }
    // While the middle button pans, the mouse never reaches the editing controller.
    if (panning_ != 0 && message.message >= WM_MOUSEMOVE && message.message <= WM_MBUTTONDBLCLK) {
        const Point point = UnpackPointParam(message.lParam);
        if (message.message == WM_MOUSEMOVE) {
            OnPanMove(static_cast<uint32_t>(message.wParam), point);
        } else if (message.message == WM_MBUTTONUP || message.message == WM_LBUTTONUP || message.message == WM_RBUTTONUP) {
            EndPanning();
        }
        return 0;
    }
    switch (message.message) {
        case WM_MBUTTONDOWN:
            OnMButtonDown(UnpackPointParam(message.lParam));
            return 0;
        case WM_SIZE: {
            const intptr_t result = CTilePane::WindowProc(message);
            OnSize();
            return result;
        }
        case WM_SHOWWINDOW: {
            const intptr_t result = CTilePane::WindowProc(message);
            const CVireonControl* control = GetControl();
            if (message.wParam != 0 && control != nullptr && control->GetFrameUIHelper() != nullptr) {
                control->GetFrameUIHelper()->RepositionFrames();
            }
            return result;
        }
        case WM_LBUTTONUP:
            // The drag ends: so does its auto-scroll.
            StopAutoScroll();
            [[fallthrough]];
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
        case WM_RBUTTONDOWN:
        case WM_RBUTTONUP:
        case WM_RBUTTONDBLCLK:
            // A click on the composition goes to the input method first.
            if (CImeHelper* ime = GetImeHelper(GetControl());
                ime != nullptr && ime->OnSheetMouseMessage(*this, message.message, message.wParam, message.lParam)) {
                return 0;
            }
            if (RouteToEditRoot(GetControl(), *this, message)) return 0;
            break;
        case WM_MOUSEMOVE:
            // A move over the composition goes to the input method first.
            if (CImeHelper* ime = GetImeHelper(GetControl());
                ime != nullptr && ime->OnSheetMouseMessage(*this, message.message, message.wParam, message.lParam)) {
                return 0;
            }
            if (GivesMoveToSplitMode(GetControl(), GetHandle(), UnpackPointParam(message.lParam), message.wParam)) return 0;
            if (RouteToEditRoot(GetControl(), *this, message)) return 0;
            break;
        case WM_DROPFILES:
            OnDropFiles(message.wParam);
            return 0;
        case WM_HSCROLL:
            OnHScroll(plat::LowHalf(message.wParam), plat::HighHalf(message.wParam), static_cast<WindowHandle>(message.lParam));
            return 0;
        case WM_VSCROLL:
            OnVScroll(plat::LowHalf(message.wParam), plat::HighHalf(message.wParam), static_cast<WindowHandle>(message.lParam));
            return 0;
        case WM_MOUSEWHEEL:
            return OnWheel(plat::LowHalf(message.wParam), static_cast<int16_t>(plat::HighHalf(message.wParam)));
        case WM_SETCURSOR:
            return OnSetCursor(static_cast<WindowHandle>(message.wParam)) ? 1 : 0;
        case WM_TIMER:
            if (message.wParam == kDelayTimerId && delayObject_ != nullptr) {
                DelayedRequestTimer();
                return 0;
            }
            if (message.wParam >= kAutoScrollUp && message.wParam <= kAutoScrollRight) {
                if (message.wParam == autoScrollTimer_) AutoScrollStep(message.wParam);
                return 0;
            }
            if (message.wParam == kPanTimerId && panning_ != 0) {
                if (const auto point = ScreenToClient(GetHandle(), GetCursorPos())) PanStep(*point);
                return 0;
            }
            break;
        case WM_DESTROY:
            EndPanning();
            StopAutoScroll();
            RemoveLinkTip();
            ReleasePaintContext();
            break;
        default:
            break;
    }
    return CTilePane::WindowProc(message);
}

void CTileSheet::OnSize() {
    if (delayObject_ != nullptr) (void)delayObject_->StopTimer(false);
    ReleasePaintContext();
}

}  // namespace vlk
