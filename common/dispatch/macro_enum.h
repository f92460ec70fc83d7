#pragma once
// Enumeration of collections: the enumerator interface that a collection's _NEWENUM member
// returns (as a plain-interface value), a base class for enumerators, and the runtime's step
// that asks a collection for its enumerator.

#include <cstdint>

#include "platform/base/cmd_target.h"
#include "platform/com/hresult.h"
#include "platform/com/unknown.h"

namespace kelto {

class CDispatchPart;
class CMacroValue;

// {00020404-0000-0000-C000-000000000046}
inline constexpr plat::IID IID_IEnumVARIANT{0x00020404, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

class IMacroEnumVariant : public plat::IUnknown {
public:
    // Writes up to `count` next elements into out[0..count) (fresh or cleared values) and their
    // number into *fetched when given; S_OK when all were written, S_FALSE at the end.
    virtual plat::HRESULT Next(uint32_t count, CMacroValue* out, uint32_t* fetched) = 0;
    // Passes over up to `count` elements; S_FALSE when fewer were left.
    virtual plat::HRESULT Skip(uint32_t count) = 0;
    virtual plat::HRESULT Reset() = 0;
    // A new enumerator on the same collection at the same position.
    virtual plat::HRESULT Clone(IMacroEnumVariant** out) = 0;

protected:
    ~IMacroEnumVariant() = default;
};

// Base of enumerators: a command target answering IEnumVARIANT, over four operations that each
// collection's enumerator implements.
class CMacroEnumerator : public plat::CCmdTarget, public IMacroEnumVariant {
public:
    [[nodiscard]] plat::HRESULT QueryInterface(const plat::IID& iid, void** out) override { return ExternalQueryInterface(iid, out); }
    uint32_t AddRef() override { return ExternalAddRef(); }
    uint32_t Release() override { return ExternalRelease(); }

    [[nodiscard]] plat::HRESULT Next(uint32_t count, CMacroValue* out, uint32_t* fetched) override;
    [[nodiscard]] plat::HRESULT Skip(uint32_t count) override;
    plat::HRESULT Reset() override;
    [[nodiscard]] plat::HRESULT Clone(IMacroEnumVariant** out) override;

protected:
    // Writes the next element into `out` and advances; false at the end.
    [[nodiscard]] virtual bool NextElement(CMacroValue& out) = 0;
    // Advances over up to `count` elements; answers how many were passed.
    virtual uint32_t SkipElements(uint32_t count) = 0;
    virtual void ResetPosition() = 0;
    // A new enumerator (holding its creator reference) at the same position; null on failure.
    [[nodiscard]] virtual CMacroEnumerator* CloneEnumerator() = 0;

    const plat::InterfaceMap& GetInterfaceMap() const override;
};

// The enumerator of a collection: its _NEWENUM member (special entry 4) read with flags 3, as a
// plain interface or an object. Raises the member-not-found error when the collection has no
// enumerator member, and a type mismatch when the answer is no enumerator.
plat::ComPtr<IMacroEnumVariant> NewEnumerator(CDispatchPart& collection);

}  // namespace kelto
