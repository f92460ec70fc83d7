// The IEdit table-of-contents members.

#include <cstdint>
#include <optional>

#include "common/macro_args.h"
#include "common/macro_value.h"
#include "common/runtime/macro_error.h"
#include "control/core/shell/vireon_control.h"
#include "control/editing/command_places.h"
#include "control/editing/contents_entries.h"
#include "control/editing/edit_document_site.h"
#include "control/editing/edit_public.h"
#include "control/editing/edit_range.h"

namespace vlk {

using kelto::CMacroArgs;
using kelto::CMacroValue;

// The mode is tested before the argument is read, so a refused call touches neither the argument
// nor the document.
void CEditPublic::InsertTableOfContents(CMacroArgs& args, CMacroValue& result) {
    if (!InCommandMode(GetControl())) {
        result.SetLong(kRefusedOutsideCommandMode);
        return;
    }
    const std::optional<int32_t> code = DocumentSite().InsertTableOfContents(*this, *args.GetItem(0));
    if (!code) kelto::RaiseMacroError(kelto::MacroErrorCode::kNotImplemented);
    // Runs for every code the site returns, a failing one included, so the listed ranges follow
    // whatever was changed. Only the raise above skips it.
    static_cast<void>(GetRanges().UpdateAfterEdit(nullptr));
    result.SetLong(*code);
}

// Gives no result value: a failed deletion shows only in the control's last error, and a call
// outside command mode returns without setting even that.
void CEditPublic::DeleteTableOfContents(CMacroArgs&, CMacroValue&) {
    if (!InCommandMode(GetControl())) return;
    CTableGenerator generator(*this, contents_table::kMarkKinds);
    if (generator.DeleteTable() == 0) GetControl().SetLastError(CTableGenerator::kTableFailure);
    static_cast<void>(GetRanges().UpdateAfterEdit(nullptr));
}

// The answer 0 has two meanings: no table was found, or the control is not in command mode.
void CEditPublic::HasContents(CMacroArgs&, CMacroValue& result) {
    if (!InCommandMode(GetControl())) {
        result.SetBool(0);
        return;
    }
    CTableGenerator generator(*this, contents_table::kMarkKinds);
    result.SetBool(generator.HasTable() ? 1 : 0);
}

}  // namespace vlk
