/*
 * Implements the framework side of an embeddable control: nested interface parts take the
 * container's calls and forward them to the owning COleControl, whose site, activation and
 * property state they share. Activation runs from DoVerb into OnActivateInPlace, which finds the
 * in-place site, announces the control, fetches the window context, creates the window and, if
 * asked, goes on to UI activation. Deactivation takes the UI state down first, then the in-place
 * state. Object notifications go out through SendAdvise. Loading and saving share DoPropExchange,
 * so the order of its exchanges is the stored layout.
 */
#include "platform/base/ole_control.h"

#include "platform/base/exceptions.h"
#include "platform/com/clipboard_formats.h"
#include "platform/com/ole_advise_holder.h"
#include "platform/util/byte_order.h"

namespace plat {

namespace {

// The size the container is told the frame information has.
constexpr uint32_t kFrameInfoSize = 20;

// The two property-set formats, registered from the text of their class identifiers.
bool IsPropertySetFormat(uint32_t format) {
    // Function-local statics register each name once, on the first call, and keep the ids for
    // later comparisons.
    static const uint32_t summary = RegisterClipboardFormat(u"{FB8F0821-0164-101B-84ED-08002B2EC713}");
    static const uint32_t persist = RegisterClipboardFormat(u"{FB8F0822-0164-101B-84ED-08002B2EC713}");
    // The zero test keeps an unset format from matching an id that is itself 0.
    return format != 0 && (format == summary || format == persist);
}

}  // namespace

PLAT_IMPLEMENT_DYNAMIC(COleControl, CCmdTarget)

// --- property exchange ---

void CPropExchange::ExchangeU32(uint32_t& value) {
    // Saving appends and leaves position_ alone; loading reads at position_ and advances it only
    // after a successful read. Saving 1 and then 2 gives 01 00 00 00 02 00 00 00, which loading
    // takes from offsets 0 and 4.
    if (!loading_) {
        LittleEndianAppender(bytes_).Append(value);
        return;
    }
    if (!LoadAt<ByteOrder::kLittle>(bytes_, position_, value)) throw CArchiveException(CArchiveException::badSchema);
    position_ += sizeof(value);
}

// --- construction ---

const InterfaceMapEntry COleControl::kInterfaceEntries[] = {
    {&IID_IOleObject, &InterfacePart<COleControl, &COleControl::oleObject_>},
    {&IID_IPersistStorage, &InterfacePart<COleControl, &COleControl::persistStorage_>},
    {&IID_IPersist, &InterfacePart<COleControl, &COleControl::persistStorage_>},
    {&IID_IOleInPlaceObject, &InterfacePart<COleControl, &COleControl::inPlaceObject_>},
    {&IID_IOleWindow, &InterfacePart<COleControl, &COleControl::inPlaceObject_>},
    {&IID_IOleInPlaceActiveObject, &InterfacePart<COleControl, &COleControl::inPlaceActiveObject_>},
};
// Entry order matters: a query for IID_IUnknown takes the first entry, so unless a hook or a
// derived map answers earlier, the IOleObject part is the control's identity. A derived class's
// map has to chain to this one to keep these interfaces reachable.
const InterfaceMap COleControl::kInterfaceMap{&CCmdTarget::BaseInterfaceMap(), kInterfaceEntries};

const InterfaceMap& COleControl::GetInterfaceMap() const { return kInterfaceMap; }

// A live control keeps its deliverable loaded.
COleControl::COleControl(COleAppLock& appLock) : appLock_(appLock) { appLock_.Lock(); }
COleControl::~COleControl() { appLock_.Unlock(); }

// --- state ---

bool COleControl::GetAmbientProperty(int32_t dispid, bool* value) const {
    if (!clientSite_ || !value) return false;
    ComPtr<IAmbientProperties> ambients;
    if (Failed(clientSite_->QueryInterface(IID_IAmbientProperties, reinterpret_cast<void**>(ambients.Out())))) {
        return false;
    }
    // Only S_OK counts as an answer; another success code, such as S_FALSE, is treated as if the
    // container lacked the property.
    return ambients && ambients->GetAmbientBool(dispid, value) == S_OK;
}

bool COleControl::GetAmbientProperty(int32_t dispid, uint16_t vt, Variant* value) const {
    if (!clientSite_ || !value) return false;
    ComPtr<IAmbientProperties> ambients;
    if (Failed(clientSite_->QueryInterface(IID_IAmbientProperties, reinterpret_cast<void**>(ambients.Out()))) || !ambients) {
        return false;
    }
    Variant found;
    if (ambients->GetAmbientValue(dispid, &found) != S_OK) return false;
    // The result is built in a local and moved out at the end, so a failed lookup or conversion
    // leaves the caller's variant untouched.
    Variant converted;
    converted.vt = vt;
    // Numbers convert among themselves, but text is not parsed: a VT_BSTR holding "1" fails when
    // VT_I4 is asked for.
    const bool number = found.vt == VT_I2 || found.vt == VT_I4 || found.vt == VT_BOOL || found.vt == VT_R8;
    switch (vt) {
        case VT_BOOL:
            if (!number) return false;
            // Automation's true is -1, so any nonzero number is normalised: 5 becomes -1 and 0
            // stays 0.
            converted.intValue = NumberOf(found) != 0 ? -1 : 0;
            break;
        case VT_I2:
            if (!number) return false;
            converted.intValue = static_cast<int16_t>(NumberOf(found));
            break;
        case VT_I4:
            if (!number) return false;
            converted.intValue = NumberOf(found);
            break;
        case VT_BSTR:
            if (found.vt != VT_BSTR) return false;
            converted.text = std::move(found.text);
            break;
        case VT_DISPATCH:
            // An object found as VT_UNKNOWN is accepted for VT_DISPATCH and moved over as it is; a
            // null object counts as no answer.
            if ((found.vt != VT_DISPATCH && found.vt != VT_UNKNOWN) || !found.object) return false;
            converted.object = std::move(found.object);
            break;
        default:
            return false;
    }
    *value = std::move(converted);
    return true;
}

// The new site is stored before OnSetClientSite runs, so an override already sees it. Clearing the
// site also drops the in-place site, which was obtained from it.
void COleControl::SetClientSiteObject(IOleClientSite* site) {
    clientSite_ = ComPtr<IOleClientSite>(site);
    if (!site) inPlaceSite_.Reset();
    OnSetClientSite();
}

// Queries the client site only while no in-place site is cached. A failed query leaves the pointer
// null, so the next activation tries again.
bool COleControl::QueryInPlaceSite() {
    if (!inPlaceSite_ && clientSite_) {
        if (Failed(clientSite_->QueryInterface(IID_IOleInPlaceSite, reinterpret_cast<void**>(inPlaceSite_.Out())))) {
            inPlaceSite_.Reset();
        }
    }
    return static_cast<bool>(inPlaceSite_);
}

// Refreshes the frame, the document window and both rectangles from the site. The two pointers are
// cleared before the call and again on failure, so later null tests skip them instead of using a
// stale or half-filled pair. The caller must have set frameInfo_.cb first.
HRESULT COleControl::FetchWindowContext(gfx::Rect* position, gfx::Rect* clip) {
    inPlaceFrame_.Reset();
    inPlaceDocWindow_.Reset();
    if (!inPlaceSite_) return E_FAIL;
    const HRESULT hr =
        inPlaceSite_->GetWindowContext(inPlaceFrame_.Out(), inPlaceDocWindow_.Out(), position, clip, &frameInfo_);
    if (Failed(hr)) {
        inPlaceFrame_.Reset();
        inPlaceDocWindow_.Reset();
    }
    return hr;
}

// --- overridable operations ---

void COleControl::DoPropExchange(CPropExchange& exchange) {
    uint32_t version = kPropertyVersion;
    // The version takes the first four bytes of the data; an override that adds properties must
    // call this at the same point for loading as for saving.
    exchange.ExchangeU32(version);
}

HRESULT COleControl::GetClassID(CLSID* out) {
    if (!out) return E_INVALIDARG;
    *out = GUID_NULL;
    return S_OK;
}

void COleControl::OnSetClientSite() {}

void COleControl::OnClose(uint32_t /*saveOption*/) {
    // Deactivating first means the advise sinks hear of the close when the control has already
    // left its in-place state.
    if (inPlaceActive_) FrameworkInPlaceDeactivate();
    SendAdvise(OBJECTCODE_CLOSED);
}

bool COleControl::OnSetObjectRects(const gfx::Rect* position, const gfx::Rect* clip) {
    if (!position) return false;
    // With a clip, the window covers only the visible part: a position spanning x 0 to 100 and a
    // clip spanning 20 to 200 give 20 to 100.
    MoveControlWindow(clip ? position->Intersect(*clip) : *position);
    return true;
}

bool COleControl::OnRenderData(const FormatEtc& format, StgMedium* medium) {
    // tymed is a bit mask, so a request that names several media is served as long as
    // TYMED_HGLOBAL is among them.
    if (!medium || !IsPropertySetFormat(format.format) || !(format.tymed & TYMED_HGLOBAL)) return false;
    const std::vector<uint8_t> bytes = SavePropertiesToBytes();
    const GlobalHandle block = GlobalAlloc(bytes.size());
    if (!block) return false;
    if (void* data = GlobalLock(block)) {
        std::copy(bytes.begin(), bytes.end(), static_cast<uint8_t*>(data));
        (void)GlobalUnlock(block);
    }
    *medium = {};
    medium->tymed = TYMED_HGLOBAL;
    // The block now belongs to whoever receives the medium; nothing here frees it.
    medium->hGlobal = block;
    return true;
}

void COleControl::OnHide() {
    ShowControlWindow(false);
    SendAdvise(OBJECTCODE_HIDEWINDOW);
}

// Reached for OLEIVERB_OPEN and when the site offers no in-place activation; the base control has
// no separate window to open and declines.
HRESULT COleControl::ActivateOutside(const OleMessage* /*message*/) { return E_NOTIMPL; }

void COleControl::ShowTracker(bool grabHandles, bool hatching) { trackerShown_ = grabHandles || hatching; }

void COleControl::HideTracker() { trackerShown_ = false; }

// Brings the control to the in-place active state and, with uiActivate, on to UI active. Each step
// needs the one before it: the site must agree and be told, its window becomes the parent, and the
// window context supplies the rectangles for the control window.
HRESULT COleControl::OnActivateInPlace(bool uiActivate, const OleMessage* message) {
    if (open_) return E_UNEXPECTED;

    const OleWindow window = GetControlWindow();
    // Shortcut for a control that is already in the requested state and whose window is still a
    // child of the site's window: showing it is enough. With inPlaceActive_ set, uiActive_ clear
    // and uiActivate true, the test fails and the full path adds the UI activation.
    if (((inPlaceActive_ && !uiActivate) || uiActive_) && window && inPlaceSite_) {
        OleWindow siteWindow = 0;
        if (Succeeded(inPlaceSite_->GetWindow(&siteWindow)) && GetParentWindow(window) == siteWindow) {
            ShowControlWindow(true);
            return S_OK;
        }
    }

    QueryInPlaceSite();
    if (!inPlaceSite_ || inPlaceSite_->CanInPlaceActivate() != S_OK) return ActivateOutside(message);

    // A control moving from in-place active to UI active announced itself earlier, so it neither
    // repeats the call nor withdraws it if a later step fails.
    const bool toldSite = !inPlaceActive_;
    if (toldSite && Failed(inPlaceSite_->OnInPlaceActivate())) return E_FAIL;

    // The site learns of a failure below, so that it does not take the control for active.
    const auto fail = [&] {
        if (toldSite && inPlaceSite_) (void)inPlaceSite_->OnInPlaceDeactivate();
        return E_FAIL;
    };

    OleWindow parent = 0;
    if (Failed(inPlaceSite_->GetWindow(&parent))) return fail();
    // Must come before FetchWindowContext, which passes frameInfo_ to the site.
    frameInfo_.cb = kFrameInfoSize;
    gfx::Rect position, clip;
    if (Failed(FetchWindowContext(&position, &clip))) return fail();

    if (!CreateControlWindow(parent, position, clip)) return fail();
    inPlaceActive_ = true;
    // The base CreateControlWindow succeeds without making a window, so this may be 0 and the
    // steps below have to allow for that.
    const OleWindow created = GetControlWindow();

    if (uiActivate) {
        (void)BuildSharedMenu();
        if (inPlaceSite_) (void)inPlaceSite_->OnUIActivate();
        uiActive_ = true;
        // GetInterface adds no reference, and the cast is unchecked: a hook or derived map that
        // answers this identifier must return a real IOleInPlaceActiveObject.
        auto* self = static_cast<IOleInPlaceActiveObject*>(GetInterface(IID_IOleInPlaceActiveObject));
        if (inPlaceFrame_) (void)inPlaceFrame_->SetActiveObject(self, nullptr);
        if (inPlaceDocWindow_) (void)inPlaceDocWindow_->SetActiveObject(self, nullptr);
        // Both flags start false and the query results are ignored, so a site without ambient
        // properties simply gets no tracker.
        bool grabHandles = false, hatching = false;
        (void)GetAmbientProperty(DISPID_AMBIENT_SHOWGRABHANDLES, &grabHandles);
        (void)GetAmbientProperty(DISPID_AMBIENT_SHOWHATCHING, &hatching);
        if (grabHandles || hatching) ShowTracker(grabHandles, hatching);
        AddFrameLevelUI();
        // Without a window there is nothing to focus or to forward the message to, so only the
        // notification remains.
        if (!created) {
            SendAdvise(OBJECTCODE_SHOWOBJECT);
            return S_OK;
        }
        if (WantsFocusOnUIActivate()) SetFocusTo(created);
    }
    if (created && message) ForwardActivatingMessage(*message);
    SendAdvise(OBJECTCODE_SHOWOBJECT);
    return S_OK;
}

bool COleControl::CreateControlWindow(OleWindow, const gfx::Rect&, const gfx::Rect&) { return true; }

// Routes each code to its listener: saved, closed and renamed go to the advise holder, while save,
// show and hide requests go to the client site. A code without a listener is dropped, and results
// are ignored, so a notification cannot fail the operation that sent it. A rename also needs a
// moniker stored by SetMoniker.
void COleControl::SendAdvise(uint32_t code) {
    switch (code) {
        case OBJECTCODE_SAVED:
            if (adviseHolder_) (void)adviseHolder_->SendOnSave();
            break;
        case OBJECTCODE_CLOSED:
            if (adviseHolder_) (void)adviseHolder_->SendOnClose();
            break;
        case OBJECTCODE_RENAMED:
            if (adviseHolder_ && moniker_) (void)adviseHolder_->SendOnRename(moniker_.Get());
            break;
        case OBJECTCODE_SAVEOBJECT:
            if (clientSite_) (void)clientSite_->SaveObject();
            break;
        case OBJECTCODE_SHOWWINDOW:
        case OBJECTCODE_HIDEWINDOW:
            if (clientSite_) (void)clientSite_->OnShowWindow(code == OBJECTCODE_SHOWWINDOW);
            break;
        case OBJECTCODE_SHOWOBJECT:
            if (clientSite_) (void)clientSite_->ShowObject();
            break;
        default:  // data and view changes: the stand-in keeps no data or view advises
            break;
    }
}

void COleControl::FrameworkInPlaceDeactivate() {
    if (!inPlaceActive_) return;
    if (uiActive_) FrameworkUIDeactivate();
    // Cleared before OnInPlaceDeactivate, so that a site calling InPlaceDeactivate from inside
    // that notification is stopped by the guard above.
    inPlaceActive_ = false;
    ShowControlWindow(false);
    if (inPlaceSite_) (void)inPlaceSite_->OnInPlaceDeactivate();
}

void COleControl::FrameworkUIDeactivate() {
    if (!uiActive_) return;
    HideTracker();
    // Cleared before the container is called, so a nested UIDeactivate returns at once. The null
    // active objects then withdraw the pointer that activation handed to the document window and
    // the frame.
    uiActive_ = false;
    if (inPlaceDocWindow_) (void)inPlaceDocWindow_->SetActiveObject(nullptr, nullptr);
    if (inPlaceFrame_) (void)inPlaceFrame_->SetActiveObject(nullptr, nullptr);
    RemoveFrameLevelUI();
    if (inPlaceSite_) (void)inPlaceSite_->OnUIDeactivate(false);
}

// The bytes are copied, so the span need only last for the call. A failed read leaves here as a
// CArchiveException, which the caller has to handle.
void COleControl::LoadPropertiesFromBytes(std::span<const uint8_t> bytes) {
    CPropExchange exchange(true);
    exchange.Bytes().assign(bytes.begin(), bytes.end());
    DoPropExchange(exchange);
}

std::vector<uint8_t> COleControl::SavePropertiesToBytes() {
    CPropExchange exchange(false);
    DoPropExchange(exchange);
    // With the base DoPropExchange alone, the result is four bytes: the property version in
    // little-endian order.
    return std::move(exchange.Bytes());
}

// --- IOleObject ---

HRESULT COleControl::OleObjectPart::SetClientSite(IOleClientSite* site) {
    owner_.SetClientSiteObject(site);
    return S_OK;
}

HRESULT COleControl::OleObjectPart::GetClientSite(IOleClientSite** out) {
    if (!out) return E_INVALIDARG;
    *out = owner_.clientSite_.Get();
    // The returned pointer carries its own reference for the caller to release. Having no site is
    // still S_OK, with a null result.
    if (*out) (*out)->AddRef();
    return S_OK;
}

HRESULT COleControl::OleObjectPart::SetHostNames(const char16_t*, const char16_t*) { return S_OK; }

HRESULT COleControl::OleObjectPart::Close(uint32_t saveOption) {
    owner_.OnClose(saveOption);
    return S_OK;
}

HRESULT COleControl::OleObjectPart::SetMoniker(uint32_t, IMoniker* moniker) {
    owner_.moniker_ = ComPtr<IMoniker>(moniker);
    return S_OK;
}

// Asks the client site instead of returning the moniker kept by SetMoniker, which serves the
// rename notification.
HRESULT COleControl::OleObjectPart::GetMoniker(uint32_t assign, uint32_t which, IMoniker** out) {
    if (!out) return E_INVALIDARG;
    *out = nullptr;
    if (!owner_.clientSite_) return E_UNEXPECTED;
    return owner_.clientSite_->GetMoniker(assign, which, out);
}

HRESULT COleControl::OleObjectPart::InitFromData(IDataObject*, bool, uint32_t) { return E_NOTIMPL; }

HRESULT COleControl::OleObjectPart::GetClipboardData(uint32_t, IDataObject** out) {
    if (out) *out = nullptr;
    return E_NOTIMPL;
}

HRESULT COleControl::OleObjectPart::DoVerb(int32_t verb, const OleMessage* message, IOleClientSite* site,
                                           int32_t, OleWindow, const gfx::Rect*) {
    // A site passed along with the verb is adopted only when none is set; it does not replace one
    // from SetClientSite.
    if (site && !owner_.clientSite_) owner_.SetClientSiteObject(site);
    switch (verb) {
        case OLEIVERB_PRIMARY:
        case OLEIVERB_SHOW:
        case OLEIVERB_UIACTIVATE:
            return owner_.OnActivateInPlace(true, message);
        case OLEIVERB_INPLACEACTIVATE:
            return owner_.OnActivateInPlace(false, message);
        case OLEIVERB_HIDE:
            owner_.OnHide();
            return S_OK;
        case OLEIVERB_OPEN:
            return owner_.ActivateOutside(message);
        default:
            // Unknown positive verbs get a success code that marks the verb as invalid, while
            // unhandled negative ones fail: 7 gives OLEOBJ_S_INVALIDVERB and -6 gives E_NOTIMPL.
            return verb > 0 ? OLEOBJ_S_INVALIDVERB : E_NOTIMPL;
    }
}

HRESULT COleControl::OleObjectPart::EnumVerbs(std::vector<std::pair<int32_t, std::u16string>>* out) {
    if (!out) return E_INVALIDARG;
    out->clear();
    // Refers the container to the registry, so the empty list does not mean that the control has
    // no verbs. GetUserType and GetMiscStatus answer in the same way.
    return OLE_S_USEREG;
}

HRESULT COleControl::OleObjectPart::Update() { return S_OK; }
HRESULT COleControl::OleObjectPart::IsUpToDate() { return S_OK; }

HRESULT COleControl::OleObjectPart::GetUserClassID(CLSID* out) { return owner_.GetClassID(out); }

HRESULT COleControl::OleObjectPart::GetUserType(uint32_t, std::u16string* out) {
    if (!out) return E_INVALIDARG;
    out->clear();
    return OLE_S_USEREG;
}

HRESULT COleControl::OleObjectPart::SetExtent(uint32_t aspect, const gfx::Size* size) {
    if (!size) return E_INVALIDARG;
    // aspect is tested as a bit; the one extent kept belongs to the content aspect and is stored
    // exactly as given.
    if (!(aspect & DVASPECT_CONTENT)) return E_NOTIMPL;
    owner_.extent_ = *size;
    return S_OK;
}

HRESULT COleControl::OleObjectPart::GetExtent(uint32_t aspect, gfx::Size* size) {
    if (!size) return E_INVALIDARG;
    if (!(aspect & DVASPECT_CONTENT)) return E_NOTIMPL;
    *size = owner_.extent_;
    return S_OK;
}

HRESULT COleControl::OleObjectPart::Advise(IAdviseSink* sink, uint32_t* connection) {
    // The holder is made on the first Advise; until then SendAdvise finds none and skips the
    // sinks.
    if (!owner_.adviseHolder_) {
        ComPtr<CRecordingAdviseHolder> holder = CRecordingAdviseHolder::Create();
        owner_.adviseHolder_ = ComPtr<IOleAdviseHolder>(holder.Get());
    }
    return owner_.adviseHolder_->Advise(sink, connection);
}

HRESULT COleControl::OleObjectPart::Unadvise(uint32_t connection) {
    // No holder means that no connection was ever handed out, so each number is unknown.
    return owner_.adviseHolder_ ? owner_.adviseHolder_->Unadvise(connection) : OLE_E_NOCONNECTION;
}

HRESULT COleControl::OleObjectPart::GetMiscStatus(uint32_t, uint32_t* status) {
    if (!status) return E_INVALIDARG;
    *status = 0;
    return OLE_S_USEREG;
}

HRESULT COleControl::OleObjectPart::SetColorScheme(const void*) { return E_NOTIMPL; }

// --- IPersistStorage (the framework keeps no storage of its own here) ---

HRESULT COleControl::PersistStoragePart::GetClassID(CLSID* out) { return owner_.GetClassID(out); }

HRESULT COleControl::PersistStoragePart::IsDirty() { return owner_.modified_ ? S_OK : S_FALSE; }

HRESULT COleControl::PersistStoragePart::InitNew(IStorage* storage) {
    if (!storage) return E_INVALIDARG;
    // The storage is checked but not kept. State is reset before initialized_ is set, so an
    // OnResetState override runs while the flag still has its earlier value.
    owner_.OnResetState();
    owner_.initialized_ = true;
    return S_OK;
}

HRESULT COleControl::PersistStoragePart::Load(IStorage* storage) { return storage ? E_NOTIMPL : E_INVALIDARG; }

HRESULT COleControl::PersistStoragePart::Save(IStorage* storage, bool) { return storage ? E_NOTIMPL : E_INVALIDARG; }

HRESULT COleControl::PersistStoragePart::SaveCompleted(IStorage*) { return S_OK; }

HRESULT COleControl::PersistStoragePart::HandsOffStorage() { return S_OK; }

// --- IOleInPlaceObject ---

HRESULT COleControl::InPlaceObjectPart::GetWindow(OleWindow* out) {
    if (!out) return E_INVALIDARG;
    *out = owner_.GetControlWindow();
    // A control without a window reports E_FAIL with *out set to 0.
    return *out ? S_OK : E_FAIL;
}

HRESULT COleControl::InPlaceObjectPart::ContextSensitiveHelp(bool) { return S_OK; }

HRESULT COleControl::InPlaceObjectPart::InPlaceDeactivate() {
    owner_.FrameworkInPlaceDeactivate();
    return S_OK;
}

HRESULT COleControl::InPlaceObjectPart::UIDeactivate() {
    owner_.FrameworkUIDeactivate();
    return S_OK;
}

HRESULT COleControl::InPlaceObjectPart::SetObjectRects(const gfx::Rect* position, const gfx::Rect* clip) {
    if (!position) return E_INVALIDARG;
    return owner_.OnSetObjectRects(position, clip) ? S_OK : E_FAIL;
}

HRESULT COleControl::InPlaceObjectPart::ReactivateAndUndo() { return E_NOTIMPL; }

// --- IOleInPlaceActiveObject ---

HRESULT COleControl::InPlaceActiveObjectPart::GetWindow(OleWindow* out) {
    if (!out) return E_INVALIDARG;
    *out = owner_.GetControlWindow();
    return *out ? S_OK : E_FAIL;
}

HRESULT COleControl::InPlaceActiveObjectPart::ContextSensitiveHelp(bool) { return S_OK; }

// S_FALSE tells the container that the keystroke was not used, so it goes on handling it.
HRESULT COleControl::InPlaceActiveObjectPart::TranslateAccelerator(const OleMessage*) { return S_FALSE; }

HRESULT COleControl::InPlaceActiveObjectPart::OnFrameWindowActivate(bool) { return S_OK; }

// Only the frame-level UI follows the document window; uiActive_ stays as it is, so the control is
// still UI active when its document comes back.
HRESULT COleControl::InPlaceActiveObjectPart::OnDocWindowActivate(bool activate) {
    if (activate) {
        owner_.AddFrameLevelUI();
    } else {
        owner_.RemoveFrameLevelUI();
    }
    return S_OK;
}

HRESULT COleControl::InPlaceActiveObjectPart::ResizeBorder(const gfx::Rect*, IOleInPlaceUIWindow*, bool) {
    return S_OK;
}

HRESULT COleControl::InPlaceActiveObjectPart::EnableModeless(bool) { return S_OK; }

}  // namespace plat
