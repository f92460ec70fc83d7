/*
 * Creates, loads, saves, runs and draws embedded objects through the class registry. OleCreate and
 * OleLoad both end in CreateAndStart, which turns a class into an instance and starts it in a
 * storage; they differ in where the class comes from (the caller, or the storage's own record) and
 * in using InitNew or Load. OleSave records the class that a later OleLoad reads back. OleRun,
 * OleIsRunning and OleDraw work on an existing object and query it for the optional interface they
 * need.
 */
#include "platform/objects/ole_persistence.h"

#include "platform/com/class_registry.h"
#include "platform/com/ole_registration.h"
#include "platform/storage/storage_class.h"

namespace plat {
namespace {

// A class whose status cannot be read counts as not asking, so its site is given after the start.
bool SetsClientSiteFirst(const CLSID& clsid) {
    uint32_t status = 0;
    return Succeeded(OleRegGetMiscStatus(clsid, DVASPECT_CONTENT, status)) && (status & OLEMISC_SETCLIENTSITEFIRST) != 0;
}

enum class Start { kInitNew, kLoad };

// Creates the class's emulation and starts it in storage (new, or loaded from it), with the
// client site given before or after as the class asks; the object answering iid on success.
HRESULT CreateAndStart(const CLSID& requested, Start start, IStorage* storage, const IID& iid, IOleClientSite* site,
                       void** out) {
    if (!out) return E_INVALIDARG;
    *out = nullptr;
    CLSID clsid{};
    // A failed emulation lookup is reported as an unregistered class, whatever its own code was.
    if (requested == GUID_NULL || Failed(TheClassRegistry().GetTreatAs(requested, &clsid))) return REGDB_E_CLASSNOTREG;
    IUnknown* created = nullptr;
    if (const HRESULT hr = TheClassRegistry().CreateInstance(clsid, nullptr, IID_IUnknown, reinterpret_cast<void**>(&created));
        Failed(hr)) {
        return hr;
    }
    // Takes over the reference CreateInstance returned, so each early return below releases the
    // object.
    const auto object = ComPtr<IUnknown>::Attach(created);
    const auto persist = QueryInterfaceOrNull<IPersistStorage>(object.Get(), IID_IPersistStorage);
    if (!persist) return E_NOINTERFACE;
    const auto oleObject = QueryInterfaceOrNull<IOleObject>(object.Get(), IID_IOleObject);
    // Asked of the emulating class, not the requested one, because that is the object being
    // started.
    const bool siteFirst = SetsClientSiteFirst(clsid);
    if (site && oleObject && siteFirst) {
        if (const HRESULT hr = oleObject->SetClientSite(site); Failed(hr)) return hr;
    }
    const HRESULT started = start == Start::kInitNew ? persist->InitNew(storage) : persist->Load(storage);
    if (Failed(started)) {
        // Undoes the early SetClientSite, so that the failed object is not left connected to the
        // container's site.
        if (site && oleObject && siteFirst) static_cast<void>(oleObject->SetClientSite(nullptr));
        return started;
    }
    if (site && oleObject && !siteFirst) {
        if (const HRESULT hr = oleObject->SetClientSite(site); Failed(hr)) return hr;
    }
    // The caller's reference comes from this query; the local one ends with the scope, also when
    // iid is not supported.
    return object->QueryInterface(iid, out);
}

}  // namespace

HRESULT OleSave(IPersistStorage* persist, IStorage* storage, bool sameAsLoad) {
    if (!persist || !storage) return E_INVALIDARG;
    CLSID clsid{};
    if (const HRESULT hr = persist->GetClassID(&clsid); Failed(hr)) return hr;
    // The class goes in before the data: if it cannot be written, the object is not asked to save
    // at all.
    if (const HRESULT hr = WriteClassStg(storage, clsid); Failed(hr)) return hr;
    return persist->Save(storage, sameAsLoad);
}

HRESULT OleLoad(IStorage* storage, const IID& iid, IOleClientSite* site, void** out) {
    if (!out) return E_INVALIDARG;
    *out = nullptr;
    if (!storage) return E_INVALIDARG;
    CLSID clsid{};
    if (const HRESULT hr = ReadClassStg(storage, &clsid); Failed(hr)) return hr;
    return CreateAndStart(clsid, Start::kLoad, storage, iid, site, out);
}

HRESULT OleCreate(const CLSID& clsid, const IID& iid, uint32_t /*render*/, const FormatEtc* /*format*/,
                  IOleClientSite* site, IStorage* storage, void** out) {
    if (!out) return E_INVALIDARG;
    *out = nullptr;
    if (!storage) return E_INVALIDARG;
    return CreateAndStart(clsid, Start::kInitNew, storage, iid, site, out);
}

HRESULT OleRun(IUnknown* object) {
    if (!object) return E_INVALIDARG;
    const auto runnable = QueryInterfaceOrNull<IRunnableObject>(object, IID_IRunnableObject);
    return runnable ? runnable->Run() : S_OK;
}

bool OleIsRunning(IUnknown* object) {
    if (!object) return false;
    const auto runnable = QueryInterfaceOrNull<IRunnableObject>(object, IID_IRunnableObject);
    return !runnable || runnable->IsRunning();
}

HRESULT OleDraw(IUnknown* object, uint32_t aspect, gfx::Device& device, const gfx::Rect& bounds) {
    const auto view = QueryInterfaceOrNull<IViewObject>(object, IID_IViewObject);
    if (!view) return OLE_E_BLANK;
    // The index -1 asks for the whole aspect rather than one piece of it.
    return view->Draw(aspect, -1, device, bounds);
}

}  // namespace plat
