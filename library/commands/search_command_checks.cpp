/*
 * Decides whether a search command may run and keeps an open search dialog's buttons in step with
 * the window's mode. SearchCommandEnabled and ButtonsEnabledProcedure share one test, that
 * WindowFunctionMode gives kPlainEditing, and both read the host's state afresh on each call.
 * Between calls only the dialog's own P_Enabled member is kept, which holds the second button's
 * state while the buttons are off. The two range procedures return a Boolean after showing a
 * message or a question where ranges call for it.
 */
#include "library/commands/search_command_checks.h"

#include <array>
#include <string>

#include "library/commands/error_messages.h"
#include "library/commands/host_calls.h"
#include "library/commands/search_dialog_access.h"
#include "library/file/macro_value_reading.h"
#include "library/frame/macro_text_value.h"
#include "library/frame/procedure_call.h"
#include "library/messages/coded_message_box.h"

namespace klib {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;

namespace {

constexpr int32_t kPlainEditing = 1;
constexpr int32_t kBodyText = 1;
constexpr int32_t kListScreen = 3;
constexpr int32_t kBlockUnit = 5;
constexpr int32_t kBlockMessage = 16975429;
constexpr int32_t kRangeQuestion = 16975428;
constexpr int32_t kQuestionButtons = 1;
constexpr int32_t kAnswerGoOn = 21;

SearchDispatch Button(kelto::CDispatchPart& dialog, int32_t number) {
    std::u16string name = u"CommandButton";
    for (const char c : std::to_string(number)) name += static_cast<char16_t>(c);
    return ControlOfDialog(dialog, name);
}

bool Enabled(const SearchDispatch& button) { return button && BoolMemberOf(*button, u"Enabled"); }

void PutEnabled(const SearchDispatch& button, bool enabled) {
    if (button) PutBoolMember(*button, u"Enabled", enabled);
}

bool ErrorDialogOpened() {
    CMacroValue result;
    CallProcedure(u"GetErrorDialogOpened", &result);
    return kelto::Dereferenced(result).ToBool();
}

int32_t RangeCount() { return LongOnGlobal(u"Ranges", u"Count"); }

}  // namespace

bool SearchCommandEnabled(int32_t commandType) {
    const int32_t textKind = LongResultOnGlobal(u"Cursor", u"GetText");
    if (textKind != kBodyText && commandType == 3) return false;
    // This answer comes before the mode checks, so on the list screen, with one of these three
    // conditions met, a command passes even in field or correction mode; only the type 3 text
    // check above can still refuse it.
    if (LongOnGlobal(u"Panes", u"ScreenType") == kListScreen &&
        (BoolOnGlobal(u"Panes", u"PickoutContents") || LongOnGlobal(u"Panes", u"RankDisplay") > 0 ||
         LongOnGlobal(u"Document", u"SelectListCount") > 0)) {
        return true;
    }
    if (commandType != 2 && BoolOnGlobal(u"Document", u"FieldMode")) return false;
    if (WindowFunctionMode() != kPlainEditing) return false;
    if (BoolOnGlobal(u"Document", u"CorrectionMode") && commandType == 1) return false;
    return true;
}

void ButtonsEnabledProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    result.SetBool(false);
    if (ErrorDialogOpened()) return;
    const SearchDispatch dialog = OpenSearchDialog(TextOf(kelto::Dereferenced(*args.GetItem(0))));
    const bool editing = WindowFunctionMode() == kPlainEditing;
    result.SetBool(!editing);
    if (!dialog) return;
    const std::array<SearchDispatch, 3> buttons{Button(*dialog, LongArgumentAt(args, 1)), Button(*dialog, LongArgumentAt(args, 2)),
                                                Button(*dialog, LongArgumentAt(args, 3))};
    if (editing) {
        // The first button tells which state the dialog is in: if it is already enabled nothing is
        // to be restored, so repeated calls leave the buttons as they are.
        if (Enabled(buttons[0])) return;
        PutEnabled(buttons[0], true);
        PutEnabled(buttons[2], true);
        PutEnabled(buttons[1], BoolMemberOf(*dialog, u"P_Enabled"));
        return;
    }
    // With the first button already off the call stops, because storing now would record the
    // second button as off too and overwrite the state an earlier call kept.
    if (!Enabled(buttons[0])) return;
    PutBoolMember(*dialog, u"P_Enabled", Enabled(buttons[1]));
    for (const SearchDispatch& button : buttons) PutEnabled(button, false);
}

void SearchEnabledProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    result.SetBool(SearchCommandEnabled(LongArgumentAt(args, 0)));
}

void BlockRangeMessageProcedure(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    const bool added = BoolOnGlobal(u"Cursor", u"AsSelectRange");
    if (added) CallOnGlobal(u"Ranges", u"Add", nullptr);
    bool blocked = false;
    const SearchDispatch ranges = GetGlobalObject(u"Ranges");
    // Counted after the Add above, so an added selection is walked too.
    const int32_t count = RangeCount();
    // A collection that answers no range for an index it counts ends the walk.
    for (int32_t i = 1; ranges && i <= count && !blocked; ++i) {
        CMacroValue item;
        CallDefaultMember(*ranges, item, CMacroArgSpec().SetLong(i));
        const SearchDispatch range = ObjectOf(kelto::Dereferenced(item));
        if (!range) break;
        if (LongMemberOf(*range, u"Unit") == kBlockUnit) {
            ErrorMsgBoxEx(kBlockMessage, nullptr);
            blocked = true;
        }
    }
    // The loop ends by its flag and not by a return, so an added selection is restored after a
    // message as well.
    if (added) CallOnGlobal(u"Ranges", u"RestoreSelectRange", nullptr);
    result.SetBool(blocked);
}

void SearchRangeQuestionProcedure(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    // With neither a stored range nor a live selection there is nothing to ask and the answer is
    // true; otherwise only kAnswerGoOn gives true.
    if (RangeCount() == 0 && !BoolOnGlobal(u"Cursor", u"AsSelectRange")) {
        result.SetBool(true);
        return;
    }
    result.SetBool(ShowQueryByCode(kRangeQuestion, nullptr, kQuestionButtons, 0) == kAnswerGoOn);
}

}  // namespace klib
