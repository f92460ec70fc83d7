/*
 * Creates an object for the class a storage names, or for the class it converts to, and brings it
 * to a loaded state with its client site set. Each step returns at its first failure, and the
 * ComPtrs then release what was made.
 */
#include "control/core/olebase/object_loading.h"

#include "control/core/olebase/ole_query.h"
#include "platform/com/class_registry.h"
#include "platform/com/ole_registration.h"

namespace vlk {

namespace {

// The object wants its client site before it is loaded.
constexpr uint32_t kSetClientSiteFirst = 0x20000;

}  // namespace

plat::HRESULT LoadObjectWithAutoConvert(plat::IStorage* storage, const plat::IID& iid, plat::IOleClientSite* site,
                                        void** out) {
    if (out == nullptr) return plat::E_POINTER;
    *out = nullptr;
    if (storage == nullptr) return plat::E_INVALIDARG;
    plat::StatStg stat;
    if (plat::Failed(storage->Stat(&stat, plat::STATFLAG_NONAME))) return plat::E_NOINTERFACE;
    plat::CLSID classId = stat.clsid;
    plat::CLSID converted;
    // When the lookup fails, the storage's own class stays in use.
    if (plat::Succeeded(plat::OleGetAutoConvert(classId, &converted))) classId = converted;

    plat::ComPtr<plat::IOleObject> object;
    void* made = nullptr;
    plat::HRESULT hr = plat::TheClassRegistry().CreateInstance(classId, nullptr, plat::IID_IOleObject, &made);
    // A success that yields no object is turned into a failure, so the code below always has one.
    if (plat::Failed(hr) || made == nullptr) return plat::Failed(hr) ? hr : plat::E_NOINTERFACE;
    object = plat::ComPtr<plat::IOleObject>::Attach(static_cast<plat::IOleObject*>(made));

    uint32_t status = 0;
    // If the status can't be read, the site is set after loading.
    const bool siteFirst = plat::Succeeded(object->GetMiscStatus(plat::DVASPECT_CONTENT, &status)) &&
                           (status & kSetClientSiteFirst) != 0;
    if (siteFirst) {
        hr = object->SetClientSite(site);
        if (plat::Failed(hr)) return hr;
    }
    const plat::ComPtr<plat::IPersistStorage> persist =
        QueryInterfaceOrNull<plat::IPersistStorage>(object.Get(), plat::IID_IPersistStorage);
    if (!persist) return plat::E_NOINTERFACE;
    hr = persist->Load(storage);
    if (plat::Failed(hr)) return hr;
    if (!siteFirst) {
        hr = object->SetClientSite(site);
        if (plat::Failed(hr)) return hr;
    }
    // The caller gets its own reference from this query; the local one goes on return, so a failed
    // query lets go of the object made here.
    return object->QueryInterface(iid, out);
}

}  // namespace vlk
