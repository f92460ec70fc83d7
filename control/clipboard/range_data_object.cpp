/*
 * Renders a selection or a list of frames through a transfer operation and wraps the result in a
 * data source that a drag or another consumer can hold. Both entry points run in the same order:
 * render into a local content record, stop if the status is not kOk, then hand the record to one
 * shared helper that builds the source. The status travels by reference through every step, so a
 * null result comes with the code of the step that failed.
 */
#include "control/clipboard/range_data_object.h"

#include <new>
#include <optional>
#include <string>
#include <utility>

#include "control/clipboard/block_rows.h"
#include "control/clipboard/clipboard_source.h"
#include "control/clipboard/paste_property.h"
#include "control/clipboard/transfer_content.h"
#include "control/clipboard/transfer_error.h"
#include "control/clipboard/transfer_op.h"
#include "control/core/olebase/format_etc.h"
#include "control/core/olebase/object_descriptor.h"
#include "control/core/shell/vireon_control.h"
#include "control/editing/edit_public.h"
#include "control/editing/range_unit.h"
#include "control/fileio/format_handler.h"
#include "platform/transfer/stg_medium.h"

namespace vlk {

namespace {

// Documents here are always in the normal (not SGML) mode.
constexpr int32_t kRenderedSgmlMode = 0;

// The rendered content in a data source: its transfer document under the object format of the
// range type, with the text forms but for a frame list, which offers its object alone.
plat::ComPtr<CClipServerItem> DataSourceOf(CEditPublic& root, const CTransferContent& rendered, int32_t rangeType,
                                           int32_t& status) {
    // Set before any work, so each early return below reports it without setting it again; only
    // the end of the function turns it into kOk.
    status = transfer_code::kNoMemory;
    plat::StgMedium medium;
    if (plat::Failed(plat::MediumFromBytes(rendered.document, plat::TYMED_ISTORAGE, &medium)) ||
        medium.storage == nullptr) {
        // Reached also when the call succeeded but gave no storage, so whatever the medium holds
        // is still released.
        plat::ReleaseStgMedium(&medium);
        return nullptr;
    }
    IFormatTransfer* transfer = FormatTransferOf(&root.GetControl());
    std::optional<std::u16string> text;
    // Left without a value for a frame list, which differs from an empty string: a range with no
    // text still passes its text on.
    if (rangeType != paste_property::kFrameList) text = rendered.text;
    // Attach takes over the medium's storage reference, so the medium must not be released after
    // this point.
    CCollectedTransfer collected(rangeType, std::move(text), plat::ComPtr<plat::IStorage>::Attach(medium.storage),
                                 kRenderedSgmlMode, transfer != nullptr ? transfer->NewRtfWriter() : nullptr);
    plat::ComPtr<CClipServerItem> source = plat::ComPtr<CClipServerItem>::Attach(new (std::nothrow) CClipServerItem());
    if (!source || source->Fill(collected) != 1) return nullptr;
    status = transfer_code::kOk;
    return source;
}

}  // namespace

plat::ComPtr<plat::IDataObject> MakeRangeDataObject(CEditPublic& root, const CRangeUnit& unit, int32_t& status) {
    CTransferContent rendered;
    int32_t rangeType = 0;
    if (unit.GetRangeType() == CRangeUnit::kTypeRectangle) {
        CBlockRange block;
        status = BlockRangeOf(root, unit, block);
        // The block is filled in only when BlockRangeOf succeeds; otherwise its code stays in
        // status and is returned below.
        if (status == transfer_code::kOk) status = CTransferOp(&root).RenderBlock(block, rendered);
        rangeType = paste_property::kRectangle;
    } else {
        const CTransferRange range = CTransferOp::RangeOf(unit);
        status = CTransferOp(&root).RenderRange(range, rendered);
        rangeType = range.type;
    }
    if (status != transfer_code::kOk) return nullptr;
    const plat::ComPtr<CClipServerItem> source = DataSourceOf(root, rendered, rangeType, status);
    // A null source, with the status set by the helper, passes through here as a null result.
    return plat::ComPtr<plat::IDataObject>(source.Get());
}

plat::ComPtr<plat::IDataObject> MakeFramesDataObject(CEditPublic& root, std::span<const int32_t> frames,
                                                     const CFrameDragHold& hold, int32_t& status) {
    CTransferContent rendered;
    status = CTransferOp(&root).TransferFrames(frames, CTransferOp::kRequestCopy, &rendered);
    if (status != transfer_code::kOk) return nullptr;
    const plat::ComPtr<CClipServerItem> source = DataSourceOf(root, rendered, paste_property::kFrameList, status);
    if (!source) return nullptr;
    plat::GlobalBlock descriptor =
        MakeObjectDescriptor(plat::CLSID{}, 0, hold.width, hold.height, hold.x, hold.y, 0, std::nullopt, std::nullopt);
    if (!descriptor) {
        // Needed because the helper has already set kOk; without it the null result would look
        // like a success.
        status = transfer_code::kNoMemory;
        return nullptr;
    }
    // Release gives the block up to the source, so the local descriptor no longer frees it.
    source->CacheGlobalData(RegisteredFormat(kObjectDescriptorFormatName), descriptor.Release());
    return plat::ComPtr<plat::IDataObject>(source.Get());
}

}  // namespace vlk
