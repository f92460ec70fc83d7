#pragma once
// A class object that makes nothing, for registrations that only describe their class.

#include "platform/com/class_factory.h"

namespace test_support {

class NullClassFactory final : public plat::IClassFactory {
public:
    plat::HRESULT QueryInterface(const plat::IID&, void**) override { return plat::E_NOINTERFACE; }
    uint32_t AddRef() override { return 1; }
    uint32_t Release() override { return 1; }
    plat::HRESULT CreateInstance(plat::IUnknown*, const plat::IID&, void**) override { return plat::E_FAIL; }
    plat::HRESULT LockServer(bool) override { return plat::S_OK; }
};

}  // namespace test_support
