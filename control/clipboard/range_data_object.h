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

// The data object of frames (with their anchors): their transfer document under the frame object
// format alone; null with the transfer status of the failure (TransferFrames', or -7).
[[nodiscard]] plat::ComPtr<plat::IDataObject> MakeFramesDataObject(CEditPublic& root, std::span<const int32_t> frames,
                                                                   int32_t& status);

}  // namespace vlk
