#include "control/clipboard/range_dispatch_transfer.h"

#include "control/clipboard/block_rows.h"
#include "control/clipboard/transfer_copy.h"
#include "control/clipboard/transfer_error.h"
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
    if (request == CTransferOp::kRequestCut) return CutBlockToClipboard(root, block);
    return OfferThenRemove(
        request, [&] { return CopyBlockToClipboard(root, block); },
        [&] { return CTransferOp(&root).TransferBlock(block, CTransferOp::kRequestDelete, nullptr); });
}

}  // namespace vlk
