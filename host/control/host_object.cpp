#include "host/control/host_object.h"

#include <cstdio>

#include "common/dispatch/global_objects.h"
#include "host/control/control_container.h"
#include "host/control/window_event_forward.h"
#include "host/objects/control_factory.h"
#include "host/objects/host_value.h"
#include "platform/com/class_registry.h"
#include "platform/util/utf16_string.h"
#include "platform/win/input_state.h"

namespace khost {

CHostObject::CHostObject(std::ostream& out) : out_(out) {}

// The controls go in the reverse order of their making.
CHostObject::~CHostObject() {
    while (!controls_.empty()) controls_.pop_back();
    if (clock_ != nullptr) plat::InstallClock(previousClock_);
}

void CHostObject::CreateControl(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    const plat::ComPtr<kelto::CDispatchPart> control =
        MakeControl(ArgumentText(args, 0), args.GetItem(1)->ToLong(), args.GetItem(2)->ToLong());
    result.SetObject(control.Get(), kelto::macro_ref::kAddRef);
}

plat::ComPtr<kelto::CDispatchPart> CHostObject::MakeControl(std::u16string_view progId, int32_t width,
                                                            int32_t height, bool windowControl) {
    plat::HRESULT error = plat::S_OK;
    // Each frame stands beside the frames made before it, so that a point on the screen lies in
    // one control only.
    const int32_t left = controls_.empty() ? 0 : controls_.back()->FrameRight();
    std::unique_ptr<CControlContainer> container =
        CControlContainer::Create(progId, width, height, out_, error, left);
    if (!container || !container->Automation()) {
        char code[16];
        std::snprintf(code, sizeof code, "0x%08X", static_cast<uint32_t>(container ? plat::E_NOINTERFACE : error));
        out_ << "control " << plat::Utf16ToUtf8(progId) << " not created (" << code << ")\n";
        return nullptr;
    }
    plat::ComPtr<kelto::CDispatchPart> control = container->Automation();
    if (windowControl) container->ForwardEvents(&ForwardWindowEvent);
    controls_.push_back(std::move(container));
    // The new frame comes to the front: an earlier control loses the focus, and input goes to
    // the new one (the last made) until a press gives another control the focus.
    if (ContainerOfWindow(plat::win::GetFocus()) != nullptr) static_cast<void>(plat::win::SetFocus(0));
    return control;
}

void RegisterHostObject(std::ostream& out) {
    auto* host = new CHostObject(out);
    plat::ComPtr<kelto::CDispatchPart> hostPart = kelto::AdoptDispatch(host);
    // A window's control: the size of the host's default document window. A class is known once
    // the control's deliverable has registered its classes.
    SetControlFactory([host, keep = hostPart](std::u16string_view progId) { return host->MakeControl(progId, 640, 480, true); },
                      [](std::u16string_view name) {
                          plat::CLSID clsid;
                          return plat::Succeeded(EnsureControlDeliverable()) &&
                                 plat::Succeeded(plat::TheClassRegistry().ClsidFromProgId(name, clsid));
                      });
    kelto::RegisterGlobalObject(u"Host", std::move(hostPart));
}

void CHostObject::GetControlCount(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    result.SetLong(static_cast<int32_t>(controls_.size()));
}

}  // namespace khost
