// IEdit CreateKeisenMake: the caret's ranges are cancelled, the optional kind becomes the caret's
// ruled-line cursor kind and the control enters function mode 2, where the ruled-line cursor
// starts its engine.

#include "common/macro_args.h"
#include "common/macro_value.h"
#include "control/core/shell/vireon_control.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_public.h"

namespace vlk {

void CEditPublic::CreateKeisenMake(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    constexpr int32_t kRuledLineMode = 2;
    constexpr int32_t kNormalMode = 1;
    // The illegal-call values: the mode could not be entered; the make object could not be made.
    constexpr int32_t kModeRefused = 0x01010001;
    constexpr int32_t kObjectNotMade = 0x0101000A;
    result.Clear();
    CEditCaret& caret = GetCaret();
    static_cast<void>(caret.CancelRange(0, 0));
    const kelto::CMacroValue& kind = *args.GetItem(0);
    if (kind.GetType() != kelto::macro_type::kEmpty) caret.SetKeisenCursorKind(kind.ToLong());
    // The mode comes first: without the document's ruled-line engine it is refused, and no
    // make object is left behind.
    if (GetControl().SetFunctionMode(kRuledLineMode) == 0) GetControl().ThrowIllegalCall(kModeRefused);
    // The make object of the ruled-line automation is not built yet: the mode is left again.
    static_cast<void>(GetControl().SetFunctionMode(kNormalMode));
    GetControl().ThrowIllegalCall(kObjectNotMade);
}

}  // namespace vlk
