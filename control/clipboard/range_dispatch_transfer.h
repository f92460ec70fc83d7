#pragma once
// Copy, cut and delete for the range-command dispatcher: a copy or cut writes the ranges into a
// transfer document and puts it on the clipboard; a cut then removes them, so that a clipboard
// that cannot be had leaves the text as it was.

#include <cstdint>
#include <span>

#include "control/clipboard/transfer_op.h"

namespace vlk {

class CEditPublic;
class CRangeUnit;

// Request 0 copy, 1 cut, 2 delete of ranges that are no rectangles: 1, or the code of the
// transfer operation or of the clipboard.
[[nodiscard]] int32_t TransferRangesToClipboard(CEditPublic& root, std::span<const CTransferRange> ranges,
                                                int32_t request);

// The same for one unit. A box range goes as a block: its cut leaves the box's place blank (the
// block on the clipboard, then the box's contents cleared as range_clear.h does for a box, in one
// undo step, the caret at the box's start); its delete removes the rows' characters. Its cut and
// delete are refused with -99 in correction mode or while editing is disapproved (the cut).
[[nodiscard]] int32_t TransferUnit(CEditPublic& root, const CRangeUnit& unit, int32_t request);

}  // namespace vlk
