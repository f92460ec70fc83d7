/*
 * Decides whether a pressed toolbox button may run. The two entry points differ:
 * ToolboxRunRequestRefused only answers, while CheckToolBoxButtonPress also beeps or shows
 * guidance and writes the verdict into the button. Both read the button's tag to tell commands
 * from macros, and ask the host's status object whether a command is greyed. All state is read
 * afresh from the host at each call; none is kept here.
 */
#include "library/menus/toolbox_press_requests.h"

#include <cstdint>
#include <string>
#include <string_view>

#include "library/file/document_management.h"
#include "library/file/macro_value_reading.h"
#include "library/frame/global_object_access.h"
#include "library/frame/late_bound_call.h"
#include "library/frame/procedure_call.h"
#include "library/menus/command_by_name.h"
#include "library/messages/coded_message_box.h"
#include "platform/util/message_beep.h"
#include "platform/win/input_state.h"

namespace klib {
namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;

constexpr int32_t kMacroButtonTag = 2;
constexpr int32_t kMinimisedWindow = 2;

bool IsCommandButtonTag(int32_t tag) { return tag == 0 || tag == 1; }

bool CommandGreyed(kelto::CDispatchPart& button) {
    const auto status = RequiredGlobal(u"KeltoStatus");
    CMacroValue name;
    ReadMember(button, u"Name", name);
    kelto::CMacroString command;
    name.ToString(command);
    // Status 0 is the greyed one; the command is looked up by the button's own name.
    return GrayoutStatusOfName(*status, command) == 0;
}

bool CursorHasNoSelection() { return !ReadBoolMember(*RequiredGlobal(u"Cursor"), u"AsSelectRange"); }

bool ClipboardEmpty() {
    const auto clipboard = CreateThroughMacroEngine(u"VL.Clipboard.1");
    CMacroValue formats;
    ReadMember(*clipboard, u"Formats", formats);
    const auto list = ObjectOf(formats);
    // A Formats value that is no object raises an error here and is not taken for an empty
    // clipboard.
    RequireMember(static_cast<bool>(list));
    return ReadLongMember(*list, u"Count") < 1;
}

bool WindowMinimised() { return ReadLongMember(*RequiredGlobal(u"Window"), u"WindowState") == kMinimisedWindow; }

// Pairs a command name with a test and the message shown when that test holds; the test runs only
// for the command that was pressed.
struct GreyedReason {
    std::u16string_view command;
    bool (*applies)();
    int32_t message;
};
constexpr GreyedReason kGreyedReasons[] = {
    {u"ACU", &CursorHasNoSelection, 0x1030164}, {u"ACV", &CursorHasNoSelection, 0x1030133},
    {u"AJF", &CursorHasNoSelection, 0x1031102}, {u"AJG", &CursorHasNoSelection, 0x1031103},
    {u"ADB", &ClipboardEmpty, 0x10301A7},       {u"AHS", &WindowMinimised, 0x1030C80},
};

// With a window open, the reason a greyed command cannot run, for the commands that have one.
void ExplainGreyedCommand(kelto::CDispatchPart& button) {
    // Comes first because some of the tests need the Cursor or Window object, which are asked for
    // only with a window open.
    if (ReadLongMember(*RequiredGlobal(u"Windows"), u"Count") <= 0) return;
    const std::u16string name = ReadTextMember(button, u"Name");
    for (const GreyedReason& reason : kGreyedReasons) {
        if (name != reason.command) continue;
        if (reason.applies()) ShowGuidanceByCode(reason.message, nullptr);
        // The names in the table are distinct, so the search ends at the first match, even when
        // its test fails and no message is shown.
        return;
    }
}

bool MacrosMayNotRun() {
    // A greyed macro command settles the answer at once; the debugger procedure is called only
    // when the command is available.
    if (GrayoutStatusOfId(*RequiredGlobal(u"KeltoStatus"), kMacroExecutionCommand) == 0) return true;
    CMacroValue debugger;
    CallProcedure(u"KELTO_IsDebuggerExist", &debugger);
    return debugger.ToBool();
}

// Command buttons are cancelled silently while customising, and with an explanation when greyed.
// Macro buttons are not checked for customising here and answer a refusal with a beep. A tag other
// than 0, 1 or 2 is cancelled without any sign.
bool PressCancelled(kelto::CDispatchPart& button) {
    const int32_t tag = ReadLongMember(button, u"TagNumber");
    if (IsCommandButtonTag(tag)) {
        if (ToolboxCustomising()) return true;
        if (!CommandGreyed(button)) return false;
        ExplainGreyedCommand(button);
        return true;
    }
    if (tag == kMacroButtonTag) {
        if (!MacrosMayNotRun()) return false;
        plat::MessageBeep();
        return true;
    }
    return true;
}

}  // namespace

// GetKeyState sets the high bit of its signed result while the key is down, which makes the value
// negative.
bool AltKeyDown() { return plat::win::GetKeyState(plat::win::VK_MENU) < 0; }

bool ToolboxCustomising() {
    CMacroValue mode;
    CallProcedure(u"GETTBXCSTMMODE", &mode);
    return kelto::Dereferenced(mode).ToBool();
}

bool ToolboxRunRequestRefused(kelto::CDispatchPart* button) {
    // These tests come before any property is read, so a null button is never dereferenced.
    if (!button || AltKeyDown() || ToolboxCustomising()) return false;
    // Outside customising a macro button is never refused here: whether macros may run is
    // asked when it is pressed.
    return IsCommandButtonTag(ReadLongMember(*button, u"TagNumber")) && CommandGreyed(*button);
}

bool CheckToolBoxButtonPress(kelto::CDispatchPart& button) {
    const bool cancel = PressCancelled(button);
    // Written for both answers, so a true left by an earlier press does not cancel this one.
    RequireMember(PutPropertyByName(button, u"CancelPush", CMacroArgSpec().SetBool(cancel ? 1 : 0)));
    return cancel;
}

void TbxOnReqExeProcedure(kelto::CMacroArgs& args, CMacroValue& result) {
    const auto button = ObjectOf(*args.GetItem(0));
    result.SetBool(ToolboxRunRequestRefused(button.Get()) ? 1 : 0);
}

}  // namespace klib
