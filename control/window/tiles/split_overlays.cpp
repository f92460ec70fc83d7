/*
 * Makes the two child windows that lie over the control during a split and handles their messages.
 * Both are built by one helper, which hands the object over to its window once that exists. The
 * wrapper answers erase and paint requests without drawing, and the absorber turns mouse messages
 * into calls on whichever split operation the control has at that moment.
 */
#include "control/window/tiles/split_overlays.h"

#include <memory>
#include <new>
#include <optional>

#include "control/core/shell/vireon_control.h"
#include "control/window/tiles/split_operation.h"
#include "platform/win/input_state.h"
#include "platform/win/windows.h"

namespace vlk {

namespace win = plat::win;

namespace {

// The default window class of both overlays.
constexpr std::u16string_view kOverlayClass = u"VlSplitOverlay";
constexpr uint32_t kOverlayStyle = win::kStyleChild | win::kStyleVisible;

// Makes `object`'s window over `parent`'s client area on top of its siblings; the object is
// deleted and null answered when it cannot be made (also when making it throws).
template <class Overlay>
Overlay* CreateOverlay(Overlay* made, win::WindowHandle parent) {
    // Owning the object from the start lets each early return delete it. `made` may be null, as
    // the callers allocate without throwing, so that is tested before the window is created.
    std::unique_ptr<Overlay> object(made);
    const std::optional<plat::gfx::Rect> client = parent != 0 ? win::GetClientRect(parent) : std::nullopt;
    if (object == nullptr || !client ||
        !object->CreateWindowObject(kOverlayClass, kOverlayStyle, *client, parent, CSplitWrapper::kOverlayId)) {
        return nullptr;
    }
    static_cast<void>(win::BringWindowToTop(object->GetHandle()));  // our own child: it exists
    return object.release();  // the window owns it now
}

}  // namespace

CSplitWrapper* CSplitWrapper::Create(win::WindowHandle window) {
    return CreateOverlay(new (std::nothrow) CSplitWrapper(), window);
}

intptr_t CSplitWrapper::WindowProc(const win::Message& message) {
    switch (message.message) {
        // 1 tells Windows the background is done, which leaves the pixels below as they are.
        case win::WM_ERASEBKGND: return 1;
        // Beginning the paint validates the window; otherwise Windows would keep sending WM_PAINT.
        case win::WM_PAINT: static_cast<void>(win::BeginPaint(GetHandle())); return 0;
        default: return WindowObject::WindowProc(message);
    }
}

CSplitAbsorber* CSplitAbsorber::Create(CVireonControl& control) {
    return CreateOverlay(new (std::nothrow) CSplitAbsorber(control), control.GetWindow());
}

intptr_t CSplitAbsorber::WindowProc(const win::Message& message) {
    // Looked up for each message, because the operation can end while this window still exists.
    // The absorber was laid over the client area from its origin, so its points serve as the
    // control's client points.
    CSplitOperation* operation = CSplitOperation::Of(control_);
    const plat::gfx::Point point = win::UnpackPointParam(message.lParam);
    switch (message.message) {
        case win::WM_LBUTTONDOWN:
            if (operation != nullptr) {
                operation->OnPress(point.x, point.y);
                // A press that merely switched tiles is not a drag and takes no capture.
                if (operation->IsPressing()) static_cast<void>(win::SetCapture(GetHandle()));
            }
            return 0;
        case win::WM_LBUTTONUP:
            if (win::GetCapture() == GetHandle()) static_cast<void>(win::ReleaseCapture());
            if (operation != nullptr) operation->OnRelease();
            return 0;
        case win::WM_MOUSEMOVE:
            if (operation != nullptr) operation->OnMove(point.x, point.y);
            return 0;
        case win::WM_RBUTTONDOWN:
            if (operation != nullptr) operation->OnRightPress();
            return 0;
        // A second press that arrives as a double click starts no drag, so the release after it
        // finds nothing to confirm.
        case win::WM_LBUTTONDBLCLK:
        case win::WM_RBUTTONUP:
        case win::WM_RBUTTONDBLCLK: return 0;
        default: return WindowObject::WindowProc(message);
    }
}

}  // namespace vlk
