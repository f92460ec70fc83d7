#pragma once
// The class-object interface through which classes registered with the class registry are
// instantiated.

#include "platform/com/unknown.h"

namespace plat {

// {00000001-0000-0000-C000-000000000046}
inline constexpr IID IID_IClassFactory{0x00000001, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

class IClassFactory : public IUnknown {
public:
    // A new object answering iid in *out (null on failure). outer must be null: no class here
    // supports aggregation (CLASS_E_NOAGGREGATION otherwise).
    [[nodiscard]] virtual HRESULT CreateInstance(IUnknown* outer, const IID& iid, void** out) = 0;
    // Keeps the serving module loaded while lock counts exceed unlocks.
    [[nodiscard]] virtual HRESULT LockServer(bool lock) = 0;

protected:
    ~IClassFactory() = default;
};

}  // namespace plat
