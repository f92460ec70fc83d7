#include "platform/base/cmd_target.h"

namespace plat {

PLAT_IMPLEMENT_DYNAMIC(CCmdTarget, CObject)

const InterfaceMap& CCmdTarget::BaseInterfaceMap() {
    static const InterfaceMap map{nullptr, {}};
    return map;
}

const InterfaceMap& CCmdTarget::GetInterfaceMap() const { return BaseInterfaceMap(); }

uint32_t CCmdTarget::ExternalAddRef() { return refCount_.fetch_add(1, std::memory_order_relaxed) + 1; }

uint32_t CCmdTarget::ExternalRelease() {
    uint32_t count = refCount_.load(std::memory_order_relaxed);
    do {
        // A release with no reference left (inside the final release) is ignored.
        if (count == 0) return 0;
    } while (!refCount_.compare_exchange_weak(count, count - 1, std::memory_order_acq_rel));
    if (count == 1) OnFinalRelease();
    return count - 1;
}

void CCmdTarget::OnFinalRelease() { delete this; }

IUnknown* CCmdTarget::GetInterfaceHook(const IID&) { return nullptr; }

IUnknown* CCmdTarget::GetInterface(const IID& iid) {
    if (IUnknown* hooked = GetInterfaceHook(iid)) return hooked;
    const bool anyInterface = iid == IID_IUnknown;
    for (const InterfaceMap* map = &GetInterfaceMap(); map; map = map->baseMap) {
        for (const InterfaceMapEntry& entry : map->entries) {
            if (anyInterface || *entry.iid == iid) return entry.locate(*this);
        }
    }
    return nullptr;
}

HRESULT CCmdTarget::ExternalQueryInterface(const IID& iid, void** out) {
    if (!out) return E_POINTER;
    IUnknown* found = GetInterface(iid);
    *out = found;
    if (!found) return E_NOINTERFACE;
    // The reference goes to the interface found: a nested part passes it on to this object, an
    // object the map delegates to keeps it itself, so the caller's Release balances it.
    found->AddRef();
    return S_OK;
}

}  // namespace plat
