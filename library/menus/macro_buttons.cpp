/*
 * Decides whether a press on a toolbox button may run and carries out the base command of a split
 * button. A check starts from the button object, turns its Name into a command id through the
 * KeltoStatus global, and asks the grayout status of that id. The procedures at the end unpack
 * macro arguments, call these checks and hand the answer back as a bool. No state is kept here
 * between calls, so each press looks the status object and the id up afresh.
 */
#include "library/menus/macro_buttons.h"

#include <string>

#include "library/file/hyperlink_library_calls.h"
#include "library/file/hyperlink_places.h"
#include "library/file/macro_value_reading.h"
#include "library/frame/late_bound_call.h"
#include "library/frame/macro_text_value.h"
#include "library/menus/command_by_name.h"
#include "library/menus/toolbox_control_setup.h"
#include "library/startup/required_calls.h"
#include "platform/util/message_beep.h"

namespace klib {
namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;

constexpr int32_t kFirstWButtonId = 588;
constexpr int32_t kLastWButtonId = 598;
constexpr int32_t kFirstDecorationId = 241;
constexpr int32_t kDecorationPart = 1;
constexpr int32_t kBaseCommandPart = 2;
constexpr int32_t kLeastHistoryForMove = 2;

bool MayRun(kelto::CDispatchPart& status, int32_t id) { return GrayoutStatusOfId(status, id) != 0; }

int32_t ButtonCommandId(kelto::CDispatchPart& status, kelto::CDispatchPart& button) {
    CMacroValue id;
    RequireMember(CallMethodByName(status, u"GetCommandID", &id, CMacroArgSpec().SetWide(ReadTextMember(button, u"Name").c_str()),
                                   CMacroArgSpec().SetLong(command_name_kind::kInternal)));
    return id.ToLong();
}

bool ButtonGreyed(kelto::CDispatchPart& button) {
    const auto status = RequiredGlobal(u"KeltoStatus");
    return !MayRun(*status, ButtonCommandId(*status, button));
}

// CancelPush is written for both outcomes, so the value left by an earlier refusal cannot carry
// over to a press that is allowed.
bool AnswerPress(kelto::CDispatchPart& button, bool refused) {
    RequireMember(PutPropertyByName(button, u"CancelPush", CMacroArgSpec().SetBool(refused ? 1 : 0)));
    if (refused) plat::MessageBeep();
    return refused;
}

// A context of 0 ends the check before any history is looked up. A list without a count is taken
// as 0 places, so it fails the minimum of two just as a history of one place does.
bool CanMoveInHistory() {
    const int32_t context = CurrentBrowseContext();
    if (context == 0) return false;
    const int32_t list = HlNavigateListNo(context);
    const int32_t count = HlDataNum(list).value_or(0);
    return HlIsBrowseContext(context) && IsCurrentDocumentPlace(context) && count >= kLeastHistoryForMove;
}

// The check is a template argument, so one body serves both hyperlink procedures. It is called
// only when the first argument holds an object; otherwise the result is false and neither
// CancelPush nor the beep is touched.
template <bool (*Request)(kelto::CDispatchPart&)>
void AnswerRequest(kelto::CMacroArgs& args, CMacroValue& result) {
    const auto button = ObjectOf(*args.GetItem(0));
    result.SetBool(button && Request(*button) ? 1 : 0);
}

}  // namespace

// Both ends of the range are included: 590 gives 590 - 588 + 241 = 243, while 587 and 599 come
// back unchanged.
int32_t MapWButtonCommandID(int32_t id) {
    if (id < kFirstWButtonId || id > kLastWButtonId) return id;
    return id - kFirstWButtonId + kFirstDecorationId;
}

bool WButtonRefused(kelto::CDispatchPart& button, int32_t part) {
    const auto status = RequiredGlobal(u"KeltoStatus");
    const int32_t id = ButtonCommandId(*status, button);
    // Starting from true is what refuses a part other than 1 or 2, since neither test below then
    // replaces the value.
    bool refused = true;
    if (part == kDecorationPart) refused = !MayRun(*status, id);
    if (part == kBaseCommandPart) refused = !MayRun(*status, MapWButtonCommandID(id));
    if (refused) plat::MessageBeep();
    return refused;
}

bool HyperlinkButton1Refused(kelto::CDispatchPart& button) {
    bool refused = ButtonGreyed(button);
    if (!refused) {
        // The icon is read only for a button that is not greyed, but both paths reach AnswerPress
        // so that CancelPush is set.
        const std::u16string icon = ReadTextMember(button, u"IconName");
        refused = icon == u"BAL" || icon == u"BAJ";
    }
    return AnswerPress(button, refused);
}

bool HyperlinkButton2Refused(kelto::CDispatchPart& button) {
    return AnswerPress(button, ButtonGreyed(button) || !CanMoveInHistory());
}

// The button's id is mapped to the base id, which is turned back into a name because CommandSetRun
// takes a name. The lookup and the run must use the same name kind.
void RunWButtonCommand(kelto::CDispatchPart& button) {
    const auto status = RequiredGlobal(u"KeltoStatus");
    const int32_t base = MapWButtonCommandID(ButtonCommandId(*status, button));
    CMacroValue name;
    RequireMember(CallMethodByName(*status, u"GetName", &name, CMacroArgSpec().SetLong(base),
                                   CMacroArgSpec().SetLong(command_name_kind::kInternal)));
    kelto::CMacroString command;
    name.ToString(command);
    CommandSetRun(command, command_name_kind::kInternal);
}

int32_t WButtonCommandId(kelto::CDispatchPart& button) {
    return ButtonCommandId(*RequiredGlobal(u"KeltoStatus"), button);
}

void AddWButtonMacrosProcedure(kelto::CMacroArgs& args, CMacroValue&) {
    static_cast<void>(SetUpToolboxControl(*args.GetItem(0), *args.GetItem(1), u"Wbtn1"));
}
void AddHyperlinkButton1MacrosProcedure(kelto::CMacroArgs& args, CMacroValue&) {
    static_cast<void>(SetUpToolboxControl(*args.GetItem(0), *args.GetItem(1), u"HLinkBtn1"));
}
void AddHyperlinkButton2MacrosProcedure(kelto::CMacroArgs& args, CMacroValue&) {
    static_cast<void>(SetUpToolboxControl(*args.GetItem(0), *args.GetItem(1), u"HLinkBtn2"));
}

void TbxOnReqExeWButtonProcedure(kelto::CMacroArgs& args, CMacroValue& result) {
    const auto button = ObjectOf(*args.GetItem(0));
    // The part is converted before the button is tested, so this argument is read even when the
    // first one holds no object.
    const int32_t part = kelto::Dereferenced(*args.GetItem(1)).ToLong();
    result.SetBool(button && WButtonRefused(*button, part) ? 1 : 0);
}

void TbxOnReqExeHyperlinkButton1Procedure(kelto::CMacroArgs& args, CMacroValue& result) {
    AnswerRequest<&HyperlinkButton1Refused>(args, result);
}

void TbxOnReqExeHyperlinkButton2Procedure(kelto::CMacroArgs& args, CMacroValue& result) {
    AnswerRequest<&HyperlinkButton2Refused>(args, result);
}

}  // namespace klib
