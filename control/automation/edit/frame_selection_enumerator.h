#pragma once
// The enumerator of the frame selection (IFrameSelections _NewEnum): walks the selected frames by
// index, in selection order, and hands out each frame's item object. It holds no frame: every
// step reads the selection as it is then; a frame whose item cannot be made ends the walk, and
// once the control is gone the enumerator hands out nothing.

#include <cstdint>

#include "common/dispatch/dispatch_part.h"
#include "common/dispatch/macro_enum.h"
#include "platform/com/unknown.h"

namespace kelto {
class CMacroValue;
}

namespace vlk {

class CEditPublic;
class CFrameController;

class CEnumFrameSel final : public kelto::CMacroEnumerator {
public:
    explicit CEnumFrameSel(CEditPublic& root, int32_t index = 0);

    // A new enumerator over the root's frame selection as a plain-interface value that owns its
    // reference; empty when it cannot be made.
    static void StoreNew(CEditPublic& root, kelto::CMacroValue& result);

protected:
    [[nodiscard]] bool NextElement(kelto::CMacroValue& out) override;
    uint32_t SkipElements(uint32_t count) override;
    void ResetPosition() override;
    [[nodiscard]] kelto::CMacroEnumerator* CloneEnumerator() override;

private:
    // The frame controller of the root's document; null once the control is gone.
    CFrameController* Controller() const;

    CEditPublic& root_;
    plat::ComPtr<kelto::CDispatchPart> rootReference_;
    int32_t index_ = 0;
};

// The frame controller of the edit root's document; null without a live control or a controller.
CFrameController* FrameControllerOf(const CEditPublic& root);

}  // namespace vlk
