/*
 * Keeps a table of classes, from class id to factory, program id and optional description, and
 * creates objects through it. A second map leads from program ids to class ids, and registering
 * and unregistering keep the two in step under one mutex. Creation looks up the factory under that
 * lock but calls it with the lock released. The treat-as links form a map of their own, which the
 * creating methods do not consult, so a caller that wants them followed asks GetTreatAs first.
 */
#include "platform/com/class_registry.h"

#include <algorithm>
#include <set>

#include "platform/util/process_wide.h"

namespace plat {

HRESULT ClassRegistry::RegisterClass(const CLSID& clsid, std::u16string_view progId, IClassFactory* factory) {
    return Register(clsid, progId, factory, std::nullopt);
}

HRESULT ClassRegistry::RegisterClass(const CLSID& clsid, std::u16string_view progId, IClassFactory* factory,
                                     const ClassDescription& description) {
    return Register(clsid, progId, factory, description);
}

HRESULT ClassRegistry::Register(const CLSID& clsid, std::u16string_view progId, IClassFactory* factory,
                                std::optional<ClassDescription> description) {
    if (!factory || clsid == GUID_NULL) return E_INVALIDARG;
    ComPtr<IClassFactory> replaced;  // released after the lock is dropped
    std::lock_guard lock(mutex_);
    // A class not seen before gets an empty entry here; a known one is overwritten, its old
    // program id being unlinked first.
    Registration& registration = classes_[clsid];
    replaced = std::move(registration.factory);
    if (!registration.progId.empty()) {
        const auto old = progIds_.find(registration.progId);
        // Another class may have taken over the program id since. If A and then B registered the
        // same one, it now leads to B, and registering A again must not remove it.
        if (old != progIds_.end() && old->second == clsid) progIds_.erase(old);
    }
    registration.factory = ComPtr<IClassFactory>(factory);
    registration.progId = progId;
    registration.description = std::move(description);
    // The latest registration wins the program id. The earlier class still has it in its own
    // entry, so ProgIdFromClsid goes on answering it for both.
    if (!progId.empty()) progIds_.insert_or_assign(std::u16string(progId), clsid);
    return S_OK;
}

// Works in two passes: the content decides first, and the extension counts only when no signature
// matches.
HRESULT ClassRegistry::ClassOfFile(std::span<const uint8_t> leading, std::u16string_view extension, CLSID* out) const {
    if (!out) return E_INVALIDARG;
    *out = GUID_NULL;
    std::lock_guard lock(mutex_);
    size_t longest = 0;
    for (const auto& [clsid, registration] : classes_) {
        if (!registration.description) continue;
        const std::vector<uint8_t>& signature = registration.description->fileSignature;
        // Starting from 0 with a strict comparison skips empty signatures and lets the longest
        // match win: four matching bytes beat two. The size test must come before std::equal,
        // which would otherwise read past the end of `leading`.
        if (signature.size() > longest && signature.size() <= leading.size() &&
            std::equal(signature.begin(), signature.end(), leading.begin())) {
            longest = signature.size();
            *out = clsid;
        }
    }
    if (longest != 0) return S_OK;
    // Without this test an empty extension would match a class described without one.
    if (extension.empty()) return MK_E_INVALIDEXTENSION;
    for (const auto& [clsid, registration] : classes_) {
        if (registration.description && EqualsNoCaseAscii(std::u16string_view(registration.description->fileExtension), extension)) {
            *out = clsid;
            return S_OK;
        }
    }
    return MK_E_INVALIDEXTENSION;
}

HRESULT ClassRegistry::UnregisterClass(const CLSID& clsid) {
    // Declared before the lock and so destroyed after it: the factory's release may run code that
    // calls the registry again.
    ComPtr<IClassFactory> removed;
    std::lock_guard lock(mutex_);
    const auto it = classes_.find(clsid);
    if (it == classes_.end()) return REGDB_E_CLASSNOTREG;
    removed = std::move(it->second.factory);
    const auto progId = progIds_.find(it->second.progId);
    // The entry is erased only while it still leads to this class, since a later registration may
    // own the program id.
    if (progId != progIds_.end() && progId->second == clsid) progIds_.erase(progId);
    classes_.erase(it);
    return S_OK;
}

HRESULT ClassRegistry::ClsidFromProgId(std::u16string_view progId, CLSID& clsid) const {
    std::lock_guard lock(mutex_);
    const auto it = progIds_.find(progId);
    if (it == progIds_.end()) return REGDB_E_CLASSNOTREG;
    clsid = it->second;
    return S_OK;
}

std::u16string ClassRegistry::ProgIdFromClsid(const CLSID& clsid) const {
    std::lock_guard lock(mutex_);
    const auto it = classes_.find(clsid);
    return it == classes_.end() ? std::u16string() : it->second.progId;
}

HRESULT ClassRegistry::GetDescription(const CLSID& clsid, ClassDescription& out) const {
    std::lock_guard lock(mutex_);
    const auto it = classes_.find(clsid);
    if (it == classes_.end()) return REGDB_E_CLASSNOTREG;
    // A class registered without a description gets a different error from an unknown class, so
    // callers can tell the two apart.
    if (!it->second.description) return REGDB_E_READREGDB;
    out = *it->second.description;
    return S_OK;
}

// Hands out a reference of its own, so the factory outlives the lock even if the class is
// unregistered while the caller is using it.
ComPtr<IClassFactory> ClassRegistry::FindFactory(const CLSID& clsid) const {
    std::lock_guard lock(mutex_);
    const auto it = classes_.find(clsid);
    return it == classes_.end() ? nullptr : it->second.factory;
}

HRESULT ClassRegistry::GetClassObject(const CLSID& clsid, const IID& iid, void** out) const {
    if (!out) return E_POINTER;
    *out = nullptr;
    const ComPtr<IClassFactory> factory = FindFactory(clsid);
    return factory ? factory->QueryInterface(iid, out) : REGDB_E_CLASSNOTREG;
}

HRESULT ClassRegistry::CreateInstance(const CLSID& clsid, IUnknown* outer, const IID& iid, void** out) const {
    if (!out) return E_POINTER;
    *out = nullptr;
    // The factory runs without the lock: creating an object may use the registry again.
    const ComPtr<IClassFactory> factory = FindFactory(clsid);
    return factory ? factory->CreateInstance(outer, iid, out) : REGDB_E_CLASSNOTREG;
}

HRESULT ClassRegistry::CreateInstance(std::u16string_view progId, IUnknown* outer, const IID& iid,
                                      void** out) const {
    if (!out) return E_POINTER;
    *out = nullptr;
    CLSID clsid;
    // The two lookups lock separately. If the class is unregistered between them, the second one
    // answers REGDB_E_CLASSNOTREG.
    const HRESULT found = ClsidFromProgId(progId, clsid);
    return Succeeded(found) ? CreateInstance(clsid, outer, iid, out) : found;
}

// Process-wide also because the class objects it holds are static objects of the deliverables,
// which may already be gone when static destruction would release them.
HRESULT ClassRegistry::SetTreatAs(const CLSID& clsid, const CLSID& treatAs) {
    if (clsid == GUID_NULL || clsid == treatAs) return E_INVALIDARG;
    std::lock_guard lock(mutex_);
    // A null target removes the link, and succeeds even when there was none. Neither class has to
    // be registered.
    if (treatAs == GUID_NULL) {
        treatAs_.erase(clsid);
    } else {
        treatAs_.insert_or_assign(clsid, treatAs);
    }
    return S_OK;
}

HRESULT ClassRegistry::GetTreatAs(const CLSID& clsid, CLSID* out) const {
    if (!out) return E_INVALIDARG;
    std::lock_guard lock(mutex_);
    CLSID current = clsid;
    // Each step moves to a class not seen yet, so the walk ends within the map's size.
    std::set<CLSID> seen{clsid};
    // Follows the links to the end of the chain: with A to B and B to C, asking for A gives C.
    for (auto it = treatAs_.find(current); it != treatAs_.end(); it = treatAs_.find(current)) {
        // A link back to a class already seen ends the walk at the last new one: with A to B and B
        // to A, asking for A gives B.
        if (!seen.insert(it->second).second) break;
        current = it->second;
    }
    *out = current;
    // S_FALSE tells that no other class stands in, and *out then holds the class asked for.
    return current == clsid ? S_FALSE : S_OK;
}

ClassRegistry& TheClassRegistry() {
    // A function-local static is set up on the first call, and the language makes other threads
    // wait until that is done.
    static plat::ProcessWide<ClassRegistry> registry;
    return *registry;
}

}  // namespace plat
