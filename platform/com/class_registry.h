#pragma once
// The class registry: class identifiers, their ProgIDs and their class objects. The
// deliverables register their classes at start-up and unregister them when they go; hosts and
// the automation runtime create objects by ProgID or class identifier. Classes are served
// in-process only; nothing is loaded from the file system. ProgIDs compare without regard to
// ASCII case, as the registry's key names do.

#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <span>
#include <string_view>
#include <vector>

#include "platform/com/class_factory.h"
#include "platform/com/guid.h"
#include "platform/com/hresult.h"
#include "platform/com/unknown.h"
#include "platform/util/ascii_case.h"

namespace plat {

// What a self-registering class says of itself besides its class object.
struct ClassDescription {
    std::u16string userType;     // the type name shown to users
    uint32_t miscStatus = 0;     // OLEMISC bits, the same for every drawing kind
    uint32_t toolboxBitmap = 0;  // bitmap resource of the toolbox image
    uint32_t flags = 0;          // registration flags
    GUID typeLibrary;            // GUID_NULL: none
    uint16_t typeLibraryMajor = 0;
    uint16_t typeLibraryMinor = 0;
    CLSID autoConvertTo;  // the class its objects are loaded as; GUID_NULL: none
    // The files of the class's own kind, known by their first bytes or their extension (".ktp",
    // without regard to ASCII case); both empty: none.
    std::vector<uint8_t> fileSignature;
    std::u16string fileExtension;
};

// No registered class takes files of that kind.
inline constexpr HRESULT MK_E_INVALIDEXTENSION = MakeHResult(0x800401E6);
// The file cannot be opened or read.
inline constexpr HRESULT MK_E_CANTOPENFILE = MakeHResult(0x800401EA);

class ClassRegistry {
public:
    // Registers (or re-registers) the class with its class object and, when not empty, its
    // ProgID, which then names this class. E_INVALIDARG for a null factory or GUID_NULL.
    [[nodiscard]] HRESULT RegisterClass(const CLSID& clsid, std::u16string_view progId, IClassFactory* factory);
    // The same, with the class's description.
    [[nodiscard]] HRESULT RegisterClass(const CLSID& clsid, std::u16string_view progId, IClassFactory* factory,
                                        const ClassDescription& description);
    // Removes the class and its ProgID; REGDB_E_CLASSNOTREG when it was not registered.
    [[nodiscard]] HRESULT UnregisterClass(const CLSID& clsid);

    // REGDB_E_CLASSNOTREG for an unknown ProgID.
    [[nodiscard]] HRESULT ClsidFromProgId(std::u16string_view progId, CLSID& clsid) const;
    // The ProgID the class registered with; empty when none or not registered.
    std::u16string ProgIdFromClsid(const CLSID& clsid) const;
    // The description the class registered with: REGDB_E_CLASSNOTREG when the class is not
    // registered, REGDB_E_READREGDB when it registered none.
    [[nodiscard]] HRESULT GetDescription(const CLSID& clsid, ClassDescription& out) const;

    // Makes objects of `clsid` be created as `treatAs` (the emulation a class's TreatAs key
    // names); GUID_NULL as treatAs removes it. The class need not be registered. E_INVALIDARG
    // for GUID_NULL as clsid or a class treated as itself.
    [[nodiscard]] HRESULT SetTreatAs(const CLSID& clsid, const CLSID& treatAs);
    // The class that emulates `clsid`, followed through chains of emulations (a cycle stops at
    // the class that closes it): S_OK with it; S_FALSE with clsid itself when none does.
    [[nodiscard]] HRESULT GetTreatAs(const CLSID& clsid, CLSID* out) const;

    // The class whose files begin with `leading` (the longest registered signature that
    // matches), else the one registered for the extension: S_OK with it, MK_E_INVALIDEXTENSION
    // when none.
    [[nodiscard]] HRESULT ClassOfFile(std::span<const uint8_t> leading, std::u16string_view extension, CLSID* out) const;

    // The class object queried for iid; REGDB_E_CLASSNOTREG when the class is not registered.
    [[nodiscard]] HRESULT GetClassObject(const CLSID& clsid, const IID& iid, void** out) const;
    [[nodiscard]] HRESULT CreateInstance(const CLSID& clsid, IUnknown* outer, const IID& iid, void** out) const;
    [[nodiscard]] HRESULT CreateInstance(std::u16string_view progId, IUnknown* outer, const IID& iid, void** out) const;

private:
    struct Registration {
        ComPtr<IClassFactory> factory;
        std::u16string progId;
        std::optional<ClassDescription> description;
    };

    [[nodiscard]] HRESULT Register(const CLSID& clsid, std::u16string_view progId, IClassFactory* factory,
                                   std::optional<ClassDescription> description);

    ComPtr<IClassFactory> FindFactory(const CLSID& clsid) const;

    mutable std::mutex mutex_;
    std::map<CLSID, Registration> classes_;
    std::map<std::u16string, CLSID, LessNoCaseAscii<char16_t>> progIds_;
    std::map<CLSID, CLSID> treatAs_;
};

// The process's class registry.
ClassRegistry& TheClassRegistry();

}  // namespace plat
