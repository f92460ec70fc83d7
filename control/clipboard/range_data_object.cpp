#include "control/clipboard/range_data_object.h"

#include <new>

#include "control/clipboard/block_rows.h"
#include "control/clipboard/clipboard_source.h"
#include "control/clipboard/paste_property.h"
#include "control/clipboard/transfer_content.h"
#include "control/clipboard/transfer_error.h"
#include "control/clipboard/transfer_op.h"
#include "control/core/shell/vireon_control.h"
#include "control/editing/edit_public.h"
#include "control/editing/range_unit.h"
#include "control/fileio/format_handler.h"
#include "platform/transfer/stg_medium.h"

namespace vlk {

namespace {

// Documents here are always in the normal (not SGML) mode.
constexpr int32_t kRenderedSgmlMode = 0;

}  // namespace

plat::ComPtr<plat::IDataObject> MakeRangeDataObject(CEditPublic& root, const CRangeUnit& unit, int32_t& status) {
    CTransferContent rendered;
    int32_t rangeType = 0;
    if (unit.GetRangeType() == CRangeUnit::kTypeRectangle) {
        CBlockRange block;
        status = BlockRangeOf(root, unit, block);
        if (status == transfer_code::kOk) status = CTransferOp(&root).RenderBlock(block, rendered);
        rangeType = paste_property::kRectangle;
    } else {
        const CTransferRange range = CTransferOp::RangeOf(unit);
        status = CTransferOp(&root).RenderRange(range, rendered);
        rangeType = range.type;
    }
    if (status != transfer_code::kOk) return nullptr;
    status = transfer_code::kNoMemory;
    plat::StgMedium medium;
    if (plat::Failed(plat::MediumFromBytes(rendered.document, plat::TYMED_ISTORAGE, &medium)) ||
        medium.storage == nullptr) {
        plat::ReleaseStgMedium(&medium);
        return nullptr;
    }
    IFormatTransfer* transfer = FormatTransferOf(&root.GetControl());
    CCollectedTransfer collected(rangeType, rendered.text, plat::ComPtr<plat::IStorage>::Attach(medium.storage),
                                 kRenderedSgmlMode, transfer != nullptr ? transfer->NewRtfWriter() : nullptr);
    plat::ComPtr<CClipServerItem> source = plat::ComPtr<CClipServerItem>::Attach(new (std::nothrow) CClipServerItem());
    if (!source || source->Fill(collected) != 1) return nullptr;
    status = transfer_code::kOk;
    return plat::ComPtr<plat::IDataObject>(source.Get());
}

}  // namespace vlk
