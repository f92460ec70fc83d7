#pragma once
// The copy of ranges to the clipboard: their transfer document and text forms, offered through
// the clipboard's data source with the control's window as the owner.

#include <cstdint>
#include <span>

#include "control/clipboard/transfer_op.h"

namespace vlk {

struct CBlockRange;
class CEditPublic;

// Copies `ranges` of the edit root object's control into one transfer content and puts it on
// the clipboard (the first range's type chooses the object format). 1; -98 when there is no
// range, else the failure of the transfer (TransferRanges) or of the clipboard
// (PutTransferOnClipboard), with the clipboard as before.
[[nodiscard]] int32_t CopyRangesToClipboard(CEditPublic& root, std::span<const CTransferRange> ranges);

// The same for the rows of a box range, offered under the block object format.
[[nodiscard]] int32_t CopyBlockToClipboard(CEditPublic& root, const CBlockRange& range);
// Copies (request kRequestCopy) or cuts (kRequestCut) frames with their anchors: their transfer
// document offered under the frame object format; a cut then removes them in one undo step.
// 1, else the failure of the transfer (TransferFrames) or of the clipboard, with the document
// and the clipboard as before.
[[nodiscard]] int32_t TransferFramesToClipboard(CEditPublic& root, std::span<const int32_t> frames, int32_t request);

}  // namespace vlk
