#pragma once
// The type-library registry: which type libraries (identifier and version) are registered in
// the process, with the name and the module that registered each. A deliverable registers its
// type library with its classes at self-registration and removes it again when unregistered;
// a control's type information is found by identifier and version.

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <tuple>

#include "platform/com/guid.h"
#include "platform/com/hresult.h"

namespace plat {

// The type library is not registered (for removal).
inline constexpr HRESULT TYPE_E_REGISTRYACCESS = MakeHResult(0x8002801C);
// No registered type library answers the identifier and version (for loading).
inline constexpr HRESULT TYPE_E_LIBNOTREGISTERED = MakeHResult(0x8002801D);

struct TypeLibraryDescription {
    GUID libraryId;
    uint16_t majorVersion = 0;
    uint16_t minorVersion = 0;
    uint32_t locale = 0;     // 0: language neutral
    std::u16string name;     // the library's name ("VLKeltoB")
    std::u16string module;   // the module it comes from
};

class TypeLibraryRegistry {
public:
    // Registers (or re-registers) the library under its identifier and version.
    // E_INVALIDARG for GUID_NULL.
    [[nodiscard]] HRESULT Register(const TypeLibraryDescription& library);
    // Removes the library of that identifier and version; TYPE_E_REGISTRYACCESS when it is not
    // registered.
    [[nodiscard]] HRESULT Unregister(const GUID& libraryId, uint16_t major, uint16_t minor);
    // The registered library of that identifier with the same major version and the highest
    // minor version not below `minor`; TYPE_E_LIBNOTREGISTERED when there is none.
    [[nodiscard]] HRESULT Load(const GUID& libraryId, uint16_t major, uint16_t minor, TypeLibraryDescription& out) const;

private:
    using Key = std::tuple<GUID, uint16_t, uint16_t>;

    mutable std::mutex mutex_;
    std::map<Key, TypeLibraryDescription> libraries_;
};

// The process's type-library registry.
TypeLibraryRegistry& TheTypeLibraryRegistry();

// The process registry's operations under their OLE names.
[[nodiscard]] HRESULT RegisterTypeLib(const TypeLibraryDescription& library);
[[nodiscard]] HRESULT UnRegisterTypeLib(const GUID& libraryId, uint16_t major, uint16_t minor);
[[nodiscard]] HRESULT LoadRegTypeLib(const GUID& libraryId, uint16_t major, uint16_t minor,
                                     TypeLibraryDescription& out);

}  // namespace plat
