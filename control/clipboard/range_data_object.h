#pragma once
// A range's contents, or a list of frames, rendered into a data object: the transfer document
// and the text forms a copy to the clipboard would offer, made without touching the document or
// the clipboard.

#include <cstdint>
#include <span>

#include "platform/com/ole_interfaces.h"
#include "platform/com/unknown.h"

namespace vlk {

class CEditPublic;
class CRangeUnit;

// The data object of the range; null with the transfer status of the failure (a refused
// transfer's code, or -7 when memory or the storage ran out). A rectangle goes in as a block.
[[nodiscard]] plat::ComPtr<plat::IDataObject> MakeRangeDataObject(CEditPublic& root, const CRangeUnit& unit,
                                                                  int32_t& status);

// Where a drag of frames takes hold of them (layout units, 0.01 mm): the extent of the union of
// their rectangles and the drag's start point from that union's top left corner.
struct CFrameDragHold {
    int32_t width = 0;
    int32_t height = 0;
    int32_t x = 0;
    int32_t y = 0;
};

// The data object of dragged frames (with their anchors): their transfer document under the frame
// object format alone, and the hold as an "Object Descriptor" (its size, extent and point; the
// rest 0); null with the transfer status of the failure (TransferFrames', or -7).
[[nodiscard]] plat::ComPtr<plat::IDataObject> MakeFramesDataObject(CEditPublic& root, std::span<const int32_t> frames,
                                                                   const CFrameDragHold& hold, int32_t& status);

}  // namespace vlk
