#pragma once
// The enumerator of a style formats collection (its _NewEnum): it steps over the collection's
// slots, each item refreshed as Item gives it, passing over a slot that yields none. It keeps
// the collection referenced.

#include <cstddef>

#include "common/dispatch/macro_enum.h"
#include "platform/com/unknown.h"

namespace kelto {
class CDispatchPart;
class CMacroValue;
}  // namespace kelto

namespace vlk {

class CStyleFormats;

class CEnumStyleFormat final : public kelto::CMacroEnumerator {
public:
    CEnumStyleFormat(CStyleFormats& collection, size_t position);

    // A new enumerator at the collection's first slot, as a plain-interface value that owns its
    // reference.
    static void StoreNew(CStyleFormats& collection, kelto::CMacroValue& result);

protected:
    [[nodiscard]] bool NextElement(kelto::CMacroValue& out) override;
    uint32_t SkipElements(uint32_t count) override;
    void ResetPosition() override { position_ = 0; }
    [[nodiscard]] kelto::CMacroEnumerator* CloneEnumerator() override;

private:
    CStyleFormats& collection_;
    plat::ComPtr<kelto::CDispatchPart> collectionRef_;
    size_t position_;
};

}  // namespace vlk
