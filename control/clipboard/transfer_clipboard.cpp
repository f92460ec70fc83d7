/*
 * Reopens the bytes of a collected transfer document as a storage, bundles it with the plain text
 * and the RTF writer, and passes the bundle to the clipboard's data source.
 */
#include "control/clipboard/transfer_clipboard.h"

#include <optional>
#include <string>
#include <utility>

#include "control/clipboard/clipboard_formats.h"
#include "control/clipboard/clipboard_source.h"
#include "control/clipboard/transfer_content.h"
#include "control/core/shell/engine_result_codes.h"
#include "platform/transfer/stg_medium.h"

namespace vlk {

namespace {

// Documents here are always in the normal (not SGML) mode.
constexpr int32_t kNormalSgmlMode = 0;

}  // namespace

int32_t PutTransferOnClipboard(const CTransferContent& content, int32_t rangeType, uint32_t owner,
                               std::unique_ptr<IRtfExport> rtfWriter, plat::ComPtr<plat::IDataObject>* placed) {
    plat::StgMedium medium;
    if (plat::Failed(plat::MediumFromBytes(content.document, plat::TYMED_ISTORAGE, &medium)) ||
        medium.storage == nullptr) {
        plat::ReleaseStgMedium(&medium);
        return engine_result::kNoMemory;
    }
    // Frames carry no text: their object is all that is offered.
    const bool frames = rangeType == kRangeTypeFrameList;
    // Left without a value for frames, so that PlainText answers null, which means no text, and
    // not an empty string.
    std::optional<std::u16string> text;
    if (!frames) text = content.text;
    // Attach takes over the medium's reference without adding one, so the medium must not be
    // released from here on.
    CCollectedTransfer collected(rangeType, std::move(text), plat::ComPtr<plat::IStorage>::Attach(medium.storage),
                                 kNormalSgmlMode, frames ? nullptr : std::move(rtfWriter));
    return PutContentOnClipboard(collected, owner, placed);
}

}  // namespace vlk
