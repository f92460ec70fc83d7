// The container document's insertions: one new item per creation, the item deleted again when
// its creation fails; and the purge of the items deleted for good.
#include <string>

#include "control/core/olebase/vl_client_doc.h"
#include "platform/base/exceptions.h"
#include "platform/registry/registry.h"

namespace vlk {

// The key's existence decides; no value in it is read. Any failure to open it counts as "not a
// control", which sends InsertObject to InsertNewItem.
bool IsClassAControl(const plat::CLSID& clsid) {
    if (clsid == plat::GUID_NULL) return false;
    const std::string braced = clsid.ToString();
    const std::u16string path = u"CLSID\\" + std::u16string(braced.begin(), braced.end()) + u"\\Control";
    return plat::CurrentRegistry().OpenKey(plat::RegistryRoot::ClassesRoot, path) == plat::RegStatus::Success;
}

void CVlClientDoc::DeleteItem(CVlClientItem* item) {
    if (item->HasObject()) item->Release(plat::OLECLOSE_NOSAVE);
    // Cleared here although GetCurrentItem checks HoldsItem: a later item allocated at the same
    // address would pass that check and wrongly appear as the current one.
    if (currentItem_ == item) currentItem_ = nullptr;
    if (RemoveItem(item)) item->ExternalRelease();
}

void CVlClientDoc::PurgeDeletedItems() {
    const auto items = Items();
    // DeleteItem takes items out of the document's list, so the loop needs its own copy.
    const std::vector<plat::COleClientItem*> walk(items.begin(), items.end());
    for (plat::COleClientItem* item : walk) {
        auto* clientItem = dynamic_cast<CVlClientItem*>(item);
        if (clientItem != nullptr && HoldsItem(item) && clientItem->IsDeleted()) DeleteItem(clientItem);
    }
}

// Shared path of the insertions. Callers check their arguments first, so a bad argument never
// makes an item. The creation runs before this returns, which is why their lambdas may capture by
// reference.
template <class Creation>
plat::HRESULT CVlClientDoc::InsertWith(bool commit, Creation&& create) {
    CVlClientItem* item = CreateItem();
    if (item == nullptr) return plat::E_OUTOFMEMORY;
    try {
        // A failure code is turned into an exception so that returned failures, and exceptions
        // from the creation or the commit, all reach the one cleanup below.
        if (const plat::HRESULT hr = create(*item); plat::Failed(hr)) throw plat::COleException(hr);
        if (commit) item->CommitItemStorage();
    } catch (...) {
        // The status is taken from the exception being handled, before DeleteItem makes further
        // calls. E_FAIL is the fallback passed for an exception that gives no code.
        const plat::HRESULT hr = plat::StatusOfCaughtException(plat::E_FAIL);
        DeleteItem(item);
        return hr;
    }
    // Reached only on success, so a failed insertion does not make its item current or set the
    // modified flag here.
    SetCurrentItem(item);
    SetModifiedFlag(true);
    return plat::S_OK;
}

plat::HRESULT CVlClientDoc::InsertFromClass(const plat::CLSID& clsid, const plat::StgMedium* icon, bool activate) {
    if (clsid == plat::GUID_NULL) return plat::E_INVALIDARG;
    // Passing false skips the storage commit, as in InsertNewItem; the file, link and data
    // insertions pass true.
    return InsertWith(false, [&](CVlClientItem& item) { return item.CreateFromClass(clsid, activate, icon); });
}

plat::HRESULT CVlClientDoc::InsertNewItem(const plat::CLSID& clsid, const plat::FormatEtc* format,
                                          const plat::StgMedium* icon, bool activate) {
    if (clsid == plat::GUID_NULL) return plat::E_INVALIDARG;
    return InsertWith(false, [&](CVlClientItem& item) { return item.CreateNewItem(clsid, format, activate, icon); });
}

plat::HRESULT CVlClientDoc::InsertFromFile(const char16_t* path, const plat::FormatEtc* format,
                                           const plat::StgMedium* icon) {
    if (path == nullptr) return plat::E_INVALIDARG;
    return InsertWith(true, [&](CVlClientItem& item) { return item.CreateFromFile(path, format, icon); });
}

plat::HRESULT CVlClientDoc::InsertLinkToFile(const char16_t* path, const plat::FormatEtc* format,
                                             const plat::StgMedium* icon) {
    if (path == nullptr) return plat::E_INVALIDARG;
    return InsertWith(true, [&](CVlClientItem& item) { return item.CreateLinkToFile(path, format, icon); });
}

plat::HRESULT CVlClientDoc::InsertFromData(plat::IDataObject* data, const plat::FormatEtc* format) {
    if (data == nullptr) return plat::E_INVALIDARG;
    return InsertWith(true, [&](CVlClientItem& item) { return item.CreateFromData(data, format); });
}

plat::HRESULT CVlClientDoc::InsertLinkFromData(plat::IDataObject* data, const plat::FormatEtc* format,
                                               const plat::StgMedium* icon) {
    if (data == nullptr) return plat::E_INVALIDARG;
    return InsertWith(true, [&](CVlClientItem& item) { return item.CreateLinkFromData(data, format, icon); });
}

plat::HRESULT CVlClientDoc::InsertStaticFromData(plat::IDataObject* data, const plat::FormatEtc* format) {
    // The format is required only here; the other insertions hand a null format on to the item's
    // creation.
    if (data == nullptr || format == nullptr) return plat::E_INVALIDARG;
    return InsertWith(true, [&](CVlClientItem& item) { return item.CreateStaticFromData(data, format); });
}

plat::HRESULT CVlClientDoc::InsertObject(const plat::CLSID& clsid, const plat::FormatEtc* format,
                                         const plat::StgMedium* icon, bool activate) {
    if (clsid == plat::GUID_NULL) return plat::E_INVALIDARG;
    // For a control the format is dropped, because InsertFromClass takes none. The icon and the
    // activate flag are passed on either way.
    return IsClassAControl(clsid) ? InsertFromClass(clsid, icon, activate) : InsertNewItem(clsid, format, icon, activate);
}

}  // namespace vlk
