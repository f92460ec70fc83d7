/*
 * Renders one range into an in-memory transfer document, reopens its bytes as a storage and copies
 * that into the caller's storage, which is first written by the final CopyTo, so a failed render
 * or open leaves it as it was.
 */
#include "control/document/range_storage_save.h"

#include <string>

#include "control/clipboard/paste_property.h"
#include "control/clipboard/transfer_content.h"
#include "control/clipboard/transfer_op.h"
#include "control/core/shell/engine_result_codes.h"
#include "platform/storage/memory_storage.h"

namespace vlk {

int32_t SaveRangeToStorage(CEditPublic& editRoot, const CRangeUnit& range, plat::IStorage* storage) {
    if (storage == nullptr) return engine_result::kOtherFailure;
    CTransferOp operation(&editRoot);
    CTransferContent content;
    if (const int32_t rendered = operation.RenderRange(CTransferOp::RangeOf(range), content);
        rendered != engine_result::kOk) {
        return rendered;
    }
    plat::ComPtr<plat::IStorage> image;
    if (plat::Failed(plat::OpenMemoryStorage(content.document, plat::STGM_READ, image.Out()))) {
        return engine_result::kNoMemory;
    }
    // The end is moved back by one to leave out the array's terminating zero, which would
    // otherwise count as part of the name to exclude.
    const std::u16string pasteHints(std::begin(paste_property::kStreamName), std::end(paste_property::kStreamName) - 1);
    return plat::Succeeded(image->CopyTo({&pasteHints, 1}, storage)) ? engine_result::kOk : engine_result::kWriteFailed;
}

}  // namespace vlk
