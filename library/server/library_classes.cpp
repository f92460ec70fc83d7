#include "library/server/library_classes.h"

#include <array>

#include "library/server/kelto_lib.h"

namespace klib {
namespace {

constexpr plat::CLSID LibraryClassId(uint32_t first) {
    return plat::CLSID{first, 0xFA01, 0x11D1, {0x80, 0xFE, 0x00, 0xA0, 0x24, 0x1E, 0x33, 0xCA}};
}

// The class object of a class whose objects are not built yet: registered under its ProgID so
// that callers find it, refusing every creation.
class CNotBuiltClassFactory : public plat::COleObjectFactory {
public:
    CNotBuiltClassFactory(const plat::CLSID& clsid, const plat::CRuntimeClass& runtimeClass, std::u16string_view progId)
        : COleObjectFactory(clsid, runtimeClass, progId) {}

    [[nodiscard]] plat::HRESULT CreateInstance(plat::IUnknown* outer, const plat::IID&, void** out) override {
        if (!out) return plat::E_POINTER;
        *out = nullptr;
        return outer ? plat::CLASS_E_NOAGGREGATION : plat::E_NOTIMPL;
    }
};

// Run-time classes of the classes not built: named, not creatable.
const plat::CRuntimeClass kErrMsgFileClass{"CErrMsgFile", &plat::CCmdTarget::RuntimeClass(), nullptr};
const plat::CRuntimeClass kExtConvertClass{"CVlExtCnv", &plat::CCmdTarget::RuntimeClass(), nullptr};
const plat::CRuntimeClass kShortcutClass{"CVlShrct", &plat::CCmdTarget::RuntimeClass(), nullptr};
const plat::CRuntimeClass kKeisenTableNamesClass{"CKeisenTableNames", &plat::CCmdTarget::RuntimeClass(), nullptr};
const plat::CRuntimeClass kKeyAssignsClass{"CKeyAssigns", &plat::CCmdTarget::RuntimeClass(), nullptr};

plat::COleObjectFactory keltoLibFactory(kKeltoLibClassId, CKeltoLib::RuntimeClass(), kKeltoLibProgId);
CNotBuiltClassFactory errorMessageFactory(LibraryClassId(0x300FB0C5), kErrMsgFileClass, u"VL.ErrorBMessage.1");
CNotBuiltClassFactory extConvertFactory(LibraryClassId(0x300FB0B7), kExtConvertClass, u"VL.ExtBConvertFile");
CNotBuiltClassFactory shortcutFactory(LibraryClassId(0x300FB0B5), kShortcutClass, u"VL.ShortBCut.1");
CNotBuiltClassFactory keisenTableFactory(LibraryClassId(0x300FB0BD), kKeisenTableNamesClass,
                                         u"KeltoB.KeisenTableList.1");
CNotBuiltClassFactory keyTableFactory(LibraryClassId(0x300FB0C1), kKeyAssignsClass, u"VL.KeyBTable.1");

const std::array<plat::COleObjectFactory*, 6> kFactories{&keltoLibFactory,    &errorMessageFactory,
                                                         &extConvertFactory,  &shortcutFactory,
                                                         &keisenTableFactory, &keyTableFactory};

}  // namespace

std::span<plat::COleObjectFactory* const> LibraryFactories() { return kFactories; }

}  // namespace klib
