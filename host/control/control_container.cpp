/*
 * Builds, positions and takes down one hosted control with its frame window. Create checks the
 * size and hands over to Open, which loads the classes, makes the frame and the object, connects
 * the event sink, sets the site and activates in place, in that order. When Open returns a
 * failure, Create drops the container, so the destructor has to work after every stage of Open,
 * with whatever handles and pointers were set by then.
 */
#include "host/control/control_container.h"

#include <optional>

#include "control/automation/kelto/kelto_object.h"
#include "control/core/olebase/vl_control.h"
#include "control/core/shell/vireon_control.h"
#include "control/deliverable/vlkeltob_exports.h"
#include "platform/com/class_registry.h"
#include "platform/win/windows.h"

namespace khost {
namespace {

constexpr std::u16string_view kFrameClass = u"KeltoControlFrame";

}  // namespace

plat::HRESULT EnsureControlDeliverable() {
    // A function-local static runs its initializer once, and threads that arrive meanwhile wait
    // for it. A failed load is remembered as well: later calls return the same code without
    // another try.
    static const plat::HRESULT loaded = [] {
        return vlk::DllProcessAttach() ? vlk::DllRegisterServer() : plat::E_FAIL;
    }();
    return loaded;
}

std::unique_ptr<CControlContainer> CControlContainer::Create(std::u16string_view progId, int32_t width,
                                                             int32_t height, std::ostream& events,
                                                             plat::HRESULT& error, int32_t left) {
    if (width < 1 || width > kMaxSide || height < 1 || height > kMaxSide) {
        error = plat::E_INVALIDARG;
        return nullptr;
    }
    std::unique_ptr<CControlContainer> container(new CControlContainer(events));
    error = container->Open(progId, width, height, left);
    if (plat::Failed(error)) return nullptr;
    return container;
}

int32_t CControlContainer::FrameRight() const {
    const std::optional<plat::gfx::Rect> rect = frame_ != 0 ? plat::win::GetWindowRect(frame_) : std::nullopt;
    return rect ? rect->right : 0;
}

plat::HRESULT CControlContainer::Open(std::u16string_view progId, int32_t width, int32_t height, int32_t left) {
    const plat::HRESULT loaded = EnsureControlDeliverable();
    if (plat::Failed(loaded)) return loaded;
    // With left 100 and width 640 the frame spans 100 to 740 on the screen, while the control's
    // rectangle below starts at 0 and ends at 640.
    frame_ = plat::win::CreateWindow(
        {std::u16string(kFrameClass), 0, plat::gfx::Rect{left, 0, left + width, height}, true, &plat::win::DefaultWindowProc});
    // The control fills the frame: its place is in the frame's client coordinates.
    const plat::gfx::Rect rect{0, 0, width, height};
    if (frame_ == 0) return plat::E_FAIL;

    const plat::HRESULT created = plat::TheClassRegistry().CreateInstance(
        progId, nullptr, plat::IID_IOleObject, reinterpret_cast<void**>(object_.Out()));
    if (plat::Failed(created)) return created;

    // The control behind its automation interface gets the event sink before it starts, so that
    // the events of its start are printed too.
    plat::IUnknown* dispatch = nullptr;
    if (plat::Succeeded(object_->QueryInterface(plat::IID_IDispatch, reinterpret_cast<void**>(&dispatch)))) {
        // Attach takes over the reference that QueryInterface handed out, so no Release is due
        // here.
        automation_ = plat::ComPtr<kelto::CDispatchPart>::Attach(static_cast<kelto::CDispatchPart*>(dispatch));
        // An object of another class leaves control_ null and gets no sink; opening goes on
        // without it.
        if (auto* kelto = dynamic_cast<vlk::CKeltoObject*>(automation_->GetOuterObject())) {
            control_ = &kelto->GetControl();
            control_->SetEventSink(&printer_);
        }
    }

    plat::COleClientSiteStandIn::Setup setup;
    setup.window = frame_;
    setup.position = rect;
    setup.clip = rect;
    // This host keeps no view settings of its controls: they take the registry's defaults.
    setup.ambients[vlk::kAmbientPersistence] = false;
    site_ = plat::COleClientSiteStandIn::Create(setup);
    const plat::HRESULT sited = object_->SetClientSite(site_.Get());
    if (plat::Failed(sited)) return sited;
    const plat::gfx::Size extent{width, height};
    static_cast<void>(object_->SetExtent(plat::DVASPECT_CONTENT, &extent));  // the window's size rules
    return object_->DoVerb(plat::OLEIVERB_INPLACEACTIVATE, nullptr, site_.Get(), 0, frame_, &rect);
}

CControlContainer::~CControlContainer() {
    if (object_) {
        static_cast<void>(object_->Close(plat::OLECLOSE_NOSAVE));  // nothing to save, no one to tell
        static_cast<void>(object_->SetClientSite(nullptr));
    }
    // Comes after Close, so events fired while closing still reach the printer, and before object_
    // is released, since control_ is a plain pointer that keeps nothing alive.
    if (control_) control_->SetEventSink(nullptr);
    automation_.Reset();
    object_.Reset();
    site_.Reset();
    if (frame_ != 0) static_cast<void>(plat::win::DestroyWindow(frame_));  // already gone at shutdown
}

}  // namespace khost
