/*
 * Forwards a window's pane and input-method members to its control by late-bound name. The methods
 * share CallControl, which does nothing without a control, so those that must answer a value store
 * a default in the result first.
 */
#include "common/macro_args.h"
#include "common/macro_value.h"
#include "host/objects/window_object.h"
#include "library/frame/late_bound_call.h"

namespace khost {

// The call's status is dropped, so a member the control does not carry out raises no error here.
// The caller's argument list goes on unchanged.
void CWindowObject::CallControl(const char* member, kelto::CMacroArgs& args, kelto::CMacroValue& result) const {
    if (control_) static_cast<void>(klib::CallMethodByNameA(*control_, member, &args, &result));
}

void CWindowObject::GetPanes(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    // No control and a failed property read end alike, in an empty object reference.
    if (!control_ || !klib::GetPropertyByName(*control_, u"Panes", result)) result.SetObject(nullptr, 0);
}

void CWindowObject::ImeGetProperty(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    // The 0 must be set before the call: it is the answer when there is no control, and set
    // afterwards it would overwrite the control's own.
    result.SetLong(0);
    CallControl("xvlIMEGetPrty", args, result);
}

void CWindowObject::SetSchoolDictionary(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    CallControl("xvlSetSclDicname", args, result);
}

void CWindowObject::IsSchoolDictionary(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    // False is the preset here, so the script gets a boolean even for a window without a control.
    result.SetBool(0);
    CallControl("xvlIsSclDicname", args, result);
}

void CWindowObject::RomanKanjiOn(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    CallControl("xvlRomanKanjiOn", args, result);
}

void CWindowObject::KanaKanjiOn(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    CallControl("xvlKanaKanjiOn", args, result);
}

void CWindowObject::EigoSujiOn(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    CallControl("xvlEigoSujiOn", args, result);
}

void CWindowObject::GetImeKanjiMode(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    // The three mode queries from here on preset 0 in the same way.
    result.SetLong(0);
    CallControl("xvlGetIMEKanjiMode", args, result);
}

void CWindowObject::GetImeWordMode(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    result.SetLong(0);
    CallControl("xvlGetIMEWordMode", args, result);
}

void CWindowObject::GetImeDicMode(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    result.SetLong(0);
    CallControl("xvlGetIMEDicMode", args, result);
}

}  // namespace khost
