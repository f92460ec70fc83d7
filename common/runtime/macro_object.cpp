/*
 * Provides the single static object that stands for Nothing, and the test that tells it and null
 * from real objects.
 */
#include "common/runtime/macro_object.h"

namespace kelto::runtime {
namespace {

class NothingUnknown final : public plat::IUnknown {
public:
    plat::HRESULT QueryInterface(const plat::IID& /*iid*/, void** out) override {
        if (!out) return plat::E_POINTER;
        *out = nullptr;
        return plat::E_NOINTERFACE;
    }
    // The count is constant because the object is static and must never be deleted.
    uint32_t AddRef() override { return 1; }
    uint32_t Release() override { return 1; }
};

constinit NothingUnknown nothing;

}  // namespace

plat::IUnknown* NothingObject() { return &nothing; }

bool IsNotNothing(plat::IUnknown* object) { return object != nullptr && object != NothingObject(); }

}  // namespace kelto::runtime
