// IRange GetLeafContent: the range's contents as a data object a host can keep and insert
// elsewhere.

#include "common/runtime/macro_error.h"
#include "control/automation/document/range_object.h"
#include "control/core/shell/argument_write_back.h"
#include "control/clipboard/range_data_object.h"
#include "control/clipboard/transfer_error.h"
#include "control/clipboard/transfer_result.h"
#include "control/core/shell/vireon_control.h"
#include "control/document/document_engine.h"
#include "control/editing/edit_public.h"
#include "control/editing/range_unit.h"

namespace vlk {

using kelto::CMacroArgs;
using kelto::CMacroValue;

void CRangeObject::GetLeafContent(CMacroArgs& args, CMacroValue& result) {
    if (range_ == nullptr || !live_.IsLive()) return;
    CEditPublic* root = GetEditRoot(control_);
    if (root == nullptr) return;
    // A box range's contents are not rendered yet.
    if (range_->GetRangeType() == CRangeUnit::kTypeRectangle) kelto::RaiseMacroError(kelto::MacroErrorCode::kNotImplemented);
    int32_t status = transfer_code::kNoMemory;
    const plat::ComPtr<plat::IDataObject> content = MakeRangeDataObject(*root, *range_, status);
    CMacroValue code;
    code.SetLong(MapTransferResult(status, kTransferOperationLeafContent));
    if (args.GetCount() > 0) WriteBackArgument(args, 0, code);
    if (content) result.SetUnknown(content.Get(), kelto::macro_ref::kAddRef);
}

}  // namespace vlk
