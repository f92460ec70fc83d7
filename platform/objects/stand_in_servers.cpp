/*
 * Registers picture classes in a class registry and supplies the factory that makes their objects.
 * Standard() holds the table of standard classes; RegisterStandInClass turns one entry into a
 * class description and a PictureFactory, whose CreateInstance makes a CTestPicture from the
 * entry's settings. Registering and removing the standard set walk the same table, so the two stay
 * in step.
 */
#include "platform/objects/stand_in_servers.h"

#include <array>

#include "platform/com/class_factory.h"
#include "platform/com/ref_count.h"

namespace plat::objects {
namespace {

// Copies what it needs from the StandInClass, so the description need not outlive registration.
// The private constructor and destructor keep it on the heap, made by Create and deleted by its
// last Release.
class PictureFactory final : public IClassFactory {
public:
    static ComPtr<PictureFactory> Create(const StandInClass& standIn) {
        return ComPtr<PictureFactory>::Attach(new PictureFactory(standIn));
    }
    HRESULT QueryInterface(const IID& iid, void** out) override {
        if (!out) return E_POINTER;
        if (iid != IID_IUnknown && iid != IID_IClassFactory) {
            *out = nullptr;
            return E_NOINTERFACE;
        }
        *out = static_cast<IClassFactory*>(this);
        AddRef();
        return S_OK;
    }
    uint32_t AddRef() override { return refs_.Add(); }
    uint32_t Release() override { return refs_.Release([this] { delete this; }); }
    HRESULT CreateInstance(IUnknown* outer, const IID& iid, void** out) override {
        if (!out) return E_POINTER;
        *out = nullptr;
        if (outer) return CLASS_E_NOAGGREGATION;
        const ComPtr<CTestPicture> picture = CTestPicture::Create(clsid_, kind_, initialExtent_, members_);
        // The local reference ends on return, so the picture survives only through the reference
        // this query hands out.
        return picture->QueryInterface(iid, out);
    }
    // Accepted without effect: the factory's lifetime rests on its references alone.
    HRESULT LockServer(bool) override { return S_OK; }

private:
    explicit PictureFactory(const StandInClass& standIn)
        : clsid_(standIn.clsid), kind_(standIn.kind), initialExtent_(standIn.initialExtent), members_(standIn.members) {}
    ~PictureFactory() = default;

    CRefCount refs_;
    CLSID clsid_;
    PictureKind kind_;
    gfx::Size initialExtent_;
    ControlMembersMaker members_;
};

// Built on first use and kept until the program ends, so spans over it stay valid. The size is
// part of the type: with fewer entries than it states, the rest would be blank classes that still
// get registered.
const std::array<StandInClass, 4>& Standard() {
    static const std::array<StandInClass, 4> classes{
        StandInClass{kTestPictureClsid, kTestPictureProgId, u"Kelto Test Picture", PictureKind::kEmbedded,
                     OLEMISC_RECOMPOSEONRESIZE, PictureContents{}.extent, true},
        StandInClass{kRefusingPictureClsid, u"Kelto.RefusingPicture.1", u"Kelto Refusing Picture",
                     PictureKind::kRefusing},
        StandInClass{kPictureLinkClsid, u"Kelto.PictureLink.1", u"Kelto Picture Link", PictureKind::kLink,
                     OLEMISC_ISLINKOBJECT},
        StandInClass{kStaticPictureClsid, u"Kelto.StaticPicture.1", u"Kelto Static Picture", PictureKind::kStatic,
                     OLEMISC_STATIC},
    };
    return classes;
}

}  // namespace

std::span<const StandInClass> StandardStandInClasses() { return Standard(); }

HRESULT RegisterStandInClass(ClassRegistry& registry, const StandInClass& standIn) {
    ClassDescription description;
    description.userType = standIn.userType;
    description.miscStatus = standIn.miscStatus;
    if (standIn.takesPictureFiles) {
        const uint32_t mark = kContentsMark;
        // Lowest byte first, matching how the mark is stored in the file: 0x4350544B gives 4B 54
        // 50 43, the letters "KTPC".
        description.fileSignature = {static_cast<uint8_t>(mark), static_cast<uint8_t>(mark >> 8),
                                     static_cast<uint8_t>(mark >> 16), static_cast<uint8_t>(mark >> 24)};
        description.fileExtension = kPictureFileExtension;
    }
    const ComPtr<PictureFactory> factory = PictureFactory::Create(standIn);
    return registry.RegisterClass(standIn.clsid, standIn.progId, factory.Get(), description);
}

HRESULT RegisterStandInServers(ClassRegistry& registry) {
    for (const StandInClass& standIn : Standard()) {
        // Classes registered before the failure stay registered; UnregisterStandInServers can
        // clear such a partial set.
        if (const HRESULT hr = RegisterStandInClass(registry, standIn); Failed(hr)) return hr;
    }
    return S_OK;
}

void UnregisterStandInServers(ClassRegistry& registry) {
    // Results are ignored so that one class that cannot be removed does not keep the others
    // registered.
    for (const StandInClass& standIn : Standard()) static_cast<void>(registry.UnregisterClass(standIn.clsid));
}

}  // namespace plat::objects
