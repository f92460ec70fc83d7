#pragma once
// The document's callback object that the SGML library is handed when it connects (interface
// ISGMLOpen, platform/com/sgml_library.h): the library reaches the document through it. It
// knows the SGML object that made it, which clears it (DetachOwner) before it goes.

#include <cstdint>

#include "platform/com/ref_count.h"
#include "platform/com/sgml_library.h"

namespace vlk {

class CSGMLControl;

class CSGMLOpen final : public plat::ISGMLOpen {
public:
    CSGMLOpen() = default;
    CSGMLOpen(const CSGMLOpen&) = delete;
    CSGMLOpen& operator=(const CSGMLOpen&) = delete;

    void SetOwner(CSGMLControl* owner) { owner_ = owner; }
    void DetachOwner() { owner_ = nullptr; }

    [[nodiscard]] plat::HRESULT QueryInterface(const plat::IID& iid, void** out) override;
    uint32_t AddRef() override { return refs_.Add(); }
    uint32_t Release() override { return refs_.Release([this] { delete this; }); }

private:
    ~CSGMLOpen() = default;

    plat::CRefCount refs_;
    CSGMLControl* owner_ = nullptr;
};

}  // namespace vlk
