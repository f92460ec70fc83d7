/*
 * Keeps a process-wide table of type libraries, ordered by identifier, major version and minor
 * version. Registration and removal work on one exact version, while loading uses the sort order
 * to find the newest compatible minor version. The free functions pass their arguments to the
 * single registry that TheTypeLibraryRegistry hands out, and each operation holds the registry's
 * mutex for its whole run.
 */
#include "platform/com/type_library_registry.h"

#include <iterator>

#include "platform/util/process_wide.h"



namespace plat {

HRESULT TypeLibraryRegistry::Register(const TypeLibraryDescription& library) {
    if (library.libraryId == GUID_NULL) return E_INVALIDARG;
    std::lock_guard lock(mutex_);
    // Registering the same identifier and version again replaces the earlier description, so
    // repeated self-registration succeeds.
    libraries_.insert_or_assign(Key{library.libraryId, library.majorVersion, library.minorVersion}, library);
    return S_OK;
}

HRESULT TypeLibraryRegistry::Unregister(const GUID& libraryId, uint16_t major, uint16_t minor) {
    std::lock_guard lock(mutex_);
    return libraries_.erase(Key{libraryId, major, minor}) == 1 ? S_OK : TYPE_E_REGISTRYACCESS;
}

HRESULT TypeLibraryRegistry::Load(const GUID& libraryId, uint16_t major, uint16_t minor,
                                  TypeLibraryDescription& out) const {
    std::lock_guard lock(mutex_);
    // Keys of one identifier and major version sort by minor version: take the last of them.
    const auto end = libraries_.upper_bound(Key{libraryId, major, UINT16_MAX});
    // Nothing sorts at or before the searched key, so there is no element for std::prev to step
    // back to.
    if (end == libraries_.begin()) return TYPE_E_LIBNOTREGISTERED;
    const auto& [key, library] = *std::prev(end);
    // The element stepped back to may belong to another identifier or major version, so all three
    // parts of its key are tested.
    if (std::get<0>(key) != libraryId || std::get<1>(key) != major || std::get<2>(key) < minor) {
        return TYPE_E_LIBNOTREGISTERED;
    }
    out = library;
    return S_OK;
}

TypeLibraryRegistry& TheTypeLibraryRegistry() {
    static plat::ProcessWide<TypeLibraryRegistry> registry;
    return *registry;
}

HRESULT RegisterTypeLib(const TypeLibraryDescription& library) { return TheTypeLibraryRegistry().Register(library); }

HRESULT UnRegisterTypeLib(const GUID& libraryId, uint16_t major, uint16_t minor) {
    return TheTypeLibraryRegistry().Unregister(libraryId, major, minor);
}

HRESULT LoadRegTypeLib(const GUID& libraryId, uint16_t major, uint16_t minor, TypeLibraryDescription& out) {
    return TheTypeLibraryRegistry().Load(libraryId, major, minor, out);
}

}  // namespace plat
