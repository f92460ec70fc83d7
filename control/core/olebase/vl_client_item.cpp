#include "control/core/olebase/vl_client_item.h"

#include "control/core/olebase/ole_query.h"
#include "control/core/olebase/vl_client_doc.h"

namespace vlk {

CVlClientItem::~CVlClientItem() = default;

CVlClientDoc* CVlClientItem::GetClientDoc() const {
    return dynamic_cast<CVlClientDoc*>(GetDocument());
}

plat::HRESULT CVlClientItem::ExecuteVerb(int32_t verb) {
    if (!object_ || GetDocument() == nullptr) return plat::E_UNEXPECTED;
    const plat::HRESULT hr = object_->DoVerb(verb, nullptr, nullptr, 0, 0, nullptr);
    if (plat::Succeeded(hr)) hidden_ = verb == plat::OLEIVERB_HIDE;
    return hr;
}

plat::HRESULT CVlClientItem::UpdatePresentation(uint32_t /*flags*/) {
    if (!object_ || GetDocument() == nullptr) return plat::E_UNEXPECTED;
    if (!dataObject_) dataObject_ = QueryInterfaceOrNull<plat::IDataObject>(object_.Get(), plat::IID_IDataObject);
    if (!dataObject_) return plat::E_NOINTERFACE;
    return object_->Update();
}

plat::HRESULT CVlClientItem::SaveObject() {
    if (!storage_) return plat::S_OK;
    if (GetDocument() == nullptr || !object_) return plat::E_UNEXPECTED;
    if (itemType_ == kStaticType) return plat::S_OK;
    const auto persist = QueryInterfaceOrNull<plat::IPersistStorage>(object_.Get(), plat::IID_IPersistStorage);
    if (!persist) return plat::E_FAIL;
    const plat::HRESULT hr = persist->Save(storage_.Get(), true);
    // The object waits for the completion after every save, failed or not.
    static_cast<void>(persist->SaveCompleted(nullptr));
    return hr;
}

plat::HRESULT CVlClientItem::Close(uint32_t saveOption) {
    if (!object_) return plat::S_OK;
    const plat::HRESULT hr = object_->Close(saveOption);
    if (GetItemState() > kLoadedState) SetItemState(kLoadedState);
    return hr;
}

bool CVlClientItem::InPlaceDeactivateObject() {
    const auto inPlace = QueryInterfaceOrNull<plat::IOleInPlaceObject>(object_.Get(), plat::IID_IOleInPlaceObject);
    if (!inPlace) return false;
    return plat::Succeeded(inPlace->InPlaceDeactivate());
}

bool CVlClientItem::SetItemRects(const plat::gfx::Rect& position, const plat::gfx::Rect& clip) {
    const int32_t state = GetItemState();
    if (state != kActiveState && state != kActiveUIState) return false;
    const auto inPlace = QueryInterfaceOrNull<plat::IOleInPlaceObject>(object_.Get(), plat::IID_IOleInPlaceObject);
    return inPlace && plat::Succeeded(inPlace->SetObjectRects(&position, &clip));
}

void CVlClientItem::Release(uint32_t saveOption) {
    if (!object_) return;
    const int32_t state = GetItemState();
    const bool running = state == kOpenState || state == kActiveState || state == kActiveUIState;
    static_cast<void>(Close(running ? plat::OLECLOSE_NOSAVE : saveOption));
    static_cast<void>(object_->SetClientSite(nullptr));
    dataObject_.Reset();
    object_.Reset();
    SetItemState(kEmptyState);
}

}  // namespace vlk
