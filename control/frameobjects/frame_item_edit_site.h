#pragma once
// What a frame's automation item asks of the editing above the frame controller: the frame
// deleted, cut or copied on its own (with its anchor, through the transfer of frames) or copied to
// a place in a box, and its content as a data object that a host keeps without the clipboard. The
// automation layer installs it; without one these answer false, -1 and null.

#include <cstdint>

#include "control/layout/pages/layout_keys.h"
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
    // A copy of the frame anchored in the box of the key on the page, its top left corner at
    // (left, top) on that page (one undo step): the copy's index, or -1 with nothing changed.
    [[nodiscard]] virtual int32_t CopyFrameTo(int32_t frame, const CALayoutKey& box, int32_t page, int32_t left,
                                              int32_t top) = 0;
};

}  // namespace vlk
