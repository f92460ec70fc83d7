/*
 * Switches the host's key mode and keeps the name of the procedure that the confirming key runs.
 * Mode changes here go through SetKeyTableAssign, which loads the key table before it touches
 * Keys.Mode and refreshes the function-key row afterwards. SetKeyTableAssignEx also stores a name
 * in g_confirmingProcedure, which FunctionNameCallProcedure calls later; a plain switch leaves the
 * stored name as it was.
 */
#include "library/commands/key_table.h"

#include "library/commands/host_calls.h"
#include "library/frame/macro_text_value.h"
#include "library/frame/procedure_call.h"
#include "library/startup/function_key_row.h"
#include "library/startup/key_table_load.h"
#include "library/startup/required_calls.h"

namespace klib {
namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;

constexpr int32_t kSecondAssignment = 2;
constexpr int32_t kSecondAssignmentShift = 1000;

std::u16string g_confirmingProcedure;

int32_t AssignedMode(int32_t mode) {
    // Under key assignment 2, mode 528 becomes 1528. The shifted numbers are not in this list, so
    // applying 1528 again, as ExecuteCtrlF2 may, does not add another 1000.
    const bool shifted = mode == 1 || mode == 528 || mode == 614;
    return shifted && KeyAssignmentSetting() == kSecondAssignment ? mode + kSecondAssignmentShift : mode;
}

}  // namespace

int32_t SetKeyTableAssign(int32_t mode) {
    LoadKeyTableFile();
    const int32_t assigned = AssignedMode(mode);
    const int32_t previous = LongOnGlobal(u"Keys", u"Mode");
    PutOnGlobal(u"Keys", u"Mode", CMacroArgSpec().SetLong(assigned));
    ShowFunctionKey(1);
    return previous;
}

int32_t SetKeyTableAssignEx(int32_t mode, std::u16string_view procedure) {
    g_confirmingProcedure = procedure;
    return SetKeyTableAssign(mode);
}

void ExecuteCtrlF2() {
    CMacroValue modal;
    if (!GetPropertyByName(*RequireGlobal(u"Window"), u"Modal", modal)) RaiseMissingMember();
    if (kelto::Dereferenced(modal).ToBool()) return;
    HideFunctionKey();
    if (!CallMethodByName(*RequireGlobal(u"Windows"), u"QuerySelect", nullptr)) RaiseMissingMember();
    static_cast<void>(SetKeyTableAssign(LongOnGlobal(u"Keys", u"Mode")));
}

void SetKeyTableAssignProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    result.SetLong(SetKeyTableAssign(kelto::Dereferenced(*args.GetItem(0)).ToLong()));
}

void SetKeyTableAssignExProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    result.SetLong(SetKeyTableAssignEx(kelto::Dereferenced(*args.GetItem(0)).ToLong(),
                                       TextOf(kelto::Dereferenced(*args.GetItem(1)))));
}

void FunctionNameCallProcedure(kelto::CMacroArgs&, kelto::CMacroValue&) {
    if (g_confirmingProcedure.empty()) return;
    // The call runs from a copy because the procedure may itself reach SetKeyTableAssignEx, which
    // would replace the global string while its characters are in use.
    const std::u16string name = g_confirmingProcedure;
    CallProcedure(name.c_str(), nullptr);
}

void ExecuteCtrlF2Procedure(kelto::CMacroArgs&, kelto::CMacroValue&) { ExecuteCtrlF2(); }

}  // namespace klib
