#pragma once
// The hyphen marks inside the focus string's span (interface IPelmoHyphenations): how many units
// of the span carry one, where the n-th is, adding one behind a unit, taking all of them out,
// and applying the changes made while the span was shown. The focus string makes one on first
// use; a host that keeps it after the focus string is gone gets the illegal-call error.

#include <cstdint>

#include "common/dispatch/automation_object.h"
#include "common/macro_args.h"
#include "common/macro_value.h"
#include "control/core/shell/live_control.h"

namespace vlk {

class CPelmoFocusString;
class CVireonControl;

class CPelmoHyphenations final
    : public kelto::CAutomationObject<CPelmoHyphenations, CLiveControlDispatchPart<CPelmoHyphenations>> {
public:
    static const kelto::MemberTableDesc kMembers;  // generated from pelmo_hyphenations.members

    CPelmoHyphenations(CVireonControl& control, CPelmoFocusString& focus);
    CPelmoHyphenations(const CPelmoHyphenations&) = delete;
    CPelmoHyphenations& operator=(const CPelmoHyphenations&) = delete;

    bool IsControlLive() const { return live_.IsLive(); }
    // The focus string is going.
    void Detach() { focus_ = nullptr; }

    // ---- IPelmoHyphenations ----
    void GetCount(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // Add (Offset): a mark behind unit Offset of the span, counted from 1.
    void CallAdd(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // Item (Index): the place in the span, from 1, of the unit with the Index-th mark; the
    // illegal-call error when there is none.
    void CallItem(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void CallRemoveAll(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void CallEndAdd(kelto::CMacroArgs& args, kelto::CMacroValue& result);

private:
    CPelmoFocusString& Focus();

    CVireonControl& control_;
    CLiveControlRef live_;
    CPelmoFocusString* focus_;  // null once the focus string is gone
};

}  // namespace vlk
