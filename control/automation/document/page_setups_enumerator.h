#pragma once
// The enumerator of the named page setups (IPageSetups _NewEnum): walks the collection's members
// by position, reading the collection at every step, and hands out each member's IPageSetup. It
// keeps the collection alive while it lives. A clone starts again from the first member.

#include <cstddef>
#include <cstdint>

#include "common/dispatch/macro_enum.h"
#include "platform/com/unknown.h"

namespace kelto {
class CDispatchPart;
class CMacroValue;
}

namespace vlk {

class CPageSetupsObject;

class CPageSetupsEnumerator final : public kelto::CMacroEnumerator {
public:
    explicit CPageSetupsEnumerator(CPageSetupsObject& collection);

    // A new enumerator at the first member as a plain-interface value that owns its reference.
    static void StoreNew(CPageSetupsObject& collection, kelto::CMacroValue& result);

protected:
    [[nodiscard]] bool NextElement(kelto::CMacroValue& out) override;
    uint32_t SkipElements(uint32_t count) override;
    void ResetPosition() override { index_ = 0; }
    [[nodiscard]] kelto::CMacroEnumerator* CloneEnumerator() override;

private:
    CPageSetupsObject& collection_;
    plat::ComPtr<kelto::CDispatchPart> reference_;
    size_t index_ = 0;
};

}  // namespace vlk
