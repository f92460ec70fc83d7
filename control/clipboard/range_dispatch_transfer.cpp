#include "control/clipboard/range_dispatch_transfer.h"

#include <vector>

#include "control/clipboard/block_rows.h"
#include "control/clipboard/range_clear.h"
#include "control/clipboard/transfer_copy.h"
#include "control/clipboard/transfer_error.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_document_site.h"
#include "control/editing/edit_public.h"
#include "control/editing/range_command_site.h"
#include "control/editing/range_unit.h"

namespace vlk {

namespace {

// A delete removes at once; a copy or cut offers the copy to the clipboard first, and a cut
// removes only once the clipboard took it.
template <class Offer, class Remove>
int32_t OfferThenRemove(int32_t request, Offer offer, Remove remove) {
    if (request == CTransferOp::kRequestDelete) return remove();
    if (request != CTransferOp::kRequestCopy && request != CTransferOp::kRequestCut) {
        return transfer_code::kBadStructure;
    }
    const int32_t offered = offer();
    if (request == CTransferOp::kRequestCopy || offered != transfer_code::kOk) return offered;
    return remove();
}

// The cut of a box leaves its place blank: the block goes to the clipboard, then the box's
// contents are cleared (the characters of every row become blanks of their widths, so that the
// lines keep their length) in one undo step, and the caret goes to the box's start. Whatever
// refuses the removal is asked before the clipboard changes; a clear that fails later leaves
// the text as it was and the copy on the clipboard.
int32_t CutBoxToClipboard(CEditPublic& root, const CRangeUnit& unit, const CBlockRange& block) {
    if ((root.DocumentSite().StateWord() & IEditDocumentSite::kDisapproveEditingBit) != 0) {
        return range_result::kRefusedByState;
    }
    if (const int32_t allowed = CTransferOp(&root).CheckBlockCut(block); allowed != transfer_code::kOk) return allowed;
    if (const int32_t offered = CopyBlockToClipboard(root, block); offered != transfer_code::kOk) return offered;
    const int32_t cleared = CRangeClearOp(root).Run(unit, CRangeClearOp::kClearBoxContents);
    // A box of blanks only has nothing to clear.
    if (cleared != transfer_code::kOk && cleared != transfer_code::kEmptyRange) return cleared;
    const std::vector<CLinePlace> start = PlacesAtColumn(root, block.textId, block.firstLine, 1, block.startColumn);
    if (!start.empty()) static_cast<void>(root.GetCaret().MoveToCharIndex(start.front().index, 0, 0));
    return transfer_code::kOk;
}

}  // namespace

int32_t TransferRangesToClipboard(CEditPublic& root, std::span<const CTransferRange> ranges, int32_t request) {
    return OfferThenRemove(
        request, [&] { return CopyRangesToClipboard(root, ranges); },
        [&] { return CTransferOp(&root).TransferRanges(ranges, CTransferOp::kRequestDelete, nullptr); });
}

int32_t TransferUnit(CEditPublic& root, const CRangeUnit& unit, int32_t request) {
    if (unit.GetRangeType() != CRangeUnit::kTypeRectangle) {
        const CTransferRange range = CTransferOp::RangeOf(unit);
        return TransferRangesToClipboard(root, std::span<const CTransferRange>(&range, 1), request);
    }
    const bool correction = (root.DocumentSite().StateWord() & IEditDocumentSite::kCorrectionModeBit) != 0;
    if (request != CTransferOp::kRequestCopy && correction) return range_result::kRefusedByState;
    CBlockRange block;
    if (const int32_t taken = BlockRangeOf(root, unit, block); taken != transfer_code::kOk) return taken;
    if (request == CTransferOp::kRequestCut) return CutBoxToClipboard(root, unit, block);
    return OfferThenRemove(
        request, [&] { return CopyBlockToClipboard(root, block); },
        [&] { return CTransferOp(&root).TransferBlock(block, CTransferOp::kRequestDelete, nullptr); });
}

}  // namespace vlk
