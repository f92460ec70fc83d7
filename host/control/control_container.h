#pragma once
// The host's container of one control: the control made by ProgID through the class registry
// (after the control's deliverable is loaded and registered, once per process), a top-level
// frame window of the asked size, a client site on it, the control activated in place there
// (which makes the control's window and starts it in function mode 1), and its events printed.

#include <memory>
#include <ostream>
#include <string_view>

#include "common/dispatch/dispatch_part.h"
#include "host/control/event_printer.h"
#include "platform/com/ole_client_site.h"
#include "platform/com/ole_interfaces.h"
#include "platform/win/messages.h"

namespace vlk {
class CVireonControl;
}

namespace khost {

// Loads the control's deliverable and registers its classes, the first time only; the result
// of that first time (S_OK, or what failed).
[[nodiscard]] plat::HRESULT EnsureControlDeliverable();

class CControlContainer {
public:
    // Width and height of the frame: 1 to kMaxSide pixels.
    static constexpr int32_t kMaxSide = 4096;

    // The container of a new control of that ProgID, its events printed to `events`; null with
    // the reason in `error` (E_INVALIDARG for a size out of range, the class registry's or the
    // control's code, E_FAIL when no window could be made). The frame's left edge stands at
    // `left` on the screen.
    static std::unique_ptr<CControlContainer> Create(std::u16string_view progId, int32_t width, int32_t height,
                                                     std::ostream& events, plat::HRESULT& error, int32_t left = 0);
    // The frame's right edge on the screen; 0 without a frame.
    int32_t FrameRight() const;
    // Closes the control without saving, takes its site away and destroys the frame.
    ~CControlContainer();
    CControlContainer(const CControlContainer&) = delete;
    CControlContainer& operator=(const CControlContainer&) = delete;

    // The control's automation interface (IVLKelto), with a new reference.
    plat::ComPtr<kelto::CDispatchPart> Automation() const { return automation_; }
    plat::win::WindowHandle FrameWindow() const { return frame_; }
    vlk::CVireonControl* Control() const { return control_; }
    // Each event, once printed, also goes to `forward`.
    void ForwardEvents(CEventPrinter::Forward forward) { printer_.SetForward(std::move(forward)); }

private:
    explicit CControlContainer(std::ostream& events) : printer_(events) {}

    [[nodiscard]] plat::HRESULT Open(std::u16string_view progId, int32_t width, int32_t height, int32_t left);

    CEventPrinter printer_;
    plat::win::WindowHandle frame_ = 0;
    plat::ComPtr<plat::COleClientSiteStandIn> site_;
    plat::ComPtr<plat::IOleObject> object_;
    plat::ComPtr<kelto::CDispatchPart> automation_;
    vlk::CVireonControl* control_ = nullptr;
};

}  // namespace khost
