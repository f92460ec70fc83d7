// The client item as the container of an embedded ActiveX control: the control's default
// source interface read into the event table, the control-event and property-notify sinks
// connected to the control's connection points, and the ambient properties it reads.
#include "control/core/olebase/ole_query.h"
#include "control/core/olebase/vl_client_doc.h"
#include "control/core/olebase/vl_client_item_sites.h"
#include "platform/storage/storage_class.h"

namespace vlk {

using Sites = CVlClientItem::Sites;

// Walks coclass → type attributes → implemented interfaces and returns the first one flagged as
// the default source. An empty pointer covers each way this can fail: no IProvideClassInfo, no
// class info, no match. Callers therefore test the pointer, not a status.
plat::ComPtr<plat::ITypeInfo> GetDefaultSourceTypeInfo(plat::IUnknown* object) {
    const auto provider = QueryInterfaceOrNull<plat::IProvideClassInfo>(object, plat::IID_IProvideClassInfo);
    if (!provider) return {};
    plat::ComPtr<plat::ITypeInfo> type;
    plat::TypeAttr attributes;
    if (plat::Failed(provider->GetClassInfo(type.Out())) || !type || plat::Failed(type->GetTypeAttr(&attributes))) return {};
    // The restricted flag is in the mask but not in the wanted value, so a restricted source is
    // rejected. With default 1, source 2 and restricted 4, flags 3 pass (3 & 7 = 3), 7 fails, and
    // 11 still passes because the bit worth 8 lies outside the mask.
    constexpr int32_t kMask = plat::IMPLTYPEFLAG_FDEFAULT | plat::IMPLTYPEFLAG_FSOURCE | plat::IMPLTYPEFLAG_FRESTRICTED;
    constexpr int32_t kDefaultSource = plat::IMPLTYPEFLAG_FDEFAULT | plat::IMPLTYPEFLAG_FSOURCE;
    for (uint32_t i = 0; i < attributes.implementedTypeCount; ++i) {
        int32_t flags = 0;
        if (plat::Failed(type->GetImplTypeFlags(i, &flags)) || (flags & kMask) != kDefaultSource) continue;
        plat::ComPtr<plat::ITypeInfo> source;
        if (plat::Failed(type->GetImplementedType(i, source.Out()))) return {};
        return source;
    }
    return {};
}

bool CVlClientItem::IsControl() const {
    plat::CLSID clsid{};
    return object_ && plat::Succeeded(object_->GetUserClassID(&clsid)) && IsClassAControl(clsid);
}

// An item that has its storage answers through its live object. Otherwise the class is read from
// the item's substorage under root, so no object has to be loaded to answer.
bool CVlClientItem::IsControlInStorage(plat::IStorage* root) const {
    if (HasStorage()) return IsControl();
    plat::CLSID clsid{};
    return ReadClassInFile(root, clsid) && IsClassAControl(clsid);
}

// Opens root, then the items storage, then the storage named after the source number. A null root
// or source number 0 gives false before anything is opened.
bool CVlClientItem::ReadClassInFile(plat::IStorage* root, plat::CLSID& clsid) const {
    const uint32_t source = GetSourceNumber();
    if (root == nullptr || source == 0) return false;
    // Compound files open a nested storage only with exclusive sharing, even for reading, so the
    // share flag cannot be relaxed here.
    constexpr uint32_t kRead = plat::STGM_READ | plat::STGM_SHARE_EXCLUSIVE;
    const CVlClientDoc* document = GetClientDoc();
    const std::u16string itemsName(document != nullptr ? document->GetItemStorageName() : CVlClientDoc::kItemStorageName);
    plat::ComPtr<plat::IStorage> items;
    plat::ComPtr<plat::IStorage> embedding;
    // The && chain stops at the first failure, so items and embedding are used only once opened. A
    // storage that carries no class reads as GUID_NULL, which counts as not found.
    return plat::Succeeded(root->OpenStorage(itemsName.c_str(), kRead, items.Out())) &&
           plat::Succeeded(items->OpenStorage(StorageNameOf(source).c_str(), kRead, embedding.Out())) &&
           plat::Succeeded(plat::ReadClassStg(embedding.Get(), &clsid)) && clsid != plat::GUID_NULL;
}

// Builds the event table first, then connects the two sinks independently. S_OK means only that
// the object has a connection point container; either sink may still be unconnected.
plat::HRESULT CVlClientItem::ConnectControlEvents() {
    if (!object_) return plat::E_UNEXPECTED;
    // Earlier connections must end before the cookies are overwritten, since a lost cookie leaves
    // no way to unadvise. This also empties the table and interface id, so a control without a
    // default source keeps nothing from the previous run.
    DisconnectControl();
    if (const plat::ComPtr<plat::ITypeInfo> source = GetDefaultSourceTypeInfo(object_.Get())) {
        plat::TypeAttr attributes;
        if (plat::Succeeded(source->GetTypeAttr(&attributes))) {
            eventInterface_ = attributes.guid;
            // The table is sized up front, so entry i matches function i of the source interface.
            // A function whose description cannot be read keeps its default entry instead of
            // shifting the later ones.
            eventTable_.assign(attributes.functionCount, ControlEventEntry{});
            for (uint32_t i = 0; i < attributes.functionCount; ++i) {
                plat::FuncDesc description;
                if (plat::Failed(source->GetFuncDesc(i, &description))) continue;
                ControlEventEntry& entry = eventTable_[i];
                entry.memberId = description.memberId;
                entry.parameterCount = description.parameterCount;
                if (plat::Failed(source->GetNames(description.memberId, &entry.names))) entry.names.clear();
            }
        }
    }
    const auto container =
        QueryInterfaceOrNull<plat::IConnectionPointContainer>(object_.Get(), plat::IID_IConnectionPointContainer);
    if (!container) return plat::E_NOINTERFACE;
    // The interface id doubles as a flag: GUID_NULL means that no source interface was read above.
    // If Advise fails, the point is dropped, so a held point goes together with a live cookie.
    if (eventInterface_ != plat::GUID_NULL && plat::Succeeded(container->FindConnectionPoint(eventInterface_, eventPoint_.Out())) &&
        plat::Failed(eventPoint_->Advise(&sites_->controlEventSink, &eventCookie_))) {
        eventPoint_.Reset();
        eventCookie_ = 0;
    }
    if (plat::Succeeded(container->FindConnectionPoint(plat::IID_IPropertyNotifySink, propertyPoint_.Out()))) {
        if (plat::Succeeded(propertyPoint_->Advise(&sites_->propertyNotifySink, &propertyCookie_))) {
            // This flag follows the property-notify connection alone; a connected event sink does
            // not set it.
            controlConnected_ = true;
        } else {
            propertyPoint_.Reset();
            propertyCookie_ = 0;
        }
    }
    return plat::S_OK;
}

// Can be called repeatedly or when nothing is connected: Unadvise runs only for a held point with
// a nonzero cookie, and everything is then reset to the unconnected state.
void CVlClientItem::DisconnectControl() {
    if (eventPoint_ && eventCookie_ != 0) static_cast<void>(eventPoint_->Unadvise(eventCookie_));
    eventPoint_.Reset();
    eventCookie_ = 0;
    if (propertyPoint_ && propertyCookie_ != 0) static_cast<void>(propertyPoint_->Unadvise(propertyCookie_));
    propertyPoint_.Reset();
    propertyCookie_ = 0;
    eventTable_.clear();
    eventInterface_ = plat::GUID_NULL;
    controlConnected_ = false;
}

// The pointer refers into eventTable_, so it dangles once ConnectControlEvents or
// DisconnectControl rebuilds or clears the table. Null means that no entry has this member id.
const ControlEventEntry* CVlClientItem::FindEventEntry(int32_t memberId) const {
    for (const ControlEventEntry& entry : eventTable_) {
        if (entry.memberId == memberId) return &entry;
    }
    return nullptr;
}

// The defaults from here to GetAmbientProperty ignore events, accept property changes and edit
// requests, and know no ambient names. The sinks below forward to them.
void CVlClientItem::OnControlEvent(int32_t, std::span<const plat::Variant>) {}
plat::HRESULT CVlClientItem::OnControlPropertyChanged(int32_t) { return plat::S_OK; }
plat::HRESULT CVlClientItem::OnControlRequestEdit(int32_t) { return plat::S_OK; }
int32_t CVlClientItem::GetAmbientDispId(std::u16string_view) { return plat::DISPID_UNKNOWN; }
void CVlClientItem::GetAmbientProperty(plat::Variant*, int32_t) {}

// ---- property-notify sink ----

plat::HRESULT Sites::PropertyNotifySink::OnChanged(int32_t id) { return item_.OnControlPropertyChanged(id); }

plat::HRESULT Sites::PropertyNotifySink::OnRequestEdit(int32_t id) { return item_.OnControlRequestEdit(id); }

// ---- ambient-property dispatch ----

plat::HRESULT Sites::AmbientDispatch::GetTypeInfoCount(uint32_t* count) {
    if (!count) return plat::E_POINTER;
    *count = 0;
    return plat::S_OK;
}

plat::HRESULT Sites::AmbientDispatch::GetTypeInfo(uint32_t, uint32_t, plat::ITypeInfo** out) {
    if (out) *out = nullptr;
    return plat::E_NOTIMPL;
}

plat::HRESULT Sites::AmbientDispatch::GetIDsOfNames(std::span<const char16_t* const> names, uint32_t,
                                                    std::span<int32_t> ids) {
    // Checked before the loop, as one id is written for each name.
    if (ids.size() < names.size()) return plat::E_INVALIDARG;
    for (size_t i = 0; i < names.size(); ++i) {
        ids[i] = names[i] != nullptr ? item_.GetAmbientDispId(names[i]) : plat::DISPID_UNKNOWN;
    }
    return plat::S_OK;
}

plat::HRESULT Sites::AmbientDispatch::Invoke(int32_t id, uint32_t, uint16_t, std::span<const plat::Variant>,
                                             plat::Variant* result) {
    // GetAmbientProperty returns nothing, so throwing is how it reports failure. Catching here
    // also keeps C++ exceptions from crossing the COM call into the control.
    try {
        item_.GetAmbientProperty(result, id);
        return plat::S_OK;
    } catch (...) {
        return plat::DISP_E_MEMBERNOTFOUND;
    }
}

// ---- control-event sink ----

plat::HRESULT Sites::ControlEventSink::GetTypeInfoCount(uint32_t* count) {
    if (!count) return plat::E_POINTER;
    *count = 1;
    return plat::S_OK;
}

plat::HRESULT Sites::ControlEventSink::GetTypeInfo(uint32_t, uint32_t, plat::ITypeInfo** out) {
    if (!out) return plat::E_POINTER;
    *out = nullptr;
    // The type information is looked up anew from the object on each call, not taken from the
    // event table. Detach then hands the reference to the caller, who must release it.
    plat::ComPtr<plat::ITypeInfo> source = GetDefaultSourceTypeInfo(item_.GetObject());
    if (!source) return plat::E_NOTIMPL;
    *out = source.Detach();
    return plat::S_OK;
}

plat::HRESULT Sites::ControlEventSink::GetIDsOfNames(std::span<const char16_t* const>, uint32_t, std::span<int32_t>) {
    return plat::E_NOTIMPL;
}

plat::HRESULT Sites::ControlEventSink::Invoke(int32_t id, uint32_t, uint16_t, std::span<const plat::Variant> arguments,
                                              plat::Variant*) {
    // An exception from the event handler becomes E_FAIL, as it must not unwind through the
    // control that fired the event.
    try {
        item_.OnControlEvent(id, arguments);
        return plat::S_OK;
    } catch (...) {
        return plat::E_FAIL;
    }
}

}  // namespace vlk
