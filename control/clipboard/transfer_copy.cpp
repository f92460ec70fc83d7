#include "control/clipboard/transfer_copy.h"

#include "control/clipboard/transfer_clipboard.h"
#include "control/clipboard/transfer_content.h"
#include "control/clipboard/transfer_error.h"
#include "control/core/shell/vireon_control.h"
#include "control/editing/edit_public.h"
#include "control/fileio/format_handler.h"

namespace vlk {

int32_t CopyRangesToClipboard(CEditPublic& root, std::span<const CTransferRange> ranges) {
    if (ranges.empty()) return transfer_code::kEmptyRange;
    CTransferContent copied;
    CTransferOp operation(&root);
    const int32_t status = operation.TransferRanges(ranges, CTransferOp::kRequestCopy, &copied);
    if (status != transfer_code::kOk) return status;
    IFormatTransfer* transfer = FormatTransferOf(&root.GetControl());
    plat::ComPtr<plat::IDataObject> placed;
    const int32_t put = PutTransferOnClipboard(copied, ranges.front().type, root.GetControl().GetWindow(),
                                               transfer != nullptr ? transfer->NewRtfWriter() : nullptr, &placed);
    if (placed) root.SetOwnClipboardData(std::move(placed));
    return put;
}

}  // namespace vlk
