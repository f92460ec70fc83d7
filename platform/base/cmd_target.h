#pragma once
// The class library's command target: a reference-counted object that answers interface
// queries through its class's interface map. Automation objects derive from it and list their
// dispatch part in the map; the part forwards QueryInterface/AddRef/Release to the
// External* operations here.
//
// The creator holds the first reference (the count starts at 1). When the last reference goes,
// OnFinalRelease runs; by default it deletes the object.

#include <atomic>
#include <cstdint>
#include <span>

#include "platform/base/runtime_class.h"
#include "platform/com/guid.h"
#include "platform/com/hresult.h"
#include "platform/com/unknown.h"

namespace plat {

class CCmdTarget;

// One row of an interface map: an interface identifier and the function that finds the
// interface inside the object (usually a nested part, see InterfacePart).
struct InterfaceMapEntry {
    const IID* iid;
    IUnknown* (*locate)(CCmdTarget& target);
};

// A class's interface map, chained to its base class's map.
struct InterfaceMap {
    const InterfaceMap* baseMap;
    std::span<const InterfaceMapEntry> entries;
};

// Locates the member part `Member` of class `Class` inside a command target:
//   {&IID_IFoo, &plat::InterfacePart<CFoo, &CFoo::dispatchPart_>}
template <class Class, auto Member>
IUnknown* InterfacePart(CCmdTarget& target) {
    return &(static_cast<Class&>(target).*Member);
}

class CCmdTarget : public CObject {
    PLAT_DECLARE_DYNAMIC(CCmdTarget)

public:
    CCmdTarget() = default;
    ~CCmdTarget() override = default;

    uint32_t ExternalAddRef();
    // Drops one reference; at zero runs OnFinalRelease. Returns the remaining count.
    uint32_t ExternalRelease();
    // S_OK with a reference added through the interface found, E_NOINTERFACE (out set to null),
    // or E_POINTER.
    // IID_IUnknown answers the first interface of the most derived non-empty map.
    [[nodiscard]] HRESULT ExternalQueryInterface(const IID& iid, void** out);

    // The interface without adding a reference; null when the map has no such entry.
    IUnknown* GetInterface(const IID& iid);

    uint32_t ReferenceCount() const { return refCount_.load(std::memory_order_acquire); }

    void EnableAutomation() { automationEnabled_ = true; }
    bool IsAutomationEnabled() const { return automationEnabled_; }

    static const InterfaceMap& BaseInterfaceMap();  // CCmdTarget's own map: empty

protected:
    // Called once the last reference is gone; the default deletes the object.
    virtual void OnFinalRelease();
    virtual const InterfaceMap& GetInterfaceMap() const;
    // Asked before the interface map: an interface the object answers that no map can name
    // (one whose identifier is known only at run time). Null here.
    virtual IUnknown* GetInterfaceHook(const IID& iid);

private:
    std::atomic<uint32_t> refCount_{1};
    bool automationEnabled_ = false;
};

}  // namespace plat
