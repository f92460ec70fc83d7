/*
 * Makes objects for a class identifier: CreateInstance has the runtime class build one, narrows it
 * to a command target and trades the creator's reference for the interface asked for. The
 * factory's own count never destroys it, and LockServer leaves that count alone and changes the
 * deliverable's application lock instead.
 */
#include "platform/base/ole_object_factory.h"

#include "platform/base/exceptions.h"
#include "platform/com/class_registry.h"

namespace plat {

COleObjectFactory::COleObjectFactory(const CLSID& clsid, const CRuntimeClass& runtimeClass, std::u16string_view progId,
                                     COleAppLock& appLock)
    : clsid_(clsid), runtimeClass_(runtimeClass), progId_(progId), appLock_(appLock) {}

HRESULT COleObjectFactory::QueryInterface(const IID& iid, void** out) {
    if (!out) return E_POINTER;
    if (iid != IID_IUnknown && iid != IID_IClassFactory) {
        *out = nullptr;
        return E_NOINTERFACE;
    }
    *out = static_cast<IClassFactory*>(this);
    AddRef();
    return S_OK;
}

uint32_t COleObjectFactory::AddRef() { return refCount_.fetch_add(1, std::memory_order_relaxed) + 1; }

uint32_t COleObjectFactory::Release() {
    uint32_t count = refCount_.load(std::memory_order_relaxed);
    // A failed exchange reloads count, so the loop retries with the current value and ends at
    // zero. A surplus Release thus returns 0 instead of wrapping the count to 4294967295.
    while (count > 0 && !refCount_.compare_exchange_weak(count, count - 1, std::memory_order_relaxed)) {
    }
    return count > 0 ? count - 1 : 0;
}

HRESULT COleObjectFactory::CreateInstance(IUnknown* outer, const IID& iid, void** out) {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (outer) return CLASS_E_NOAGGREGATION;
    CObject* created = nullptr;
    // A constructor's class-library exception stops at the class object, as its result.
    try {
        created = runtimeClass_.CreateObject();
    } catch (const COleException& e) {
        return e.GetCode();
    } catch (const CMemoryException&) {
        return E_OUTOFMEMORY;
    } catch (const CException&) {
        return E_UNEXPECTED;
    }
    // Null also stands for a class without a create function, so that case answers E_OUTOFMEMORY
    // too.
    if (!created) return E_OUTOFMEMORY;
    auto* target = dynamic_cast<CCmdTarget*>(created);
    if (!target) {
        // A plain CObject has no reference count to release, so it is deleted directly.
        delete created;
        return E_UNEXPECTED;
    }
    const HRESULT queried = target->ExternalQueryInterface(iid, out);
    target->ExternalRelease();  // the creator's reference: the caller's now keeps it alive, if any
    return queried;
}

HRESULT COleObjectFactory::LockServer(bool lock) {
    lock ? appLock_.Lock() : appLock_.Unlock();
    return S_OK;
}

bool COleObjectFactory::UpdateRegistry(bool registering) {
    ClassRegistry& registry = TheClassRegistry();
    return Succeeded(registering ? registry.RegisterClass(clsid_, progId_, this) : registry.UnregisterClass(clsid_));
}

}  // namespace plat
