/*
 * Finds controls of a host dialog by name and puts or reads one member of them. Callers first get
 * a Controls collection from a dialog or page, then pass it with a control name to the typed
 * setters, which wrap the value and share one put, or to the reader. Each lookup and put goes
 * through RequireMember, so an empty part is not passed on.
 */
#include "library/chart/dialog_controls.h"

#include <string>

#include "common/macro_args.h"
#include "common/macro_value.h"
#include "library/commands/host_calls.h"
#include "library/file/macro_value_reading.h"
#include "library/frame/late_bound_call.h"

namespace klib {
namespace {

using kelto::CMacroArgSpec;

void PutControlMember(kelto::CDispatchPart& controls, const char16_t* name, const char16_t* member,
                      const CMacroArgSpec& value) {
    RequireMember(PutPropertyByName(*NamedControl(controls, name), member, value));
}

}  // namespace

ChartPart ControlsOfDialog(kelto::CDispatchPart& dialog) {
    ChartPart controls = ObjectMemberOf(dialog, u"Controls");
    RequireMember(static_cast<bool>(controls));
    return controls;
}

// The object behind `Control` is treated as a dialog, so both levels are checked in turn.
ChartPart ControlsOfPage(kelto::CDispatchPart& dialog) {
    const ChartPart page = ObjectMemberOf(dialog, u"Control");
    RequireMember(static_cast<bool>(page));
    return ControlsOfDialog(*page);
}

ChartPart NamedControl(kelto::CDispatchPart& controls, const char16_t* name) {
    kelto::CMacroValue control;
    CallDefaultMember(controls, control, CMacroArgSpec().SetWide(name));
    ChartPart found = ObjectOf(control);
    RequireMember(static_cast<bool>(found));
    return found;
}

void SetControlBool(kelto::CDispatchPart& controls, const char16_t* name, const char16_t* member, bool value) {
    // True travels as -1, the automation form of true, not as 1.
    PutControlMember(controls, name, member, CMacroArgSpec().SetBool(value ? -1 : 0));
}

void SetControlLong(kelto::CDispatchPart& controls, const char16_t* name, const char16_t* member, int32_t value) {
    PutControlMember(controls, name, member, CMacroArgSpec().SetLong(value));
}

void SetControlDouble(kelto::CDispatchPart& controls, const char16_t* name, const char16_t* member, double value) {
    PutControlMember(controls, name, member, CMacroArgSpec().SetDouble(value));
}

void SetControlText(kelto::CDispatchPart& controls, const char16_t* name, const char16_t* member,
                    std::u16string_view text) {
    // A string_view need not end in a null, while SetWide gets a bare pointer; the copy supplies
    // the terminator and lives until the put returns.
    const std::u16string held(text);
    PutControlMember(controls, name, member, CMacroArgSpec().SetWide(held.c_str()));
}

bool ControlBool(kelto::CDispatchPart& controls, const char16_t* name, const char16_t* member) {
    return ReadBoolMember(*NamedControl(controls, name), member);
}

}  // namespace klib
