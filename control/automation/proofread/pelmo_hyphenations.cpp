// The hyphen marks of the focus string's span (see pelmo_hyphenations.h).

#include "control/automation/proofread/pelmo_hyphenations.h"

#include "control/automation/proofread/pelmo_focus.h"
#include "control/automation/proofread/pelmo_interface.h"
#include "control/core/shell/vireon_control.h"

namespace vlk {

using kelto::CMacroArgs;
using kelto::CMacroValue;

CPelmoHyphenations::CPelmoHyphenations(CVireonControl& control, CPelmoFocusString& focus)
    : control_(control), live_(control), focus_(&focus) {}

// The members reach the focus string through here, so a detached object raises the illegal-call
// error before a null pointer is used. The reference is borrowed for one call: Detach can clear
// the pointer later.
CPelmoFocusString& CPelmoHyphenations::Focus() {
    if (focus_ == nullptr) control_.ThrowIllegalCall(CIPelmoIf::kIllegalCall);
    return *focus_;
}

void CPelmoHyphenations::GetCount(CMacroArgs&, CMacroValue& result) { result.SetLong(Focus().CountHyphenMarks()); }

void CPelmoHyphenations::CallAdd(CMacroArgs& args, CMacroValue&) {
    // Hosts count from 1 and the focus string from 0, so Offset 3 becomes 2. The INT32_MIN test
    // keeps the subtraction from overflowing.
    const int32_t offset = args.GetItem(0)->ToLong();
    // Offset 0 or below lies before the span: the focus string refuses it.
    Focus().AddHyphenMark(offset > INT32_MIN ? offset - 1 : -1);
}

void CPelmoHyphenations::CallItem(CMacroArgs& args, CMacroValue& result) {
    const int32_t index = args.GetItem(0)->ToLong();
    const int32_t place = Focus().HyphenMarkPlace(index);
    // Place 0 means no such mark. Using focus_ directly works because Focus() has already ruled
    // out null.
    if (place == 0) focus_->RaiseIllegalCall();
    result.SetLong(place);
}

void CPelmoHyphenations::CallRemoveAll(CMacroArgs&, CMacroValue&) { Focus().ClearHyphenMarks(); }

// The outcome of applying the marks is dropped, so the host gets no sign of a failure.
void CPelmoHyphenations::CallEndAdd(CMacroArgs&, CMacroValue&) { static_cast<void>(Focus().ApplyHyphenMarks()); }

}  // namespace vlk
