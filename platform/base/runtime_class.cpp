/*
 * Keeps a mutex-guarded index from class name to class record, and creates and classifies objects
 * through those records. Static registrations fill the index, and FromName and creation by name
 * read it. Derivation checks follow the baseClass links and need neither index nor lock.
 */
#include "platform/base/runtime_class.h"

#include <map>
#include <mutex>
#include <new>
#include <string>

#include "platform/util/process_wide.h"



namespace plat {

namespace detail {

struct RuntimeClassIndex {
    std::mutex mutex;
    std::map<std::string, const CRuntimeClass*, std::less<>> byName;
};

RuntimeClassIndex& TheRuntimeClassIndex() {
    // Constructed on the first call, so registrations can run from static initialisers of
    // different source files in whatever order.
    static plat::ProcessWide<RuntimeClassIndex> index;
    return *index;
}

}  // namespace detail

bool RegisterRuntimeClass(const CRuntimeClass& runtimeClass) {
    auto& index = detail::TheRuntimeClassIndex();
    std::lock_guard lock(index.mutex);
    const auto [it, inserted] = index.byName.emplace(std::string(runtimeClass.className), &runtimeClass);
    // emplace leaves an existing entry untouched: registering the same record twice answers true,
    // a second record under that name false.
    return inserted || it->second == &runtimeClass;
}

const CRuntimeClass* CRuntimeClass::FromName(std::string_view name) {
    auto& index = detail::TheRuntimeClassIndex();
    std::lock_guard lock(index.mutex);
    const auto it = index.byName.find(name);
    return it == index.byName.end() ? nullptr : it->second;
}

CObject* CRuntimeClass::CreateObject() const {
    if (!createFunction) return nullptr;
    try {
        // Only std::bad_alloc turns into null; other exceptions pass through, and
        // COleObjectFactory::CreateInstance maps the class library's own to result codes.
        return createFunction();
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

CObject* CRuntimeClass::CreateObject(std::string_view name) {
    const CRuntimeClass* runtimeClass = FromName(name);
    return runtimeClass ? runtimeClass->CreateObject() : nullptr;
}

bool CRuntimeClass::IsDerivedFrom(const CRuntimeClass& base) const {
    for (const CRuntimeClass* c = this; c; c = c->baseClass) {
        // Compares record addresses, not names, beginning with this record, so a class counts as
        // derived from itself.
        if (c == &base) return true;
    }
    return false;
}

const CRuntimeClass& CObject::RuntimeClass() {
    static const CRuntimeClass record{"CObject", nullptr, nullptr};
    return record;
}

const CRuntimeClass* CObject::GetRuntimeClass() const { return &CObject::RuntimeClass(); }

bool CObject::IsKindOf(const CRuntimeClass& runtimeClass) const {
    return GetRuntimeClass()->IsDerivedFrom(runtimeClass);
}

[[maybe_unused]] const RuntimeClassRegistration CObject_runtimeClassRegistration{CObject::RuntimeClass()};

}  // namespace plat
