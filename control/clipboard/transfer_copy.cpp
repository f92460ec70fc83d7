/*
 * Takes ranges, a box of rows or frames from an edit root to the clipboard in two steps: a
 * CTransferOp fills a local CTransferContent, then OfferCopy offers that content. A failed
 * transfer returns before the clipboard call is reached. Frames can also be cut, and their removal
 * is a third step that runs after the offer has succeeded.
 */
#include "control/clipboard/transfer_copy.h"

#include "control/clipboard/paste_property.h"
#include "control/clipboard/transfer_clipboard.h"
#include "control/clipboard/transfer_content.h"
#include "control/clipboard/transfer_error.h"
#include "control/core/shell/vireon_control.h"
#include "control/editing/edit_public.h"
#include "control/fileio/format_handler.h"

namespace vlk {

namespace {

int32_t OfferCopy(CEditPublic& root, const CTransferContent& copied, int32_t rangeType) {
    // A control may have no format transfer; the content is then offered with a null RTF writer.
    IFormatTransfer* transfer = FormatTransferOf(&root.GetControl());
    plat::ComPtr<plat::IDataObject> placed;
    const int32_t put = PutTransferOnClipboard(copied, rangeType, root.GetControl().GetWindow(),
                                               transfer != nullptr ? transfer->NewRtfWriter() : nullptr, &placed);
    // When no data object comes back, the root keeps the clipboard data it already had.
    if (placed) root.SetOwnClipboardData(std::move(placed));
    return put;
}

}  // namespace

int32_t CopyRangesToClipboard(CEditPublic& root, std::span<const CTransferRange> ranges) {
    if (ranges.empty()) return transfer_code::kEmptyRange;
    CTransferContent copied;
    CTransferOp operation(&root);
    const int32_t status = operation.TransferRanges(ranges, CTransferOp::kRequestCopy, &copied);
    if (status != transfer_code::kOk) return status;
    // The empty check above is what permits front(); the types of later ranges have no say in the
    // format.
    return OfferCopy(root, copied, ranges.front().type);
}

int32_t CopyBlockToClipboard(CEditPublic& root, const CBlockRange& range) {
    CTransferContent copied;
    CTransferOp operation(&root);
    const int32_t status = operation.TransferBlock(range, CTransferOp::kRequestCopy, &copied);
    if (status != transfer_code::kOk) return status;
    return OfferCopy(root, copied, paste_property::kRectangle);
}

int32_t TransferFramesToClipboard(CEditPublic& root, std::span<const int32_t> frames, int32_t request) {
    // A bare kRequestDelete is refused here too, so frames are not removed without a copy.
    if (request != CTransferOp::kRequestCopy && request != CTransferOp::kRequestCut) {
        return transfer_code::kBadStructure;
    }
    // The frames are written first and removed only once the clipboard holds them.
    CTransferContent copied;
    CTransferOp operation(&root);
    int32_t status = operation.TransferFrames(frames, CTransferOp::kRequestCopy, &copied);
    if (status != transfer_code::kOk) return status;
    status = OfferCopy(root, copied, paste_property::kFrameList);
    if (status != transfer_code::kOk || request == CTransferOp::kRequestCopy) return status;
    return operation.TransferFrames(frames, CTransferOp::kRequestDelete, nullptr);
}

}  // namespace vlk
