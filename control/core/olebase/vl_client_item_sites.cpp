// The client item as its object's site: the client site, advise sink and in-place site, the
// in-place hooks behind them, and the advises the item sets up on its object.
#include "control/core/olebase/vl_client_item_sites.h"

#include <array>

#include "control/core/olebase/ole_query.h"
#include "control/core/olebase/vl_client_doc.h"
#include "platform/base/exceptions.h"
#include "platform/com/class_registry.h"
#include "platform/objects/view_object.h"
#include "platform/util/ascii_case.h"

namespace vlk {
namespace {

using plat::HRESULT;
using Sites = CVlClientItem::Sites;

// Runs a hook, turning an exception that passes into its status.
template <class Hook>
HRESULT Guarded(Hook&& hook) {
    // The callers are COM objects, which cannot take a C++ exception. The hooks below therefore
    // report failure by throwing COleException, and this is where it becomes a status again.
    try {
        hook();
        return plat::S_OK;
    } catch (...) {
        return plat::StatusOfCaughtException(plat::E_UNEXPECTED);
    }
}

}  // namespace

// ---- the interface map ----

const plat::InterfaceMap& Sites::Map() {
    // Two identifiers lead to the same in-place part, because IOleInPlaceSite extends IOleWindow.
    // Identifiers not listed here pass on to the base map of CCmdTarget.
    static const std::array<plat::InterfaceMapEntry, 6> entries{{
        {&plat::IID_IOleClientSite, &Sites::Locate<&Sites::clientSite>},
        {&plat::IID_IAdviseSink, &Sites::Locate<&Sites::adviseSink>},
        {&plat::IID_IOleWindow, &Sites::Locate<&Sites::inPlaceSite>},
        {&plat::IID_IOleInPlaceSite, &Sites::Locate<&Sites::inPlaceSite>},
        {&plat::IID_IDispatch, &Sites::Locate<&Sites::ambientDispatch>},
        {&plat::IID_IPropertyNotifySink, &Sites::Locate<&Sites::propertyNotifySink>},
    }};
    static const plat::InterfaceMap map{&plat::CCmdTarget::BaseInterfaceMap(), entries};
    return map;
}

const plat::InterfaceMap& CVlClientItem::GetInterfaceMap() const { return Sites::Map(); }

// The test against GUID_NULL keeps a request for the empty identifier from matching an event
// interface that has not been set yet.
plat::IUnknown* CVlClientItem::GetInterfaceHook(const plat::IID& iid) {
    // The control's event interface is known only once the control is connected.
    if (eventInterface_ != plat::GUID_NULL && iid == eventInterface_) return &sites_->controlEventSink;
    return nullptr;
}

// The site is a part inside sites_, returned without an added reference.
plat::IOleClientSite* CVlClientItem::GetClientSite() { return &sites_->clientSite; }

plat::IAdviseSink* CVlClientItem::GetAdviseSink() { return &sites_->adviseSink; }

// ---- client site ----

HRESULT Sites::ClientSite::SaveObject() { return item_.SaveEmbedded(); }

// The out pointer is cleared even though the call is refused, as COM callers expect on failure.
HRESULT Sites::ClientSite::GetMoniker(uint32_t, uint32_t, plat::IMoniker** out) {
    if (out) *out = nullptr;
    return plat::E_NOTIMPL;
}

HRESULT Sites::ClientSite::ShowObject() { return plat::S_OK; }

// Hiding takes the item back to loaded only from the open state, so an item active in place keeps
// its state. The notice goes out in either case, carrying the state as it then stands.
HRESULT Sites::ClientSite::OnShowWindow(bool show) {
    // The framework's answer: an object shown in a window of its own is open.
    if (show) {
        item_.SetItemState(plat::COleClientItem::kOpenState);
    } else if (item_.GetItemState() == plat::COleClientItem::kOpenState) {
        item_.SetItemState(plat::COleClientItem::kLoadedState);
    }
    item_.OnChange(CVlClientItem::kStateChanged, static_cast<uint32_t>(item_.GetItemState()));
    return plat::S_OK;
}

HRESULT Sites::ClientSite::RequestNewObjectLayout() { return plat::E_NOTIMPL; }

// ---- advise sink ----

void Sites::AdviseSink::OnDataChange(const plat::FormatEtc& format, const plat::StgMedium& medium) {
    item_.OnDataChange(format, medium);
}

void Sites::AdviseSink::OnViewChange(uint32_t aspect, int32_t) { item_.OnChange(CVlClientItem::kChanged, aspect); }

void Sites::AdviseSink::OnRename(plat::IMoniker*) {
    item_.saved_ = true;
    item_.OnChange(CVlClientItem::kRenamed, 0);
}

void Sites::AdviseSink::OnSave() {
    // saved_ is set before OnChange, which on kSaved fetches a missing picture and clears
    // changed_.
    item_.saved_ = true;
    item_.OnChange(CVlClientItem::kSaved, 0);
}

void Sites::AdviseSink::OnClose() { item_.OnChange(CVlClientItem::kClosed, 0); }

// ---- in-place site ----

HRESULT Sites::InPlaceSite::GetWindow(plat::OleWindow* out) {
    if (!out) return plat::E_POINTER;
    *out = item_.GetInPlaceWindow();
    // A window handle of zero means that there is no window to offer, so it is reported as a
    // failure rather than returned with S_OK.
    return *out != 0 ? plat::S_OK : plat::E_FAIL;
}

HRESULT Sites::InPlaceSite::ContextSensitiveHelp(bool enter) {
    try {
        return item_.OnContextHelp(enter) ? plat::S_OK : plat::E_UNEXPECTED;
    } catch (...) {
        return plat::E_UNEXPECTED;
    }
}

HRESULT Sites::InPlaceSite::CanInPlaceActivate() {
    try {
        // A refusal is S_FALSE, not an error, and an exception counts as a refusal too.
        return item_.CanActivate() ? plat::S_OK : plat::S_FALSE;
    } catch (...) {
        return plat::S_FALSE;
    }
}

HRESULT Sites::InPlaceSite::OnInPlaceActivate() {
    // OnActivate and the other hooks called through Guarded return nothing; a hook that finishes
    // gives S_OK.
    return Guarded([&] { item_.OnActivate(); });
}

HRESULT Sites::InPlaceSite::OnUIActivate() {
    return Guarded([&] { item_.OnActivateUI(); });
}

// All five pointers are required. The two interface pointers are cleared before the hook runs, so
// that the handler below can tell which of them were filled.
HRESULT Sites::InPlaceSite::GetWindowContext(plat::IOleInPlaceFrame** frame, plat::IOleInPlaceUIWindow** document,
                                             plat::gfx::Rect* position, plat::gfx::Rect* clip,
                                             plat::OleInPlaceFrameInfo* info) {
    if (!frame || !document || !position || !clip || !info) return plat::E_POINTER;
    *frame = nullptr;
    *document = nullptr;
    try {
        item_.GetInPlaceContext(frame, document, position, clip, info);
        return plat::S_OK;
    } catch (...) {
        // The hook stores counted references. If it throws after storing one, that reference is
        // released here, because the object must not receive pointers along with a failure.
        if (*frame) (*frame)->Release();
        if (*document) (*document)->Release();
        *frame = nullptr;
        *document = nullptr;
        return plat::E_FAIL;
    }
}

// Scrolling is not offered; S_FALSE says so without an error.
HRESULT Sites::InPlaceSite::Scroll(plat::gfx::Size) { return plat::S_FALSE; }

HRESULT Sites::InPlaceSite::OnUIDeactivate(bool undoable) {
    return Guarded([&] { item_.OnDeactivateUI(undoable); });
}

HRESULT Sites::InPlaceSite::OnInPlaceDeactivate() {
    return Guarded([&] { item_.OnDeactivate(); });
}

HRESULT Sites::InPlaceSite::DiscardUndoState() {
    return Guarded([&] { item_.OnDiscardUndoState(); });
}

HRESULT Sites::InPlaceSite::DeactivateAndUndo() {
    return Guarded([&] { item_.OnDeactivateAndUndo(); });
}

HRESULT Sites::InPlaceSite::OnPosRectChange(const plat::gfx::Rect* position) {
    if (!position) return plat::E_POINTER;
    try {
        // A refusal by the hook and an exception look the same to the object: E_FAIL, with the
        // move not accepted.
        return item_.OnChangeItemPosition(*position) ? plat::S_OK : plat::E_FAIL;
    } catch (...) {
        return plat::E_FAIL;
    }
}

// ---- the in-place hooks ----

void CVlClientItem::OnDiscardUndoState() {
    // The request is handed to the site that the container itself sits in, and a failure is thrown
    // for Guarded to turn back into the same kind of status.
    if (const HRESULT hr = RequireContainer().GetContainerSite()->DiscardUndoState(); plat::Failed(hr)) {
        throw plat::COleException(hr);
    }
}

void CVlClientItem::OnDeactivateAndUndo() {
    if (const HRESULT hr = RequireContainer().GetContainerSite()->DeactivateAndUndo(); plat::Failed(hr)) {
        throw plat::COleException(hr);
    }
}

// Passed outward to the container's own site. No container, no site or an answer other than S_OK
// gives false, which the in-place site reports as E_UNEXPECTED.
bool CVlClientItem::OnContextHelp(bool enter) {
    const IItemContainer* container = GetContainer();
    plat::IOleInPlaceSite* site = container != nullptr ? container->GetContainerSite() : nullptr;
    return site != nullptr && site->ContextSensitiveHelp(enter) == plat::S_OK;
}

// Links and icons are not activated in place, nor is an item without an area. After these checks
// the container has the last word.
bool CVlClientItem::CanActivate() {
    if (itemType_ == kLinkType || drawAspect_ == plat::DVASPECT_ICON) return false;
    if (position_.Width() <= 0 || position_.Height() <= 0) return false;
    const IItemContainer* container = GetContainer();
    return container != nullptr && container->AllowsItemsInPlace();
}

void CVlClientItem::OnActivate() {
    // The reference is not needed; the call stands first so that the state changes only after the
    // container has been obtained.
    static_cast<void>(RequireContainer());
    // Notices are sent only on a real change, so a repeated activation stays silent.
    if (GetItemState() != kActiveState) {
        SetItemState(kActiveState);
        OnChange(kStateChanged, kActiveState);
    }
}

void CVlClientItem::OnActivateUI() {
    IItemContainer& container = RequireContainer();
    // The container leaves its own user-interface activation before the item takes that state.
    container.LeaveOwnUIActive();
    if (GetItemState() != kActiveUIState) {
        SetItemState(kActiveUIState);
        OnChange(kStateChanged, kActiveUIState);
    }
    const auto inPlace = QueryInterfaceOrNull<plat::IOleInPlaceObject>(object_.Get(), plat::IID_IOleInPlaceObject);
    // Cleared first, so an object without the in-place interface leaves zero and not the window of
    // an earlier activation. A failed GetWindow is put back to zero for the same reason.
    serverWindow_ = 0;
    if (inPlace && plat::Failed(inPlace->GetWindow(&serverWindow_))) serverWindow_ = 0;
}

// Steps down from user-interface activation to plain in-place activation, settles the container's
// user interface, and then asks the object to leave in-place activation as well.
void CVlClientItem::OnDeactivateUI(bool /*undoable*/) {
    if (GetItemState() != kActiveState) {
        SetItemState(kActiveState);
        OnChange(kStateChanged, kActiveState);
    }
    serverWindow_ = 0;
    if (IItemContainer* container = GetContainer()) {
        // A visible container takes its user interface back; a hidden one only withdraws what it
        // has in the frame. A failure to take it back is ignored here, whereas OnDeactivate throws
        // it.
        if (container->IsContainerWindowVisible()) {
            static_cast<void>(container->TakeBackUI());
        } else {
            container->WithdrawFrameUI();
        }
    }
    // An item that loses its user interface leaves in-place activation too.
    if (deactivatingUI_) return;
    // InPlaceDeactivate can call back into OnUIDeactivate and so into this method. The flag stops
    // that inner call before it asks for deactivation a second time.
    deactivatingUI_ = true;
    const auto inPlace = QueryInterfaceOrNull<plat::IOleInPlaceObject>(object_.Get(), plat::IID_IOleInPlaceObject);
    if (inPlace) static_cast<void>(inPlace->InPlaceDeactivate());
    deactivatingUI_ = false;
}

// The last step down, to the loaded state. The state and its notice come first, so they are done
// even when there is no container or document to restore.
void CVlClientItem::OnDeactivate() {
    if (GetItemState() != kLoadedState) {
        SetItemState(kLoadedState);
        OnChange(kStateChanged, kLoadedState);
    }
    IItemContainer* container = GetContainer();
    const CVlClientDoc* document = GetClientDoc();
    if (container == nullptr || document == nullptr) return;
    // When another item is already active with its user interface, taking the container's
    // interface back would take it away from that item. A hidden or closing container has no need
    // of it.
    if (container->IsContainerWindowVisible() && !container->IsContainerClosing() && document->GetUIActiveItem() == nullptr) {
        if (const HRESULT hr = container->TakeBackUI(); plat::Failed(hr)) throw plat::COleException(hr);
    }
}

// Accepts a move only while the item is active, and only to a place that still shows within the
// clip rectangle.
bool CVlClientItem::OnChangeItemPosition(const plat::gfx::Rect& position) {
    const int32_t state = GetItemState();
    if (state != kActiveState && state != kActiveUIState) return false;
    // The comparisons are strict, so touching edges do not count. With a clip from 0 to 100
    // across, a position starting at 100 is refused and one starting at 99 is accepted.
    const bool meetsClip = position.left < clip_.right && clip_.left < position.right && position.top < clip_.bottom &&
                           clip_.top < position.bottom;
    if (!meetsClip) return false;
    // position_ is stored only after the object has accepted the rectangles, so a refusal leaves
    // the old position valid.
    if (!SetItemRects(position, clip_)) return false;
    position_ = position;
    return true;
}

void CVlClientItem::GetInPlaceContext(plat::IOleInPlaceFrame** frame, plat::IOleInPlaceUIWindow** document,
                                      plat::gfx::Rect* position, plat::gfx::Rect* clip,
                                      plat::OleInPlaceFrameInfo* info) {
    // Both rectangles must have an area before the object is told where to appear; otherwise
    // activation ends here with E_UNEXPECTED.
    if (position_.Width() <= 0 || position_.Height() <= 0 || clip_.Width() <= 0 || clip_.Height() <= 0) {
        throw plat::COleException(plat::E_UNEXPECTED);
    }
    *position = position_;
    *clip = clip_;
    IItemContainer* container = GetContainer();
    if (container == nullptr) throw plat::COleException(plat::E_UNEXPECTED);
    *info = container->GetHostFrameInfo();
    // A host frame must exist, yet it is not what the object receives: the container's own frame
    // part is handed out in its place.
    if (container->GetHostFrame() == nullptr) throw plat::COleException(plat::E_UNEXPECTED);
    plat::IOleInPlaceFrame* own = container->GetOwnFramePart();
    if (own == nullptr) throw plat::COleException(plat::E_FAIL);
    // The object releases what it receives, so a reference is added for it. This follows the
    // checks above, so a failed check leaves no reference behind.
    own->AddRef();
    *frame = own;
    // The document window is optional; when the container has none the pointer stays null, which
    // OLE allows.
    if (plat::IOleInPlaceUIWindow* window = container->GetHostDocWindow()) {
        window->AddRef();
        *document = window;
    }
}

// ---- advises ----

bool CVlClientItem::SetViewAdvise() {
    // A static item has no object to watch, so there is nothing to set up and that counts as
    // success.
    if (itemType_ == kStaticType) return true;
    if (!object_) return false;
    const auto view = QueryInterfaceOrNull<plat::IViewObject2>(object_.Get(), plat::IID_IViewObject2);
    // Only view changes of the content aspect are asked for, and an answer other than S_OK counts
    // as failure.
    return view && view->SetAdvise(plat::DVASPECT_CONTENT, 0, GetAdviseSink()) == plat::S_OK;
}

// Fills in a target device only where none is set, and only for an item with an object that is
// shown by its content. It runs before the advise, which passes presentationFormat_ to the object.
void CVlClientItem::AdjustTargetDevice() {
    const CVlClientDoc* document = GetClientDoc();
    if (document == nullptr || !object_ || itemType_ == kStaticType || drawAspect_ == plat::DVASPECT_ICON ||
        presentationFormat_.aspect == plat::DVASPECT_ICON || presentationFormat_.targetDevice != nullptr) {
        return;
    }
    const ItemClipboardFormats& formats = document->GetClipboardFormats();
    // The snapshot formats are left without a target device.
    if (presentationFormat_.format == formats.snapShot || presentationFormat_.format == formats.snapShot32) return;
    plat::CLSID clsid{};
    if (plat::Failed(object_->GetUserClassID(&clsid))) return;
    // Spreadsheets lay their picture out for the page they print on.
    constexpr std::u16string_view kSpreadsheet = u"Excel.Sheet";
    const std::u16string progId = plat::TheClassRegistry().ProgIdFromClsid(clsid);
    // Only the first 11 characters are compared, without regard to case, so the version at the end
    // does not matter: "Excel.Sheet.8" matches and "Excel.Chart.8" does not.
    if (progId.size() >= kSpreadsheet.size() &&
        plat::EqualsNoCaseAscii(std::u16string_view(progId).substr(0, kSpreadsheet.size()), kSpreadsheet)) {
        presentationFormat_.targetDevice = document->GetPrintTargetDevice();
    }
}

bool CVlClientItem::SetDataAdvise() {
    // Static items and icons do not follow an object's data, so having no connection is the right
    // outcome and counts as success.
    if (itemType_ == kStaticType || drawAspect_ == plat::DVASPECT_ICON) return true;
    if (!object_) return false;
    if (!dataObject_) dataObject_ = QueryInterfaceOrNull<plat::IDataObject>(object_.Get(), plat::IID_IDataObject);
    if (!dataObject_) return false;
    AdjustTargetDevice();
    uint32_t connection = 0;
    // ADVF_PRIMEFIRST asks the object to send its present data at once, without waiting for a
    // change, so a first picture can arrive through OnDataChange.
    plat::HRESULT hr = dataObject_->DAdvise(presentationFormat_, plat::ADVF_PRIMEFIRST, GetAdviseSink(), &connection);
    if (plat::Failed(hr) && presentationFormat_.targetDevice != nullptr) {
        // An object that cannot render for the device is asked for its screen picture.
        presentationFormat_.targetDevice = nullptr;
        hr = dataObject_->DAdvise(presentationFormat_, plat::ADVF_PRIMEFIRST, GetAdviseSink(), &connection);
    }
    if (plat::Failed(hr)) return false;
    // The old connection is ended only after the new one stands. If connection 3 is being replaced
    // and the new advise fails, 3 goes on working; on success only the new one remains, so changes
    // are not reported twice.
    if (dataConnection_ != 0) static_cast<void>(dataObject_->DUnadvise(dataConnection_));
    dataConnection_ = connection;
    return true;
}

}  // namespace vlk
