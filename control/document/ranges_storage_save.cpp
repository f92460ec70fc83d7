#include "control/document/ranges_storage_save.h"

#include <string>
#include <vector>

#include "control/clipboard/paste_property.h"
#include "control/clipboard/transfer_content.h"
#include "control/clipboard/transfer_op.h"
#include "control/core/shell/engine_result_codes.h"
#include "control/editing/range_unit.h"
#include "platform/storage/memory_storage.h"

namespace vlk {

int32_t SaveRangesToStorage(CEditPublic& editRoot, std::span<const CRangeUnit* const> ranges, plat::IStorage* storage) {
    if (storage == nullptr) return engine_result::kOtherFailure;
    CTransferOp operation(&editRoot);
    CTransferContent content;
    // One range renders as a copy of it would (its deletability told in the paste hints, which
    // the save leaves out); several are copied together, nothing of the document changed.
    std::vector<CTransferRange> spans;
    spans.reserve(ranges.size());
    for (const CRangeUnit* range : ranges) spans.push_back(CTransferOp::RangeOf(*range));
    const int32_t rendered = spans.size() == 1 ? operation.RenderRange(spans.front(), content)
                                               : operation.TransferRanges(spans, CTransferOp::kRequestCopy, &content);
    if (rendered != engine_result::kOk) return rendered;
    plat::ComPtr<plat::IStorage> image;
    if (plat::Failed(plat::OpenMemoryStorage(content.document, plat::STGM_READ, image.Out()))) {
        return engine_result::kNoMemory;
    }
    const std::u16string pasteHints(std::begin(paste_property::kStreamName), std::end(paste_property::kStreamName) - 1);
    return plat::Succeeded(image->CopyTo({&pasteHints, 1}, storage)) ? engine_result::kOk : engine_result::kWriteFailed;
}

}  // namespace vlk
