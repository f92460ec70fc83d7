#pragma once
// An automation object for tests that counts its references and may carry a default value.

#include <cstdint>
#include <optional>

#include "common/macro_value.h"
#include "common/runtime/macro_object.h"

namespace kelto::test {

class CountedObject : public plat::IUnknown, public IMacroDefaultValue {
public:
    explicit CountedObject(std::optional<int32_t> defaultValue = std::nullopt) : defaultValue_(defaultValue) {}

    plat::HRESULT QueryInterface(const plat::IID&, void** out) override {
        *out = nullptr;
        return plat::E_NOINTERFACE;
    }
    uint32_t AddRef() override { return ++references_; }
    uint32_t Release() override { return --references_; }
    bool GetDefaultValue(CMacroValue* out) override {
        if (!defaultValue_) return false;
        out->SetLong(*defaultValue_);
        return true;
    }

    // References beyond the one the test itself holds.
    uint32_t ExtraReferences() const { return references_ - 1; }

private:
    uint32_t references_ = 1;
    std::optional<int32_t> defaultValue_;
};

}  // namespace kelto::test
