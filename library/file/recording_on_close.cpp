/*
 * Decides whether a quit or window close may go on while a macro is being recorded. The macro
 * procedure turns its arguments into a preset answer and an avoid flag. RecordMacroOnClose takes
 * the answer by the quit type in the shared quit state and, to end the recording, presses the
 * dialog's button and then looks for the dialog again. That second look is the only test of
 * success. No open dialog is required before the question is asked.
 */
#include "library/file/recording_on_close.h"

#include "common/runtime/macro_error.h"
#include "library/file/load_services.h"
#include "library/file/macro_value_reading.h"
#include "library/file/quit_state.h"
#include "library/frame/global_object_access.h"
#include "library/frame/late_bound_call.h"
#include "library/frame/macro_recording.h"
#include "library/frame/macro_text_value.h"
#include "library/messages/coded_message_box.h"

namespace klib {
namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;

constexpr int32_t kQuestionButtons = 1;

// The avoid-current-document flag, cleared however the question ends.
class AvoidCurrentScope {
public:
    // Writes the flag into the shared quit state. The destructor sets 0 rather than the earlier
    // value, so an inner scope would end an outer one's flag as well.
    explicit AvoidCurrentScope(int32_t avoid) { CurrentQuitState().avoidCurrentDocument = avoid; }
    ~AvoidCurrentScope() { CurrentQuitState().avoidCurrentDocument = 0; }
    // A copy's destructor would clear the flag while the question is still open.
    AvoidCurrentScope(const AvoidCurrentScope&) = delete;
    AvoidCurrentScope& operator=(const AvoidCurrentScope&) = delete;
};

int32_t EndRecordingAnswer(int32_t preset) {
    switch (CurrentQuitState().quitType) {
        case 1: return ShowQueryByCode(kEndRecordingQuestion, nullptr, kQuestionButtons, 0);
        case 2: return message_answer::kGoOn;
        case 3: return message_answer::kNo;
        default: return preset;
    }
}

// Presses the dialog's "CommandButton1", which ends the recording and closes the dialog.
void PressEndButton(kelto::CDispatchPart& dialog) {
    // A lookup that yields no object ends the press quietly, and Click's outcome is dropped, since
    // the caller judges by whether the dialog is gone.
    CMacroValue controls;
    if (!GetPropertyByName(dialog, u"Controls", controls)) return;
    const plat::ComPtr<kelto::CDispatchPart> list = ObjectOf(controls);
    if (!list) return;
    CMacroValue button;
    CallDefaultMember(*list, button, CMacroArgSpec().SetWide(u"CommandButton1"));
    if (const plat::ComPtr<kelto::CDispatchPart> object = ObjectOf(button)) {
        static_cast<void>(CallMethodByName(*object, u"Click", nullptr));
    }
}

}  // namespace

plat::ComPtr<kelto::CDispatchPart> FindRecordingDialog() {
    const plat::ComPtr<kelto::CDispatchPart> dialogs = GetGlobalObject(u"Dialogs");
    if (!dialogs) return nullptr;
    CMacroValue dialog;
    try {
        CallDefaultMember(*dialogs, dialog, CMacroArgSpec().SetWide(u"RECMACRO"));
    } catch (const kelto::CMacroException& error) {
        // "Not implemented" is the one macro error passed on; the others are reset so that none
        // stays pending, and read as no open dialog.
        if (error.GetError().code == kelto::MacroErrorCode::kNotImplemented) throw;
        kelto::ResetMacroError();
        return nullptr;
    }
    return ObjectOf(dialog);
}

bool RecordMacroOnClose(int32_t, int32_t preset, int32_t avoidCurrent) {
    const AvoidCurrentScope scope(avoidCurrent);
    const int32_t answer = EndRecordingAnswer(preset);
    bool result = false;
    int32_t mark = record_mark::kDeleteToMark;
    if (answer == message_answer::kGoOn) {
        // Without an open dialog nothing is pressed and the next look finds none either, so the
        // answer is true.
        if (const plat::ComPtr<kelto::CDispatchPart> dialog = FindRecordingDialog()) PressEndButton(*dialog);
        result = !FindRecordingDialog();
        // Once the dialog has closed the recording is over: nothing is left to mark.
        if (result) return true;
    } else if (answer == message_answer::kNo) {
        result = true;
        mark = record_mark::kClear;
    }
    // Reached on a refusal, on "no", and when the dialog stayed open after the press. For example,
    // quit type 3 with a command given has preset 0, clears the mark and answers true.
    if (preset == 0) RecordMark(mark);
    return result;
}

void RecMacroOnCloseProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    const CMacroValue* command = args.GetCount() > 0 ? &kelto::Dereferenced(*args.GetItem(0)) : nullptr;
    // Only a missing, empty or empty-text command counts as not given; a number 0 counts as given
    // and makes the preset 0.
    const bool commandGiven = command && command->GetType() != kelto::macro_type::kEmpty &&
                              !(command->GetType() == kelto::macro_type::kString && TextOf(*command).empty());
    const int32_t avoid = args.GetCount() > 1 && kelto::Dereferenced(*args.GetItem(1)).ToBool() ? 1 : 0;
    result.SetBool(RecordMacroOnClose(0, commandGiven ? 0 : 1, avoid) ? 1 : 0);
}

}  // namespace klib
