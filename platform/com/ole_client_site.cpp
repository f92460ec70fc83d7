/*
 * Plays the container for an embedded object: an object queries the site for its in-place side,
 * asks whether it may activate, and gets the frame and rectangles from GetWindowContext. The
 * answers come from the site's Setup, which is read at each call, so a change made through
 * Settings shows in the next answer. Site and frame keep separate call logs, and the site holds a
 * reference to its frame for its whole life.
 */
#include "platform/com/ole_client_site.h"

namespace plat {

// --- frame ---

ComPtr<COleFrameStandIn> COleFrameStandIn::Create(OleWindow window) {
    return ComPtr<COleFrameStandIn>::Attach(new COleFrameStandIn(window));
}

HRESULT COleFrameStandIn::QueryInterface(const IID& iid, void** out) {
    if (!out) return E_POINTER;
    // These four interfaces form a single inheritance chain, so one pointer serves them all.
    if (iid == IID_IUnknown || iid == IID_IOleWindow || iid == IID_IOleInPlaceUIWindow || iid == IID_IOleInPlaceFrame) {
        *out = static_cast<IOleInPlaceFrame*>(this);
        AddRef();
        return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
}

uint32_t COleFrameStandIn::AddRef() { return refs_.Add(); }
uint32_t COleFrameStandIn::Release() { return refs_.Release([this] { delete this; }); }

HRESULT COleFrameStandIn::GetWindow(OleWindow* out) {
    if (!out) return E_INVALIDARG;
    // The null check comes first, so a refused call leaves no entry in the log.
    calls_.push_back("GetWindow");
    *out = window_;
    return S_OK;
}

HRESULT COleFrameStandIn::ContextSensitiveHelp(bool enter) {
    calls_.push_back(enter ? "ContextSensitiveHelp(true)" : "ContextSensitiveHelp(false)");
    return S_OK;
}

HRESULT COleFrameStandIn::GetBorder(gfx::Rect* out) {
    if (!out) return E_INVALIDARG;
    calls_.push_back("GetBorder");
    *out = {};
    return S_OK;
}

HRESULT COleFrameStandIn::RequestBorderSpace(const gfx::Rect*) {
    calls_.push_back("RequestBorderSpace");
    return S_OK;
}

HRESULT COleFrameStandIn::SetBorderSpace(const gfx::Rect* widths) {
    // The log text tells a null argument from a real one, since null has its own meaning here: no
    // border space wanted. The widths themselves are not kept.
    calls_.push_back(widths ? "SetBorderSpace" : "SetBorderSpace(null)");
    return S_OK;
}

HRESULT COleFrameStandIn::SetActiveObject(IOleInPlaceActiveObject* object, const char16_t*) {
    calls_.push_back(object ? "SetActiveObject(object)" : "SetActiveObject(null)");
    // Assigning replaces the previous object and drops its reference; null leaves the frame
    // holding none. An object that never clears itself stays referenced until the frame goes.
    activeObject_ = ComPtr<IOleInPlaceActiveObject>(object);
    return S_OK;
}

HRESULT COleFrameStandIn::InsertMenus(OleMenu, OleMenuGroupWidths*) {
    calls_.push_back("InsertMenus");
    return S_OK;
}

HRESULT COleFrameStandIn::SetMenu(OleMenu shared, uintptr_t, OleWindow) {
    calls_.push_back(shared ? "SetMenu" : "SetMenu(null)");
    return S_OK;
}

HRESULT COleFrameStandIn::RemoveMenus(OleMenu) {
    calls_.push_back("RemoveMenus");
    return S_OK;
}

HRESULT COleFrameStandIn::SetStatusText(const char16_t*) {
    calls_.push_back("SetStatusText");
    return S_OK;
}

HRESULT COleFrameStandIn::EnableModeless(bool enable) {
    calls_.push_back(enable ? "EnableModeless(true)" : "EnableModeless(false)");
    return S_OK;
}

HRESULT COleFrameStandIn::TranslateAccelerator(const OleMessage*, uint16_t) {
    calls_.push_back("TranslateAccelerator");
    // S_FALSE tells the caller that the frame did not use the message, so the key is still open to
    // other handling.
    return S_FALSE;
}

// --- client site ---

COleClientSiteStandIn::COleClientSiteStandIn(const Setup& setup)
    : setup_(setup), frame_(COleFrameStandIn::Create(setup.window)) {}

ComPtr<COleClientSiteStandIn> COleClientSiteStandIn::Create(const Setup& setup) {
    return ComPtr<COleClientSiteStandIn>::Attach(new COleClientSiteStandIn(setup));
}

HRESULT COleClientSiteStandIn::QueryInterface(const IID& iid, void** out) {
    if (!out) return E_POINTER;
    *out = nullptr;
    // The site has three bases that each derive from IUnknown, so IID_IUnknown must always go
    // through the same one: COM compares these pointers to decide whether two interfaces belong to
    // one object. The casts also matter because out is untyped and each base has its own address.
    if (iid == IID_IUnknown || iid == IID_IOleClientSite) {
        *out = static_cast<IOleClientSite*>(this);
    } else if (iid == IID_IOleInPlaceSite || iid == IID_IOleWindow) {
        // With the setting off, IOleWindow is refused too, as it is reached through the in-place
        // site. The out pointer is already null by now.
        if (!setup_.inPlaceSite) return E_NOINTERFACE;
        *out = static_cast<IOleInPlaceSite*>(this);
    } else if (iid == IID_IAmbientProperties) {
        *out = static_cast<IAmbientProperties*>(this);
    } else {
        return E_NOINTERFACE;
    }
    AddRef();
    return S_OK;
}

uint32_t COleClientSiteStandIn::AddRef() { return refs_.Add(); }
uint32_t COleClientSiteStandIn::Release() { return refs_.Release([this] { delete this; }); }

HRESULT COleClientSiteStandIn::SaveObject() {
    calls_.push_back("SaveObject");
    return S_OK;
}

HRESULT COleClientSiteStandIn::GetMoniker(uint32_t, uint32_t, IMoniker** out) {
    if (!out) return E_INVALIDARG;
    *out = nullptr;
    return E_NOTIMPL;
}

HRESULT COleClientSiteStandIn::ShowObject() {
    calls_.push_back("ShowObject");
    return S_OK;
}

HRESULT COleClientSiteStandIn::OnShowWindow(bool show) {
    calls_.push_back(show ? "OnShowWindow(true)" : "OnShowWindow(false)");
    return S_OK;
}

HRESULT COleClientSiteStandIn::RequestNewObjectLayout() { return E_NOTIMPL; }

HRESULT COleClientSiteStandIn::GetWindow(OleWindow* out) {
    if (!out) return E_INVALIDARG;
    *out = setup_.window;
    // A site without a window still writes 0 to out, but reports failure. The frame's GetWindow
    // differs: it answers S_OK even for 0.
    return setup_.window ? S_OK : E_FAIL;
}

HRESULT COleClientSiteStandIn::ContextSensitiveHelp(bool) { return S_OK; }

HRESULT COleClientSiteStandIn::CanInPlaceActivate() {
    calls_.push_back("CanInPlaceActivate");
    // The configured code is returned as it is, so a host can answer S_FALSE to refuse, or an
    // error code.
    return setup_.canInPlaceActivate;
}

HRESULT COleClientSiteStandIn::OnInPlaceActivate() {
    calls_.push_back("OnInPlaceActivate");
    return S_OK;
}

HRESULT COleClientSiteStandIn::OnUIActivate() {
    calls_.push_back("OnUIActivate");
    return S_OK;
}

HRESULT COleClientSiteStandIn::GetWindowContext(IOleInPlaceFrame** frame, IOleInPlaceUIWindow** document,
                                                gfx::Rect* position, gfx::Rect* clip, OleInPlaceFrameInfo* info) {
    // All five outputs are required. Both interface pointers are nulled before the setting is
    // checked, so a failed call hands out no reference; the rectangles and info are then left
    // untouched.
    if (!frame || !document || !position || !clip || !info) return E_INVALIDARG;
    *frame = nullptr;
    *document = nullptr;
    calls_.push_back("GetWindowContext");
    if (!setup_.windowContext) return E_FAIL;
    // This reference belongs to the caller, who must release it. The document pointer stays null,
    // meaning there is no document window apart from the frame.
    frame_->AddRef();
    *frame = frame_.Get();
    *position = setup_.position;
    *clip = setup_.clip;
    info->fMDIApp = 0;
    // Read from the current settings, whereas the frame's own GetWindow keeps the window it was
    // created with. The cb field is left as the caller set it.
    info->frameWindow = setup_.window;
    info->accelerators = 0;
    info->acceleratorCount = 0;
    return S_OK;
}

HRESULT COleClientSiteStandIn::Scroll(gfx::Size) { return S_OK; }

HRESULT COleClientSiteStandIn::OnUIDeactivate(bool) {
    calls_.push_back("OnUIDeactivate");
    return S_OK;
}

HRESULT COleClientSiteStandIn::OnInPlaceDeactivate() {
    calls_.push_back("OnInPlaceDeactivate");
    return S_OK;
}

HRESULT COleClientSiteStandIn::DiscardUndoState() { return S_OK; }
HRESULT COleClientSiteStandIn::DeactivateAndUndo() { return S_OK; }

HRESULT COleClientSiteStandIn::OnPosRectChange(const gfx::Rect* position) {
    if (!position) return E_INVALIDARG;
    // The next GetWindowContext returns this position, but the clip does not follow: moving from
    // the default {0, 0, 100, 100} to {10, 10, 60, 60} leaves the clip at {0, 0, 100, 100}.
    setup_.position = *position;
    return S_OK;
}

HRESULT COleClientSiteStandIn::GetAmbientBool(int32_t dispid, bool* value) {
    if (!value) return E_INVALIDARG;
    // Searches the boolean map only; a property held in values is not found here, even if it is a
    // VT_BOOL. On a miss the caller's value is unchanged.
    const auto found = setup_.ambients.find(dispid);
    if (found == setup_.ambients.end()) return DISP_E_MEMBERNOTFOUND;
    *value = found->second;
    return S_OK;
}

HRESULT COleClientSiteStandIn::GetAmbientValue(int32_t dispid, Variant* value) {
    if (!value) return E_INVALIDARG;
    // The boolean map is searched first, so it wins when a number is in both.
    if (const auto flag = setup_.ambients.find(dispid); flag != setup_.ambients.end()) {
        *value = Variant{};
        value->vt = VT_BOOL;
        // True in a VT_BOOL is -1, all bits set, not 1. For example, ambients holding {-709, true}
        // gives vt VT_BOOL and intValue -1.
        value->intValue = flag->second ? -1 : 0;
        return S_OK;
    }
    const auto found = setup_.values.find(dispid);
    if (found == setup_.values.end()) return DISP_E_MEMBERNOTFOUND;
    *value = found->second;
    return S_OK;
}

}  // namespace plat
