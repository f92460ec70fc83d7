/*
 * Runs the drag shared by the resize bars and the split boxes. A press captures the mouse, gets a
 * tracker from the derived class and puts the control into drag mode; moves go to the tracker, and
 * a release ends the drag and lets the tracker commit. A non-null tracker_ is what marks a drag as
 * running. The manager holds a pointer to the window being dragged, which has to be cleared before
 * that window goes. Tracker positions are in the control's client coordinates, not this window's.
 */
#include "control/window/tiles/tile_split_wnd.h"

#include "control/core/shell/control_events.h"
#include "control/core/shell/vireon_control.h"
#include "control/window/tiles/line_tracker.h"
#include "control/window/tiles/pane_manager.h"
#include "platform/win/cursors.h"
#include "platform/win/input_state.h"
#include "platform/win/windows.h"

namespace vlk {

namespace gfx = plat::gfx;
namespace win = plat::win;

namespace {

int32_t liveSplitWindows = 0;

// Whether the window or one of its descendants waits for painting. A hidden window paints only
// once shown: it is not waited for.
bool WaitsForPainting(win::WindowHandle window) {
    // Returning here also skips the descendants, which cannot be seen while their parent is
    // hidden.
    if (!win::IsWindowVisible(window)) return false;
    if (win::GetUpdateRect(window)) return true;
    for (const win::WindowHandle child : win::GetChildren(window)) {
        if (WaitsForPainting(child)) return true;
    }
    return false;
}

}  // namespace

CTileSplitWnd::CTileSplitWnd(int32_t orientation, CPaneManager* manager)
    : orientation_(orientation), manager_(manager) {
    ++liveSplitWindows;
}

CTileSplitWnd::~CTileSplitWnd() {
    // Keeps the manager from holding a pointer to a deleted window.
    if (manager_ != nullptr && manager_->GetTrackingSplit() == this) manager_->SetTrackingSplit(nullptr);
    --liveSplitWindows;
}

int32_t CTileSplitWnd::LiveCount() { return liveSplitWindows; }

// The object deletes itself, so it must have been made with new, and nothing may use it after this
// call.
void CTileSplitWnd::OnFinalRelease() { delete this; }

// 0 when there is no manager or the manager has no control; callers test for that before
// converting points.
win::WindowHandle CTileSplitWnd::GetControlWindow() const {
    const CVireonControl* control = manager_ != nullptr ? manager_->GetControl() : nullptr;
    return control != nullptr ? control->GetWindow() : 0;
}

std::optional<gfx::Point> CTileSplitWnd::ToControl(gfx::Point client) const {
    const win::WindowHandle control = GetControlWindow();
    const std::optional<gfx::Point> screen = control != 0 ? win::ClientToScreen(GetHandle(), client) : std::nullopt;
    return screen ? win::ScreenToClient(control, *screen) : std::nullopt;
}

std::optional<gfx::Point> CTileSplitWnd::CursorInControl() const {
    const win::WindowHandle control = GetControlWindow();
    return control != 0 ? win::ScreenToClient(control, win::GetCursorPos()) : std::nullopt;
}

void CTileSplitWnd::SetSplitCursor() const {
    const uint32_t id = SplitCursorId();
    // The cursor is registered before it is loaded by the same id.
    win::AddCursorResource(id);
    static_cast<void>(win::SetCursor(win::LoadCursor(id)));
}

void CTileSplitWnd::StartDrag() {
    if (tracker_ != nullptr) return;
    CVireonControl* control = manager_ != nullptr ? manager_->GetControl() : nullptr;
    const win::WindowHandle window = GetControlWindow();
    if (control == nullptr || window == 0) return;
    savedMode_ = control->GetFunctionMode();
    // Only normal mode lets a drag start, so a second split window of the same control cannot
    // begin one while this one is in drag mode.
    if (savedMode_ != kNormalMode || WaitsForPainting(window)) return;
    // Captured before the tracker is made, so that moves and the release still arrive once the
    // cursor has left this narrow window.
    static_cast<void>(win::SetCapture(GetHandle()));
    tracker_ = CreateTracker();
    const std::optional<gfx::Point> at = CursorInControl();
    if (tracker_ == nullptr || !at) {
        DropTracker();
        // The mode has not been changed yet, so this sends no unlock event for a lock that was
        // never sent.
        EndDrag(false);
        return;
    }
    // The line is positioned before it is shown, so it first appears under the cursor.
    tracker_->MoveTo(at->x, at->y);
    tracker_->Show();
    manager_->SetTrackingSplit(this);
    static_cast<void>(control->SetFunctionMode(kDragMode));
    control->FireEventValues(event_id::kLock, {1, 0});
}

void CTileSplitWnd::EndDrag(bool confirm) {
    if (GetHandle() != 0 && win::GetCapture() == GetHandle()) static_cast<void>(win::ReleaseCapture());
    // Taken out first: the commit may reach this window again (a command ending the drag).
    std::unique_ptr<CLineTracker> tracker = std::move(tracker_);
    if (tracker != nullptr) {
        // The line is taken off the screen before the commit can change the layout beneath it.
        tracker->Hide();
        const std::optional<gfx::Point> at = CursorInControl();
        // The commit uses where the cursor is now, not the point in the message. If that cannot be
        // had, the drag ends without a commit.
        if (confirm && at) static_cast<void>(tracker->End(at->x, at->y));
    }
    CVireonControl* control = manager_ != nullptr ? manager_->GetControl() : nullptr;
    // The saved mode is restored only if drag mode is still on. That pairs each unlock with a lock
    // and leaves alone a mode set by something else meanwhile.
    if (control != nullptr && control->GetFunctionMode() == kDragMode) {
        static_cast<void>(control->SetFunctionMode(savedMode_));
        control->FireEventValues(event_id::kLock, {0, 0});
    }
    if (manager_ != nullptr && manager_->GetTrackingSplit() == this) manager_->SetTrackingSplit(nullptr);
}

// Drops the drag without committing. The mode and the manager's pointer are left as they are, so
// EndDrag must follow.
void CTileSplitWnd::DropTracker() {
    tracker_.reset();  // erases the line
    if (GetHandle() != 0 && win::GetCapture() == GetHandle()) static_cast<void>(win::ReleaseCapture());
}

intptr_t CTileSplitWnd::WindowProc(const win::Message& message) {
    switch (message.message) {
        case win::WM_LBUTTONDOWN: StartDrag(); return 0;
        case win::WM_LBUTTONUP: EndDrag(true); return 0;
        case win::WM_MOUSEMOVE:
            if (tracker_ == nullptr) {
                if (IsNormalFunctionMode(manager_)) {
                    SetSplitCursor();
                } else {
                    static_cast<void>(win::SetCursor(win::LoadCursor(win::IDC_ARROW)));
                }
            } else if ((message.wParam & win::MK_LBUTTON) != 0) {
                if (const std::optional<gfx::Point> at = ToControl(win::UnpackPointParam(message.lParam))) {
                    tracker_->MoveTo(at->x, at->y);
                }
            }
            return 0;
        // Reports the cursor as handled; otherwise the default handling could replace the one set
        // on each move.
        case win::WM_SETCURSOR: return 1;
        case win::WM_DESTROY:
            // A window going mid-drag takes its drag along, committing nothing.
            if (tracker_ != nullptr) EndDrag(false);
            break;
        default: break;
    }
    return WindowObject::WindowProc(message);
}

}  // namespace vlk
