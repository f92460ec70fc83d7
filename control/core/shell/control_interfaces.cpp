// The interfaces the control answers besides its base's: IVLKelto, IDispatch and the automation
// runtime's private interface through the IVLKelto object, and the private notification
// interface through its nested object, whose IUnknown is the control's.

#include "control/core/shell/vireon_control.h"
#include "platform/base/exceptions.h"

namespace vlk {

namespace {

// {300FACF1-FA01-11D1-80FE-00A0241E33CA}
constexpr plat::IID kKeltoIid{0x300FACF1, 0xFA01, 0x11D1, {0x80, 0xFE, 0x00, 0xA0, 0x24, 0x1E, 0x33, 0xCA}};
// {22E5FCA0-03B6-11CF-96D6-0020AFD806F4}
constexpr plat::IID kRuntimePrivateIid{0x22E5FCA0, 0x03B6, 0x11CF, {0x96, 0xD6, 0x00, 0x20, 0xAF, 0xD8, 0x06, 0xF4}};

}  // namespace

plat::IUnknown* CVireonControl::LocateIdentity(plat::CCmdTarget& target) {
    // The base's first interface stays the control's identity.
    auto& control = static_cast<CVireonControl&>(target);
    return control.CVlControl::GetInterfaceMap().entries.front().locate(target);
}

plat::IUnknown* CVireonControl::LocateKelto(plat::CCmdTarget& target) {
    return static_cast<CVireonControl&>(target).keltoObject_.Get();
}

plat::IUnknown* CVireonControl::LocateSiteNotify(plat::CCmdTarget& target) {
    return &static_cast<CVireonControl&>(target).siteNotify_;
}

const plat::InterfaceMap& CVireonControl::GetInterfaceMap() const {
    static const plat::InterfaceMapEntry entries[] = {
        {&plat::IID_IOleObject, &LocateIdentity},
        {&kKeltoIid, &LocateKelto},
        {&plat::IID_IDispatch, &LocateKelto},
        {&kRuntimePrivateIid, &LocateKelto},
        {&CSiteNotify::kIid, &LocateSiteNotify},
    };
    static const plat::InterfaceMap map{&CVlControl::GetInterfaceMap(), entries};
    return map;
}

plat::HRESULT CVireonControl::CSiteNotify::QueryInterface(const plat::IID& iid, void** out) {
    return control_.ExternalQueryInterface(iid, out);
}

uint32_t CVireonControl::CSiteNotify::AddRef() { return control_.ExternalAddRef(); }

uint32_t CVireonControl::CSiteNotify::Release() { return control_.ExternalRelease(); }

plat::HRESULT CVireonControl::CSiteNotify::Command(int32_t code) {
    try {
        static_cast<void>(control_.SiteCommand(code));
        return plat::S_OK;
    } catch (const plat::COleException& failure) {
        return failure.GetCode();
    } catch (const plat::CMemoryException&) {
        return plat::E_OUTOFMEMORY;
    } catch (const plat::CException&) {
        return plat::E_FAIL;
    }
}

plat::HRESULT CVireonControl::CSiteNotify::Second(int32_t /*value*/) { return plat::E_NOTIMPL; }

plat::HRESULT CVireonControl::CSiteNotify::Third(int32_t /*value*/) { return plat::E_NOTIMPL; }

}  // namespace vlk
