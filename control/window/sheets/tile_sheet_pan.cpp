// Middle-button panning of a sheet: the press sets the anchor, a move with the button held steps
// the view toward the pointer's side of it at a speed that grows with the distance, and the pan
// timer keeps stepping while the pointer stays.

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "control/core/shell/vireon_control.h"
#include "control/window/sheets/pan_mark.h"
#include "control/window/sheets/sheet_numbers.h"
#include "control/window/sheets/tile_sheet.h"
#include "control/window/tiles/control_panes.h"
#include "control/window/tiles/pane_manager.h"
#include "control/window/tiles/tile_child.h"
#include "platform/win/cursors.h"
#include "platform/win/input_state.h"
#include "platform/win/messages.h"
#include "platform/win/system_settings.h"
#include "platform/win/windows.h"

namespace vlk {

namespace {

// Within this distance of the anchor the view stands still.
constexpr int32_t kPanDeadZone = 5;
// The shortest time between steps.
constexpr uint32_t kShortestPanInterval = 10;
// The control's pan cursors: left, near the anchor across, up, down, near the anchor along
// the height, right.
constexpr uint32_t kPanCursorLeft = 291;
// The ids from left (291) to right (296) have to stay consecutive, because ShowPanCursor registers
// them as one run.
constexpr uint32_t kPanCursorStillAcross = 292;
constexpr uint32_t kPanCursorUp = 293;
constexpr uint32_t kPanCursorDown = 294;
constexpr uint32_t kPanCursorStill = 295;
constexpr uint32_t kPanCursorRight = 296;

void ShowPanCursor(uint32_t id) {
    // The pan cursors join the platform's table on first use.
    static const bool registered = [] {
        for (uint32_t n = kPanCursorLeft; n <= kPanCursorRight; ++n) plat::win::AddCursorResource(n);
        return true;
    }();
    static_cast<void>(registered);
    // An id of 0, which GetPanCursorId gives when there is no pan axis, leaves the present cursor
    // alone.
    if (const plat::win::CursorHandle cursor = id != 0 ? plat::win::LoadCursor(id) : 0) {
        static_cast<void>(plat::win::SetCursor(cursor));
    }
}

}  // namespace

// Milliseconds to wait per pixel, falling exponentially with the distance from the anchor: about
// 226 at 5 pixels, 10 at 60 and a third of a millisecond at 120. PanStep turns values too short
// for the timer into larger steps.
double PanInterval(int32_t distance) { return 300.0 / std::pow(30.0, distance / 60.0); }

// Measures along the pan axis only, so drifting sideways does not change the speed. The difference
// is taken in 64 bits so that far apart coordinates cannot overflow. Without an axis the result is
// 0, which lies in the dead zone and makes PanStep stop.
int32_t CTileSheet::PanDistance(plat::gfx::Point point) const {
    const plat::gfx::Point anchor = GetPanAnchor();
    switch (GetPanAxis()) {
        case PanAxis::kVertical: return SheetClamp32(std::abs(int64_t{point.y} - anchor.y));
        case PanAxis::kHorizontal: return SheetClamp32(std::abs(int64_t{point.x} - anchor.x));
        case PanAxis::kNone: break;
    }
    return 0;
}

// The amount is unsigned in meaning; the side of the anchor the pointer is on gives the direction.
// The other coordinate goes through as it is, and ScrollToSynced limits the target to the scroll
// range.
void CTileSheet::PanScrollBy(plat::gfx::Point point, int32_t amount) {
    const plat::gfx::Point anchor = GetPanAnchor();
    const plat::gfx::Point origin = GetOrigin();
    switch (GetPanAxis()) {
        case PanAxis::kVertical: {
            const int64_t dy = point.y < anchor.y ? -int64_t{amount} : amount;
            ScrollToSynced(origin.x, SheetClamp32(origin.y + dy), 0, 1);
            break;
        }
        case PanAxis::kHorizontal: {
            const int64_t dx = point.x < anchor.x ? -int64_t{amount} : amount;
            ScrollToSynced(SheetClamp32(origin.x + dx), origin.y, 0, 1);
            break;
        }
        case PanAxis::kNone: break;
    }
}

uint32_t CTileSheet::GetPanCursorId(plat::gfx::Point point) const {
    const plat::gfx::Point anchor = GetPanAnchor();
    const bool still = PanDistance(point) < kPanDeadZone;
    switch (GetPanAxis()) {
        case PanAxis::kVertical: return still ? kPanCursorStill : (point.y < anchor.y ? kPanCursorUp : kPanCursorDown);
        case PanAxis::kHorizontal:
            return still ? kPanCursorStillAcross : (point.x < anchor.x ? kPanCursorLeft : kPanCursorRight);
        case PanAxis::kNone: break;
    }
    return 0;
}

void CTileSheet::OnMButtonDown(plat::gfx::Point point) {
    const CVireonControl* control = GetControl();
    // While this sheet holds the capture a further press is ignored, so the anchor cannot jump in
    // the middle of a drag.
    if (plat::win::GetCapture() == GetHandle() || control == nullptr || !control->HasHostSession()) return;
    StartPanning(point);
}

void CTileSheet::StartPanning(plat::gfx::Point point) {
    CPaneManager* manager = GetPaneManager(GetControl());
    CTileChild* tile = GetTile();
    if (manager != nullptr && tile != nullptr && manager->GetActiveTile() != tile) {
        static_cast<void>(manager->ActivateTile(tile->GetHandle()));
    }
    // Only the state is set here. Capture, mark and timer wait for the first move with the button
    // held, in OnPanMove.
    panning_ = 1;
    panAnchor_ = point;
}

void CTileSheet::OnPanMove(uint32_t keyFlags, plat::gfx::Point point) {
    // A move without the button means the release went unseen, so the pan ends here. EndPanning
    // does nothing if no pan is on.
    if ((keyFlags & plat::win::MK_MBUTTON) == 0) {
        EndPanning();
        return;
    }
    if (plat::win::GetCapture() == 0) static_cast<void>(plat::win::SetCapture(GetHandle()));
    // With a timer pending, the next step belongs to the timer; stepping here too would make the
    // speed depend on how many move messages arrive. In the dead zone no timer is left running, so
    // each move tries again.
    if (panTimerId_ == 0) {
        ShowPanMark();
        PanStep(point);
    }
}

uint32_t CTileSheet::GetPanMarkBitmapId() const {
    switch (GetPanAxis()) {
        case PanAxis::kVertical: return kPanMarkVertical;
        case PanAxis::kHorizontal: return kPanMarkHorizontal;
        case PanAxis::kNone: break;
    }
    return 0;
}

void CTileSheet::ShowPanMark() {
    if (panMarkShown_ != 0) return;
    InvertPanMark(GetHandle(), panAnchor_, GetPanMarkBitmapId());
    panMarkShown_ = 1;
}

// Hiding makes the same InvertPanMark call as showing, so the anchor and the axis must not change
// while the mark is shown, or the old mark would stay on the sheet.
void CTileSheet::HidePanMark() {
    if (panMarkShown_ == 0) return;
    InvertPanMark(GetHandle(), panAnchor_, GetPanMarkBitmapId());
    panMarkShown_ = 0;
}

// The fields are cleared before the capture is released, because ReleaseCapture sends
// WM_CAPTURECHANGED at once and a nested call must find the pan already over. Clearing
// panStepTime_ keeps the next pan from starting with this one's delay.
void CTileSheet::EndPanning() {
    if (panning_ == 0) return;
    if (panTimerId_ != 0) static_cast<void>(plat::win::KillTimer(GetHandle(), panTimerId_));
    panTimerId_ = 0;
    HidePanMark();
    panning_ = 0;
    panStepTime_ = 0;
    if (plat::win::GetCapture() == GetHandle()) static_cast<void>(plat::win::ReleaseCapture());
}

// Makes one step and arms the timer for the next. The old timer is killed first, so at most one is
// pending, and a return in the dead zone leaves the view at rest until the pointer moves.
void CTileSheet::PanStep(plat::gfx::Point point) {
    if (panTimerId_ != 0) static_cast<void>(plat::win::KillTimer(GetHandle(), panTimerId_));
    panTimerId_ = 0;
    ShowPanCursor(GetPanCursorId(point));
    const int32_t distance = PanDistance(point);
    if (distance < kPanDeadZone) return;
    const double interval = PanInterval(distance);
    const auto whole = static_cast<uint32_t>(interval);
    const auto client = plat::win::GetClientRect(GetHandle());
    // At least 1 even without a client rectangle, so the catch-up amount below cannot drop to 0.
    const auto height = static_cast<int32_t>(client ? std::clamp<int64_t>(client->Height(), 1, INT32_MAX) : 1);
    int32_t amount = 1;
    uint32_t next = kShortestPanInterval;
    if (whole >= panStepTime_) {
        // The time the last step took is taken off the wait: an interval of 225 after a step of 40
        // ms waits 185 ms.
        next = std::max(whole - panStepTime_, kShortestPanInterval);
    } else {
        // The last step took longer than the interval: catch up by more pixels at once.
        amount = interval > 0 ? static_cast<int32_t>(std::min(panStepTime_ / interval, static_cast<double>(height))) : height;
    }
    // The measured time takes in hiding the mark, scrolling with its painting, and showing the
    // mark again. A slow repaint thus leads to larger steps: 16 ms at a distance of 120 gives 48
    // pixels next time.
    const uint32_t start = plat::win::GetTickCount();
    // The mark stays at the anchor while the view moves under it.
    const bool marked = IsPanMarkShown();
    // Scrolling shifts the pixels already in the window, so a mark left on would travel with them
    // and the next inversion at the anchor would not remove it.
    HidePanMark();
    PanScrollBy(point, amount);
    if (marked) ShowPanMark();
    panStepTime_ = plat::win::GetTickCount() - start;
    // SetTimer gives 0 on failure, which OnPanMove reads as no timer, so the next move steps
    // again.
    panTimerId_ = plat::win::SetTimer(GetHandle(), kPanTimerId, next);
}

}  // namespace vlk
