// The control base's in-place activation and deactivation, and its window.
#include "control/core/olebase/vl_control.h"
#include "control/core/olebase/vl_control_parts.h"
#include "platform/win/input_state.h"
#include "platform/win/windows.h"

namespace vlk {

// Takes the control out of its UI-active and in-place states, and creates, moves, shows and
// messages its child window. DeactivateInPlace ends both states: it goes through the nested
// in-place object, which calls back into DeactivateUI here, and only then tells the site. Both
// deactivations clear their state flag before calling out to the host. Window helpers that act on
// the control's own window ask GetControlWindow first and do nothing when it returns 0.
static_assert(std::is_same_v<plat::OleWindow, plat::win::WindowHandle>);

bool CVlControl::DeactivateInPlace() {
    if (!IsInPlaceActive() || inPlaceDeactivated_) return false;
    // Both flags change before the first call out, so a nested call returns false at the check
    // above. inPlaceDeactivated_ then blocks further calls until DoVerb clears it.
    SetInPlaceActiveFlag(false);
    inPlaceDeactivated_ = true;
    CloseRunningItems(true);
    // Going through the part turns an exception from DeactivateUI into a status, so OnHide and the
    // site's notification still run.
    if (IsUIActive()) (void)parts_->inPlaceObject.UIDeactivate();
    OnHide();
    if (plat::IOleInPlaceSite* site = GetInPlaceSite()) (void)site->OnInPlaceDeactivate();
    return true;
}

void CVlControl::DeactivateUI() {
    // Items are closed even when the control is not UI active, hence the call ahead of the check.
    CloseRunningItems(false);
    if (!IsUIActive()) return;
    HideTracker();
    // Cleared before the host is called, so a re-entrant call stops at the check above.
    SetUIActiveFlag(false);
    if (plat::IOleInPlaceUIWindow* document = GetInPlaceDocWindow()) (void)document->SetActiveObject(nullptr, nullptr);
    if (plat::IOleInPlaceFrame* frame = GetInPlaceFrame()) (void)frame->SetActiveObject(nullptr, nullptr);
    RemoveFrameLevelUI();
    if (plat::IOleInPlaceSite* site = GetInPlaceSite()) (void)site->OnUIDeactivate(false);
}

// --- the items of the container document in place ---

plat::IOleInPlaceFrame* CVlControl::GetOwnFramePart() { return &parts_->inPlaceFrame; }

bool CVlControl::AllowsItemsInPlace() const {
    return allowsItemsInPlace_ && !IsOpen() && GetInPlaceSite() != nullptr && GetControlWindow() != 0;
}

bool CVlControl::IsContainerWindowVisible() const {
    const plat::OleWindow window = GetControlWindow();
    return window != 0 && plat::win::IsWindowVisible(window);
}

// Unlike DeactivateUI, this leaves the active object of the document and frame as it is and does
// not notify the site.
void CVlControl::LeaveOwnUIActive() {
    if (!IsUIActive()) return;
    HideTracker();
    SetUIActiveFlag(false);
    RemoveFrameLevelUI();
}

plat::HRESULT CVlControl::TakeBackUI() { return OnActivateInPlace(true, nullptr); }

void CVlControl::WithdrawFrameUI() {
    if (plat::IOleInPlaceFrame* frame = GetInPlaceFrame()) {
        (void)frame->SetBorderSpace(nullptr);
        (void)frame->SetMenu(0, 0, 0);
    }
}

// --- window ---

intptr_t CVlControl::WindowProc(const plat::win::Message& message) {
    // Returning -1 from WM_CREATE makes Windows abandon the creation, so a negative OnCreate
    // result ends as a failed CreateControlWindow.
    if (message.message == plat::win::WM_CREATE) return OnCreate() < 0 ? -1 : 0;
    return plat::win::DefaultWindowProc(message);
}

bool CVlControl::CreateControlWindow(plat::OleWindow parent, const plat::gfx::Rect& position,
                                     const plat::gfx::Rect& /*clip*/) {
    // A window that still has a handle is moved and shown again instead of being created twice.
    if (window_ && window_->GetHandle()) {
        if (!plat::win::MoveWindow(window_->GetHandle(), position)) return false;
        (void)plat::win::ShowWindow(window_->GetHandle(), true);
        return true;
    }
    auto window = std::make_unique<Window>(*this);
    if (!window->CreateWindowObject(u"VLControl", plat::win::kStyleChild | plat::win::kStyleVisible, position, parent,
                                    0)) {
        return false;
    }
    // Stored only after creation succeeded: a failure leaves window_ as it was, and
    // GetControlWindow does not report the new window while it is still being created.
    window_ = std::move(window);
    return true;
}

plat::OleWindow CVlControl::GetControlWindow() const { return window_ ? window_->GetHandle() : 0; }

plat::OleWindow CVlControl::GetParentWindow(plat::OleWindow window) const { return plat::win::GetParent(window); }

bool CVlControl::IsWindowAlive(plat::OleWindow window) const { return plat::win::IsWindow(window); }

void CVlControl::ShowControlWindow(bool show) {
    if (const plat::OleWindow window = GetControlWindow()) (void)plat::win::ShowWindow(window, show);
}

void CVlControl::SetFocusTo(plat::OleWindow window) { (void)plat::win::SetFocus(window); }

void CVlControl::MoveControlWindow(const plat::gfx::Rect& position) {
    if (const plat::OleWindow window = GetControlWindow()) (void)plat::win::MoveWindow(window, position);
}

void CVlControl::ForwardActivatingMessage(const plat::OleMessage& message) {
    if (const plat::OleWindow window = GetControlWindow()) {
        (void)plat::win::SendMessage(window, message.message, message.wParam, message.lParam);
    }
}

}  // namespace vlk
