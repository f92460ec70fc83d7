#pragma once
// The enumerator of the panes collection (IPanes _NewEnum): hands out the collection's pane
// objects from a position, reading the collection at every step. It holds a reference to the
// collection, so that a host that keeps the enumerator longer keeps the collection with it.

#include <cstdint>

#include "common/dispatch/macro_enum.h"
#include "platform/com/unknown.h"

namespace kelto {
class CDispatchPart;
class CMacroValue;
}  // namespace kelto

namespace vlk {

class CVireonPanes;

class CEnumVirePane final : public kelto::CMacroEnumerator {
public:
    CEnumVirePane(CVireonPanes& panes, int16_t position);

    // A new enumerator at the first pane as a plain-interface value that owns its reference;
    // nothing when memory runs out.
    static void StoreNew(CVireonPanes& panes, kelto::CMacroValue& result);

protected:
    [[nodiscard]] bool NextElement(kelto::CMacroValue& out) override;
    uint32_t SkipElements(uint32_t count) override;
    void ResetPosition() override;
    [[nodiscard]] kelto::CMacroEnumerator* CloneEnumerator() override;

private:
    CVireonPanes& panes_;
    plat::ComPtr<kelto::CDispatchPart> held_;  // keeps the collection
    int16_t position_;
};

}  // namespace vlk
