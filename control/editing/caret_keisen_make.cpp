// IEdit CreateKeisenMake: the optional kind becomes the caret's ruled-line cursor kind and the
// control enters function mode 2, where the ruled-line cursor starts its engine. The make object
// of the ruled-line automation is not built yet, so every call is refused as an illegal call and
// leaves the caret's kind, ranges and mode as they were.

#include "common/macro_args.h"
#include "common/macro_value.h"
#include "control/core/shell/vireon_control.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_public.h"

namespace vlk {

void CEditPublic::CreateKeisenMake(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    constexpr int32_t kRuledLineMode = 2;
    // The illegal-call values: the mode could not be entered; the make object could not be made.
    constexpr int32_t kModeRefused = 0x01010001;
    constexpr int32_t kObjectNotMade = 0x0101000A;
    result.Clear();
    CEditCaret& caret = GetCaret();
    CVireonControl& control = GetControl();
    const int32_t mode = control.GetFunctionMode();
    const int32_t kind = caret.GetKeisenCursorKind();
    const kelto::CMacroValue& given = *args.GetItem(0);
    if (given.GetType() != kelto::macro_type::kEmpty) caret.SetKeisenCursorKind(given.ToLong());
    // The mode comes first: without the document's ruled-line engine it is refused.
    if (control.SetFunctionMode(kRuledLineMode) == 0) {
        caret.SetKeisenCursorKind(kind);
        control.ThrowIllegalCall(kModeRefused);
    }
    // The engine started, but there is no make object to attach it to: the mode is left again.
    static_cast<void>(control.SetFunctionMode(mode));
    caret.SetKeisenCursorKind(kind);
    control.ThrowIllegalCall(kObjectNotMade);
}

}  // namespace vlk
