// The client item's life, creation, storage, verbs and saving.
#include "control/core/olebase/vl_client_item.h"

#include <algorithm>
#include <set>
#include <string>

#include "control/core/olebase/object_loading.h"
#include "control/core/olebase/ole_query.h"
#include "control/core/olebase/vl_client_doc.h"
#include "control/core/olebase/vl_client_item_sites.h"
#include "platform/base/exceptions.h"
#include "platform/com/ole_registration.h"
#include "platform/objects/ole_persistence.h"
#include "platform/storage/memory_storage.h"

namespace vlk {
namespace {

}  // namespace

// The decimal text holds only ASCII digits, so each char widens to exactly one UTF-16 unit: 12
// gives "Embedding 12". LoadObject opens the item's storage by this name, so the spelling must
// stay the same.
std::u16string CVlClientItem::StorageNameOf(uint32_t number) {
    std::u16string name = u"Embedding ";
    for (const char digit : std::to_string(number)) name.push_back(static_cast<char16_t>(digit));
    return name;
}

CVlClientItem::CVlClientItem() : presentationFormat_(MetafilePictureFormat(plat::DVASPECT_CONTENT)),
                                 sites_(std::make_unique<Sites>(*this)) {}

// Members are destroyed in reverse order, sites_ before object_. The object must therefore lose
// its advises and client site here, while the sites still exist.
CVlClientItem::~CVlClientItem() {
    DisconnectObject();
    SetPalette(0);
    ReleasePresentation();
}

// The cast answers null both for an item without a document and for one in a document of another
// class, so callers need a single test.
CVlClientDoc* CVlClientItem::GetClientDoc() const { return dynamic_cast<CVlClientDoc*>(GetDocument()); }

IItemContainer* CVlClientItem::GetContainer() const {
    const CVlClientDoc* document = GetClientDoc();
    return document != nullptr ? dynamic_cast<IItemContainer*>(document->GetOwnerControl()) : nullptr;
}

IItemContainer& CVlClientItem::RequireContainer() const {
    IItemContainer* container = GetContainer();
    if (container == nullptr || container->GetContainerSite() == nullptr) throw plat::COleException(plat::E_UNEXPECTED);
    return *container;
}

void CVlClientItem::SetDeleted(bool deleted) {
    // The flag is set before the close, so whatever the object calls back while closing already
    // finds the item deleted. Clearing the flag later does not run the object again.
    deleted_ = deleted;
    if (deleted && object_ && plat::OleIsRunning(object_.Get())) static_cast<void>(Close(plat::OLECLOSE_NOSAVE));
}

uint32_t CVlClientItem::NewItemNumber() const {
    const CVlClientDoc* document = GetClientDoc();
    if (document == nullptr) return 1;
    std::set<uint32_t> taken;
    for (size_t i = 0; i < document->GetItemCount(); ++i) {
        // The item's own number is left out, so an item that is numbered again may get the number
        // it already has. With the others holding 1, 2 and 4 the answer is 3; a number of 0 among
        // them has no effect, as the count starts at 1.
        if (const CVlClientItem* item = document->GetClientItemAt(i); item != nullptr && item != this) {
            taken.insert(item->GetItemNumber());
        }
    }
    uint32_t number = 1;
    while (taken.count(number) != 0) ++number;  // at most one step per item
    return number;
}

plat::ComPtr<plat::IStorage> CVlClientItem::CreateItemStorage() {
    plat::ComPtr<plat::IStorage> storage;
    if (plat::Failed(plat::CreateMemoryStorage(storage.Out()))) return {};
    return storage;
}

void CVlClientItem::SetObjectHostNames() {
    if (object_) static_cast<void>(object_->SetHostNames(kHostApplicationName, kHostObjectName));
}

uint32_t CVlClientItem::GetMiscStatus() const {
    if (!object_) return 0;
    uint32_t status = 0;
    const plat::HRESULT hr = object_->GetMiscStatus(plat::DVASPECT_CONTENT, &status);
    // OLE_S_USEREG is itself a success code, so it has to be tested before the general success
    // check below; otherwise the object's unfilled status would pass for its real one.
    if (hr == plat::OLE_S_USEREG) {
        plat::CLSID clsid{};
        if (plat::Failed(object_->GetUserClassID(&clsid)) ||
            plat::Failed(plat::OleRegGetMiscStatus(clsid, plat::DVASPECT_CONTENT, status))) {
            return 0;
        }
        return status;
    }
    return plat::Succeeded(hr) ? status : 0;
}

// Expects object_ to be filled already by the creation or load whose result is passed in. An
// object without IOleObject is turned down before any advise or site is set up.
bool CVlClientItem::FinishCreate(plat::HRESULT result) {
    if (plat::Failed(result) || !object_) return false;
    const auto oleObject = QueryInterfaceOrNull<plat::IOleObject>(object_.Get(), plat::IID_IOleObject);
    if (!oleObject) return false;
    object_ = oleObject;
    // An object that answers IOleLink becomes a link whatever type was set before. Otherwise a
    // type already chosen is kept, and only 0 turns into an embedding.
    if (QueryInterfaceOrNull<plat::IOleLink>(object_.Get(), plat::IID_IOleLink)) {
        itemType_ = kLinkType;
    } else if (itemType_ == 0) {
        itemType_ = kEmbeddedType;
    }
    if (itemType_ != kStaticType) {
        // An icon does not follow the object's content, so it needs no view or data advise. Only
        // links get the data advise here; an embedding gets its own at its first verb, in
        // DoVerbCore.
        if (drawAspect_ != plat::DVASPECT_ICON) {
            static_cast<void>(SetViewAdvise());
            if (itemType_ == kLinkType) static_cast<void>(SetDataAdvise());
        }
        static_cast<void>(object_->SetClientSite(GetClientSite()));
        // The connection number is kept because DisconnectObject needs it to undo the advise.
        static_cast<void>(object_->Advise(GetAdviseSink(), &objectConnection_));
        try {
            SetObjectHostNames();
        } catch (const plat::CException&) {
            // Host names are a courtesy to the object's window title; their failure is not the item's.
        }
    }
    SetItemState(kLoadedState);
    // The result is ignored because an object without connection points is still a usable item.
    static_cast<void>(ConnectControlEvents());
    return true;
}

// ---- storage ----

void CVlClientItem::CommitItemStorage() {
    if (GetClientDoc() == nullptr) throw plat::COleException(plat::E_UNEXPECTED);
    if (!storage_) return;
    // Marks the item as saving while the object writes; each way out below, the throws included,
    // clears the mark by hand.
    saving_ = true;
    if (object_ && itemType_ != kStaticType) {
        const auto persist = QueryInterfaceOrNull<plat::IPersistStorage>(object_.Get(), plat::IID_IPersistStorage);
        if (!persist) {
            saving_ = false;
            throw plat::COleException(plat::E_FAIL);
        }
        // The last argument says that the target is the storage the object already lives in, so it
        // may write only what changed.
        plat::HRESULT hr = plat::OleSave(persist.Get(), storage_.Get(), true);
        if (plat::Failed(hr)) hr = persist->Save(storage_.Get(), true);
        // Ends the state in which the object may not write to its storage, after a failed save
        // too. Null tells it to go on with the storage it has.
        const plat::HRESULT completed = persist->SaveCompleted(nullptr);
        // A failure of the save outranks one of the completion, so the first cause is what gets
        // raised.
        if (plat::Succeeded(hr)) hr = completed;
        if (plat::Failed(hr)) {
            saving_ = false;
            throw plat::COleException(hr);
        }
    }
    const plat::HRESULT committed = storage_->Commit(0);
    saving_ = false;
    changed_ = false;
    if (plat::Failed(committed)) throw plat::COleException(committed);
}

void CVlClientItem::LoadObject() {
    CVlClientDoc* document = GetClientDoc();
    if (document == nullptr) return;
    if (!storage_) {
        plat::IStorage* items = document->GetItemStorage();
        if (items == nullptr) throw plat::COleException(plat::E_UNEXPECTED);
        const std::u16string name = StorageNameOf(GetItemNumber());
        plat::ComPtr<plat::IStorage> opened;
        // A storage inside another can only be opened for exclusive use. The item takes it over
        // only after success, so a failed open leaves the item without a storage.
        const plat::HRESULT hr =
            items->OpenStorage(name.c_str(), plat::STGM_READWRITE | plat::STGM_SHARE_EXCLUSIVE, opened.Out());
        if (plat::Failed(hr)) throw plat::COleException(hr);
        storage_ = opened;
    }
    if (itemType_ == kStaticType) return;
    plat::IOleObject* loaded = nullptr;
    // A control is loaded as the class its own class converts to, when one is registered.
    const plat::HRESULT hr =
        controlConnected_
            ? LoadObjectWithAutoConvert(storage_.Get(), plat::IID_IOleObject, GetClientSite(), reinterpret_cast<void**>(&loaded))
            : plat::OleLoad(storage_.Get(), plat::IID_IOleObject, GetClientSite(), reinterpret_cast<void**>(&loaded));
    if (plat::Failed(hr)) throw plat::COleException(hr);
    // The load hands out a reference that the caller owns; Attach takes it over.
    object_ = plat::ComPtr<plat::IOleObject>::Attach(loaded);
    if (!FinishCreate(plat::S_OK)) throw plat::CArchiveException();
    if (monikerAssigned_) {
        // The object had been given its moniker before it was saved: it is assigned again.
        plat::ComPtr<plat::IMoniker> moniker;
        // The moniker returned is dropped: the call is made for its effect, the forced assignment.
        static_cast<void>(GetClientSite()->GetMoniker(plat::OLEGETMONIKER_FORCEASSIGN, plat::OLEWHICHMK_OBJREL, moniker.Out()));
    }
    dirty_ = false;
    UpdateExtentsFromObject();
}

// ---- verbs ----

plat::HRESULT CVlClientItem::RunVerb(int32_t verb) {
    CVlClientDoc* document = GetClientDoc();
    if (!object_ || document == nullptr) return plat::E_UNEXPECTED;
    // Only another item is deactivated; an item that is UI-active itself goes straight to its
    // verb. The verb runs even when the deactivation fails.
    if (CVlClientItem* active = document->GetUIActiveItem(); active != nullptr && active != this) {
        static_cast<void>(document->DeactivateUIItem());
    }
    return DoVerbCore(verb);
}

plat::HRESULT CVlClientItem::DoVerbCore(int32_t verb) {
    if (!object_) return plat::E_UNEXPECTED;
    if (dataConnection_ == 0) static_cast<void>(SetDataAdvise());
    // A rectangle without area, as before the frame layer has placed the item, is passed as null.
    const plat::gfx::Rect* position = position_.Width() > 0 && position_.Height() > 0 ? &position_ : nullptr;
    const CVlClientDoc* document = GetClientDoc();
    const plat::OleWindow window =
        document != nullptr && document->GetOwnerControl() != nullptr ? document->GetOwnerControl()->GetOwnerWindow() : 0;
    SetObjectHostNames();
    if (verb == plat::OLEIVERB_SHOW) {
        const uint32_t status = GetMiscStatus();
        // An object that is not inside-out keeps the plain show verb.
        if ((status & plat::OLEMISC_INSIDEOUT) != 0) {
            verb = (status & plat::OLEMISC_NOUIACTIVATE) != 0 ? plat::OLEIVERB_INPLACEACTIVATE : plat::OLEIVERB_UIACTIVATE;
        }
    }
    // Set ahead of the call, so callbacks made while the object hides already see the item as
    // hidden.
    if (verb == plat::OLEIVERB_HIDE) hidden_ = true;
    const plat::HRESULT hr = object_->DoVerb(verb, nullptr, GetClientSite(), -1, window, position);
    linkUnavailable_ = plat::Failed(hr);
    if (plat::Succeeded(hr)) hidden_ = verb == plat::OLEIVERB_HIDE;
    closing_ = false;
    return hr;
}

bool CVlClientItem::SetObjectExtent(const plat::gfx::Rect& rect) {
    if (!object_) return false;
    if (!plat::OleIsRunning(object_.Get()) && plat::Failed(plat::OleRun(object_.Get()))) return false;
    // Width and height are passed on unconverted, so the caller must give them in the unit
    // SetExtent takes, hundredths of a millimetre: 5000 by 3000 is 50 by 30 mm.
    const plat::gfx::Size size{static_cast<int32_t>(rect.Width()), static_cast<int32_t>(rect.Height())};
    // Kept before the call: an object may report its new extent while it takes it.
    givenExtent_ = size;
    if (plat::Succeeded(object_->SetExtent(presentationFormat_.aspect, &size))) return true;
    // A refused size must not stay behind, or a later report of that size would look like an
    // answer to this call.
    givenExtent_ = {};
    return false;
}

void CVlClientItem::CloseActive() {
    const int32_t state = GetItemState();
    if (!object_ || (state != kActiveState && state != kActiveUIState)) return;
    changed_ = false;
    closing_ = true;
    // The order matters: the picture is fetched while the object still runs and is kept running
    // for the commit, which writes its data. Only then can it be closed without saving and lose
    // nothing.
    static_cast<void>(UpdatePresentation(false, true, plat::OLECLOSE_NOSAVE));
    CommitItemStorage();
    static_cast<void>(Close(plat::OLECLOSE_NOSAVE));
    closing_ = false;
}

// ---- saving and closing ----

plat::HRESULT CVlClientItem::SaveEmbedded() {
    // Answers success, so the caller carries on as after a save, but no saved notice goes out.
    if (saveForbidden_) return plat::S_OK;
    if (!object_) return plat::E_UNEXPECTED;
    const auto persist = QueryInterfaceOrNull<plat::IPersistStorage>(object_.Get(), plat::IID_IPersistStorage);
    if (!persist) return plat::E_FAIL;
    plat::HRESULT hr = plat::OleSave(persist.Get(), storage_.Get(), true);
    if (plat::Failed(hr)) hr = persist->Save(storage_.Get(), true);
    // The object waits for the completion after every save, failed or not.
    static_cast<void>(persist->SaveCompleted(nullptr));
    if (storage_) static_cast<void>(storage_->Commit(0));
    saved_ = true;
    OnChange(kSaved, 0);
    // Only the save's own result is answered; CommitItemStorage, in contrast, also reports the
    // completion and the commit.
    return hr;
}

plat::HRESULT CVlClientItem::SaveObject() {
    if (!storage_) return plat::S_OK;
    if (GetDocument() == nullptr || !object_) return plat::E_UNEXPECTED;
    if (itemType_ == kStaticType) return plat::S_OK;
    return SaveEmbedded();
}

plat::HRESULT CVlClientItem::Close(uint32_t saveOption) {
    if (!object_) return plat::S_OK;
    const plat::HRESULT hr = object_->Close(saveOption);
    // Lowers an open or active item to loaded, whatever the object answered; an active item in
    // state 3 goes back to loaded, while an empty one is not raised.
    if (GetItemState() > kLoadedState) SetItemState(kLoadedState);
    return hr;
}

bool CVlClientItem::InPlaceDeactivateObject() {
    const auto inPlace = QueryInterfaceOrNull<plat::IOleInPlaceObject>(object_.Get(), plat::IID_IOleInPlaceObject);
    if (!inPlace) return false;
    return plat::Succeeded(inPlace->InPlaceDeactivate());
}

bool CVlClientItem::SetItemRects(const plat::gfx::Rect& position, const plat::gfx::Rect& clip) {
    // The document or frame may call this for an item in any state; one that is not active in
    // place has no window to move, so the object is not asked.
    const int32_t state = GetItemState();
    if (state != kActiveState && state != kActiveUIState) return false;
    const auto inPlace = QueryInterfaceOrNull<plat::IOleInPlaceObject>(object_.Get(), plat::IID_IOleInPlaceObject);
    return inPlace && plat::Succeeded(inPlace->SetObjectRects(&position, &clip));
}

// Can be called repeatedly: each connection number is zeroed once undone, so the destructor's call
// after Release does nothing twice. The reference in object_ stays, and callers that let the
// object go reset it themselves.
void CVlClientItem::DisconnectObject() {
    DisconnectControl();
    if (dataObject_ && dataConnection_ != 0) static_cast<void>(dataObject_->DUnadvise(dataConnection_));
    dataConnection_ = 0;
    dataObject_.Reset();
    if (object_ && objectConnection_ != 0) static_cast<void>(object_->Unadvise(objectConnection_));
    objectConnection_ = 0;
    if (object_) {
        if (const auto view = QueryInterfaceOrNull<plat::IViewObject>(object_.Get(), plat::IID_IViewObject)) {
            // A view holds a single advise sink and gives no connection number, so setting a null
            // sink is how the advise is removed.
            static_cast<void>(view->SetAdvise(plat::DVASPECT_CONTENT, 0, nullptr));
        }
        static_cast<void>(object_->SetClientSite(nullptr));
    }
}

void CVlClientItem::Release(uint32_t saveOption) {
    if (!object_) return;
    const int32_t state = GetItemState();
    // For a running object the caller's save option is overridden, so it cannot save or prompt on
    // its way out. The close comes before DisconnectObject, so its notices still reach the item.
    const bool running = state == kOpenState || state == kActiveState || state == kActiveUIState;
    static_cast<void>(Close(running ? plat::OLECLOSE_NOSAVE : saveOption));
    DisconnectObject();
    object_.Reset();
    SetItemState(kEmptyState);
}

void CVlClientItem::ReleaseObject(uint32_t closeOption) {
    if (!object_) return;
    const int32_t state = GetItemState();
    if (state == kOpenState || state == kActiveState || state == kActiveUIState) {
        static_cast<void>(Close(plat::OLECLOSE_NOSAVE));
    }
    // Unlike in Release, the object is disconnected before the close with the caller's option, so
    // notices from that close no longer reach the item, whose object is about to be replaced.
    DisconnectObject();
    static_cast<void>(Close(closeOption));
    object_.Reset();
    SetItemState(kEmptyState);
}

}  // namespace vlk
