#include "control/window/sheets/draft_space_window.h"

#include <memory>

#include "control/core/shell/control_events.h"
#include "control/core/shell/vireon_control.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_public.h"
#include "control/editing/range_unit.h"
#include "control/view/panes/draw_hint.h"
#include "control/view/panes/pane_ids.h"
#include "control/view/panes/view_settings.h"
#include "control/view/panes/vire_view_packet.h"
#include "control/window/sheets/draft_sheet_base.h"
#include "control/window/sheets/sheet_cursor.h"
#include "control/window/tiles/tile_child.h"
#include "platform/win/input_state.h"
#include "platform/win/messages.h"
#include "platform/win/window_dc.h"
#include "platform/win/windows.h"

namespace vlk {

namespace {

namespace win = plat::win;
using plat::gfx::Point;
using plat::gfx::Rect;

// Function modes that select here: text editing and range selection.
constexpr int32_t kTextMode = 1;
constexpr int32_t kRangeMode = 4;
// The window's cursor resource.
constexpr uint32_t kSpaceCursor = 102;
// How far inside the strip's top and bottom a drag scrolls the partner.
constexpr int32_t kScrollInset = 5;
// The range units that let range selection begin a range here.
constexpr uint32_t kSelectableUnits = 0x1C;
// xvlRangeStatusChanged of range selection: begun, ended, ended with Ctrl, given up, and the
// control's own ranges opened or dropped.
constexpr int32_t kRangeSelection = 2;
constexpr int32_t kControlRanges = 1;
constexpr int32_t kBegun = 1;
constexpr int32_t kEnded = 2;
constexpr int32_t kEndedWithCtrl = 3;
constexpr int32_t kGivenUp = 0;
constexpr int32_t kCancelledWhileCapturing = 4;
constexpr int32_t kOpened = 1;
constexpr int32_t kDropped = 2;

bool Held(uint32_t keys, uint32_t key) { return (keys & key) != 0; }

// Whether range selection may begin a range here: a caret that restricts no unit allows all.
bool AllowsLineUnits(const CEditCaret& caret) {
    const uint32_t units = caret.GetEnabledUnits() == 0 ? 0xFFFFu : caret.GetEnabledUnits();
    return (units & kSelectableUnits) != 0;
}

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
    const win::PaintInfo paint = win::BeginPaint(GetHandle());
    const std::unique_ptr<win::WindowDC> dc = win::WindowDC::Get(GetHandle());
    const CViewSettings* settings = GetViewSettings();
    if (dc == nullptr || settings == nullptr) return;
    static_cast<void>(dc->GetDevice().FillRect(paint.rect, settings->Current().backColor));
}

bool CADSpaceWnd::PlaceCaretAtLine(CEditPublic& root, Point point, bool follow) {
    CADSheetBase* partner = PartnerSheet();
    if (partner == nullptr) return false;
    const std::optional<Point> screen = win::ClientToScreen(GetHandle(), point);
    const std::optional<Point> there = screen ? win::ScreenToClient(partner->GetHandle(), *screen) : std::nullopt;
    Point logical;
    if (!there || partner->DeviceToLogicalPoint(*there, logical) == 0) return false;
    // The caret shows where the text it goes into is shown.
    const DrawHint pane{partner->GetPaneKind(), 0};
    partner->SetCurrentPage(pane);
    // The line's start: the column's left edge, level with the point.
    const CEditMouse::CPagePoint at{pane.area, {0, logical.y}};
    CEditMouse& mouse = root.GetMouse();
    return (follow ? mouse.TrackCaretToPoint(at) : mouse.PlaceCaretAtPoint(at)) != 0;
}

void CADSpaceWnd::SelectBy(CEditPublic& root, int32_t type) {
    CEditCaret& caret = root.GetCaret();
    if (caret.HasRange()) {
        static_cast<void>(caret.SetRangeType(type));
    } else {
        static_cast<void>(caret.BeginRange(type));
    }
}

void CADSpaceWnd::StartCapturing() {
    capturing_ = 1;
    static_cast<void>(win::SetCapture(GetHandle()));
}

void CADSpaceWnd::StopCapturing() {
    StopAutoScroll();
    if (capturing_ == 0) return;
    capturing_ = 0;
    if (win::GetCapture() == GetHandle()) static_cast<void>(win::ReleaseCapture());
}

void CADSpaceWnd::OnLButtonDown(uint32_t keys, Point point) {
    CVireonControl* control = GetControl();
    CEditPublic* root = EditRoot();
    if (control == nullptr || root == nullptr) return;
    CEditMouse& mouse = root->GetMouse();
    mouse.TrackButton(1, mouse_event::kPress, GetHandle(), point, keys);
    CEditCaret& caret = root->GetCaret();
    const bool triple = mouse.GetButtonRecord(1).state == button_state::kTripleClicked;
    switch (control->GetFunctionMode()) {
        case kTextMode:
            if (Held(keys, win::MK_CONTROL) && caret.HasRange() && !triple) {
                static_cast<void>(mouse.FinishRange());
            } else if (!(Held(keys, win::MK_SHIFT) && caret.HasRange()) && !triple) {
                mouse.CancelRangeOnClick();
            }
            if (!PlaceCaretAtLine(*root, point, false)) return;
            if (triple) {
                // A third click selects by pages.
                const bool begins = !caret.HasRange();
                SelectBy(*root, CRangeUnit::kTypePages);
                if (begins) control->FireEventValues(event_id::kRangeUnitChanged, {CRangeUnit::kTypePages});
            } else {
                SelectBy(*root, CRangeUnit::kTypeLines);
            }
            StartCapturing();
            return;
        case kRangeMode:
            if (!PlaceCaretAtLine(*root, point, false)) return;
            if (caret.HasRange()) {
                static_cast<void>(caret.SetRangeType(CRangeUnit::kTypeLines));
            } else if (AllowsLineUnits(caret) &&
                       caret.BeginRange(CRangeUnit::kTypeLines) != 0) {
                control->FireEventValues(event_id::kRangeStatusChanged, {kRangeSelection, kBegun});
            } else {
                return;
            }
            StartCapturing();
            return;
        default: return;
    }
}

void CADSpaceWnd::OnLButtonDblClk(uint32_t keys, Point point) {
    CVireonControl* control = GetControl();
    CEditPublic* root = EditRoot();
    if (control == nullptr || root == nullptr) return;
    root->GetMouse().TrackButton(1, mouse_event::kDoubleClick, GetHandle(), point, keys);
    CEditCaret& caret = root->GetCaret();
    const int32_t mode = control->GetFunctionMode();
    if ((mode != kTextMode && mode != kRangeMode) || !PlaceCaretAtLine(*root, point, false)) return;
    if (mode == kRangeMode && !caret.HasRange()) {
        if (!AllowsLineUnits(caret) || caret.BeginRange(CRangeUnit::kTypeParagraphs) == 0) return;
        control->FireEventValues(event_id::kRangeStatusChanged, {kRangeSelection, kBegun});
    } else if (mode == kTextMode) {
        SelectBy(*root, CRangeUnit::kTypeParagraphs);
    }
    StartCapturing();
}

void CADSpaceWnd::OnLButtonUp(uint32_t keys, Point point) {
    CVireonControl* control = GetControl();
    CEditPublic* root = EditRoot();
    if (control == nullptr || root == nullptr) return;
    if (capturing_ != 0) {
        const bool ended = root->GetCaret().EndRange(0) != 0;
        if (control->GetFunctionMode() == kRangeMode && ended) {
            const int32_t how = Held(keys, win::MK_CONTROL) ? kEndedWithCtrl : kEnded;
            control->FireEventValues(event_id::kRangeStatusChanged, {kRangeSelection, how});
        }
        StopCapturing();
    }
    root->GetMouse().TrackButton(1, mouse_event::kRelease, GetHandle(), point, keys);
}

void CADSpaceWnd::OnMouseMove(uint32_t keys, Point point) {
    CVireonControl* control = GetControl();
    CEditPublic* root = EditRoot();
    if (control == nullptr || root == nullptr) return;
    root->GetMouse().TrackButton(1, mouse_event::kMove, GetHandle(), point, keys);
    const std::optional<Rect> client = win::GetClientRect(GetHandle());
    if (capturing_ == 0 || !client) return;
    const Rect shrunk{client->left, client->top + kScrollInset, client->right, client->bottom - kScrollInset};
    // Only the height counts: a point beside the strip is inside it.
    if (point.y < shrunk.top || point.y >= shrunk.bottom) {
        AutoScrollToward(point, shrunk);
        return;
    }
    StopAutoScroll();
    const int32_t mode = control->GetFunctionMode();
    if (mode != kTextMode && mode != kRangeMode) return;
    CEditCaret& caret = root->GetCaret();
    const bool wasOpen = caret.HasOpenRange();
    if (!PlaceCaretAtLine(*root, point, true) || mode != kTextMode) return;
    if (caret.HasOpenRange() != wasOpen) {
        control->FireEventValues(event_id::kRangeStatusChanged, {kControlRanges, wasOpen ? kDropped : kOpened});
    }
}

void CADSpaceWnd::OnRButtonDown() {
    CVireonControl* control = GetControl();
    if (control == nullptr) return;
    if (control->GetFunctionMode() == kRangeMode) {
        const int32_t what = capturing_ != 0 ? kCancelledWhileCapturing : kGivenUp;
        control->FireEventValues(event_id::kRangeStatusChanged, {kRangeSelection, what});
    }
    StopCapturing();
}

void CADSpaceWnd::AutoScrollToward(Point point, const Rect& shrunk) {
    CADSheetBase* partner = PartnerSheet();
    if (partner == nullptr) return;
    const bool up = point.y < shrunk.top;
    const int64_t distance = up ? int64_t{shrunk.top} - point.y : int64_t{point.y} - shrunk.bottom;
    // Scrolling from outside the sheet runs only across the lines.
    partner->AutoScrollToward(up ? CTileSheet::kAutoScrollUp : CTileSheet::kAutoScrollDown, distance,
                              CTileSheet::kAutoScrollAcross);
    autoScrollTimer_ = partner->GetAutoScrollTimer();
    autoScrollInterval_ = partner->GetAutoScrollInterval();
}

void CADSpaceWnd::StopAutoScroll() {
    if (autoScrollTimer_ != 0) {
        if (CADSheetBase* partner = PartnerSheet()) partner->StopAutoScroll();
    }
    autoScrollTimer_ = 0;
    autoScrollInterval_ = 0;
}

intptr_t CADSpaceWnd::WindowProc(const plat::win::Message& message) {
    const auto keys = static_cast<uint32_t>(message.wParam);
    switch (message.message) {
        case win::WM_PAINT: Paint(); return 0;
        case win::WM_SETCURSOR: static_cast<void>(ShowSheetCursor(kSpaceCursor)); return 1;
        case win::WM_LBUTTONDOWN: OnLButtonDown(keys, win::UnpackPointParam(message.lParam)); return 0;
        case win::WM_LBUTTONDBLCLK: OnLButtonDblClk(keys, win::UnpackPointParam(message.lParam)); return 0;
        case win::WM_LBUTTONUP: OnLButtonUp(keys, win::UnpackPointParam(message.lParam)); return 0;
        case win::WM_MOUSEMOVE: OnMouseMove(keys, win::UnpackPointParam(message.lParam)); return 0;
        case win::WM_RBUTTONDOWN: OnRButtonDown(); return 0;
        case win::WM_RBUTTONUP:
        case win::WM_RBUTTONDBLCLK: return 0;
        case win::WM_CANCELMODE: StopCapturing(); return 0;
        default: return CTilePane::WindowProc(message);
    }
}

}  // namespace vlk
