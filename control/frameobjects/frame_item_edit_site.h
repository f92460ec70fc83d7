#pragma once
// What a frame's automation item asks of the editing above the frame controller: the frame
// deleted, cut or copied on its own (with its anchor, through the transfer of frames), and its
// content as a data object that a host keeps without the clipboard. The automation layer
// installs it; without one these answer false and null.

#include <cstdint>

#include "platform/com/ole_interfaces.h"
#include "platform/com/unknown.h"

namespace vlk {

class IFrameItemEditSite {
public:
    virtual ~IFrameItemEditSite() = default;

    // The frame deleted with its anchor (one undo step), cut onto the clipboard (one undo step)
    // or copied onto it: true when done; the document and the clipboard as before otherwise.
    [[nodiscard]] virtual bool DeleteFrame(int32_t frame) = 0;
    [[nodiscard]] virtual bool CutFrame(int32_t frame) = 0;
    [[nodiscard]] virtual bool CopyFrame(int32_t frame) = 0;
    // The frame in the formats of a frame copy as a new data object; null when it cannot be made.
    virtual plat::ComPtr<plat::IDataObject> GetLeafContent(int32_t frame) = 0;
};

}  // namespace vlk
