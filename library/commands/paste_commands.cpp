/*
 * Carries out the paste commands through the host's Edit, Ranges, Cursor and Document objects.
 * EditPaste wraps the steps in one undo group; the steps read the clipboard kind, turn the
 * selection into a range to replace or release it, and hand over to PasteData, which loops between
 * the executability check and the user's pointing until there is a final answer. The paste count
 * is put back to one before and after each such paste. Paste special and the paste-count dialog
 * are separate entries that do not pass through this path.
 */
#include "library/commands/paste_commands.h"

#include <string>

#include "common/runtime/macro_array.h"
#include "library/commands/command_state.h"
#include "library/commands/error_messages.h"
#include "library/commands/host_calls.h"
#include "library/commands/key_table.h"
#include "library/commands/point_selection.h"
#include "library/commands/range_selection.h"
#include "library/commands/range_selection_state.h"
#include "library/commands/status_guidance.h"
#include "library/file/load_services.h"
#include "library/file/macro_value_reading.h"
#include "library/frame/macro_text_value.h"
#include "library/frame/procedure_call.h"
#include "library/startup/required_calls.h"

namespace klib {
namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;
using kelto::MacroArray;

constexpr const char16_t* kPasteTimesDialog = u"貼付回数";
constexpr const char16_t* kOverwriteSlot = u"FUNC2_1";
constexpr int32_t kPasteCommandKind = 501;
constexpr int32_t kFigureFunctionMode = 10;
constexpr int32_t kNothingToPaste = 0;
constexpr int32_t kRuledLineData = 2;
constexpr int32_t kDrawingData = 3;
constexpr int32_t kTextData = 4;
constexpr int32_t kPointAgain = 200;
constexpr int32_t kChooseAgainButton = 2;
constexpr int32_t kErrorButtons = 1;
constexpr int32_t kSpecialPasteErrorButtons = 100;
// The key tables while pointing: a text or ruled-line paste, a paste of other data.
constexpr int32_t kPointTextKeyMode = 704;
constexpr int32_t kPointOtherKeyMode = 525;
constexpr int32_t kOverwriteCursorType = 2;

// 1 when the control pastes at the cursor; else the refusal shown: 200 to choose a point, 0.
int32_t CheckPasteExecutable() {
    // IsExecutable answers 0 when the paste is possible and an error code otherwise. Button 2 of
    // the error box becomes 200, which keeps the loop in PasteData going; another button gives 0,
    // which ends it without a paste.
    const int32_t refusal = LongResultOnGlobal(u"Edit", u"IsExecutable", CMacroArgSpec().SetLong(kPasteCommandKind));
    if (refusal == 0) return 1;
    return ShowErrorByCode(refusal, kErrorButtons) == kChooseAgainButton ? kPointAgain : 0;
}

// The keys, the status bar and the cursor while the user points at the destination.
void PrepareForPointing(int32_t kind) {
    // Tested before the data kind, so ruled-line data in correction mode gets neither the
    // overwrite slot nor the overwrite cursor.
    if (BoolOnGlobal(u"Document", u"CorrectionMode")) {
        SetKeyTableAssign(kPointTextKeyMode);
    } else if (kind == kRuledLineData) {
        SetKeyTableAssign(kPointTextKeyMode);
        ShowStatusBarSlot(kOverwriteSlot, u"上書");
        PutOnGlobal(u"Cursor", u"Type", CMacroArgSpec().SetLong(kOverwriteCursorType));
    } else {
        SetKeyTableAssign(kind == kTextData ? kPointTextKeyMode : kPointOtherKeyMode);
    }
}

int32_t AskForPastePoint(int32_t kind) {
    PrepareForPointing(kind);
    CMacroValue commandKind;
    commandKind.SetLong(kPasteCommandKind);
    PointQuery query;
    // Mode 1 waits for the user whatever the execute-point setting says, since PasteData has
    // already taken that setting into account.
    query.executePointMode = 1;
    // The query holds just a pointer, so commandKind must live until WaitForPoint has returned.
    query.commandType = &commandKind;
    return WaitForPoint(query);
}

// A paste of kind `kind`: at the cursor, over the range taken from the selection, or at the
// point the user chooses first or after a refusal.
void PasteData(int32_t kind, int32_t pointFirst, bool taken) {
    int32_t pointType = ExecutePointTypeSetting();
    ResetPasteTimes(0);
    int32_t answer = kPointAgain;
    while (answer == kPointAgain) {
        // With pointFirst 0 and a refusal answered by button 2, the first round gives 200 and sets
        // both variables to 1, so the second round asks for a point. With pointFirst 1 but another
        // execute-point setting, the paste is first tried at the cursor.
        if (pointFirst != 0 && pointType == 1) {
            answer = AskForPastePoint(kind);
        } else if ((answer = CheckPasteExecutable()) != 1) {
            // After a refusal the paste no longer goes over the selection, so the range taken from
            // it is released, and clearing `taken` makes PasteAtCursor use the plain Paste.
            if (taken) CallOnGlobal(u"Ranges", u"Release", nullptr);
            taken = false;
            if (answer == kPointAgain) pointType = pointFirst = 1;
        }
    }
    // Both a passed check (1) and a fixed point lead here; a cancelled or refused paste skips to
    // the clean-up below.
    if (answer == kRangeAnswerFixed || answer == kRangeAnswerContinue) PasteAtCursor(taken);
    if (kind == kRuledLineData) HideStatusBarSlot(kOverwriteSlot);
    ResetPasteTimes(0);
}

void EditPasteSteps(int32_t pointFirst) {
    // What can be refused in advance is refused before the ranges change.
    if (WindowFunctionMode() == kFigureFunctionMode) RaiseNotBuilt();  // the drawing layer's paste
    const int32_t kind = LongResultOnGlobal(u"Edit", u"xvlClipDataCheck");
    if (kind == kDrawingData) RaiseNotBuilt();  // the drawing layer's paste
    const int32_t marked = LongOnGlobal(u"Ranges", u"Count");
    const bool selection = BoolOnGlobal(u"Cursor", u"AsSelectRange");
    const int32_t unit = LongOnGlobal(u"Document", u"UnitRange");
    bool taken = false;
    // A selection is replaced only if no range is marked, it is not a block and no point is asked
    // for first. With two ranges marked, or a selection and pointFirst 1, the ranges are released
    // instead and the paste replaces nothing.
    if (marked == 0 && selection && unit != kBlockRangeUnit && pointFirst == 0) {
        CallOnGlobal(u"Ranges", u"Add", nullptr);
        taken = true;
    } else if (marked > 0 || selection) {
        CallOnGlobal(u"Ranges", u"Release", nullptr);
    }
    if (kind != kNothingToPaste) PasteData(kind, pointFirst, taken);
}

void OpenPasteTimesDialog() {
    CMacroValue none;
    CallProcedure(u"OpenDialog", nullptr, CMacroArgSpec().SetWide(kPasteTimesDialog), CMacroArgSpec().SetValueRef(&none));
}

}  // namespace

void ResetPasteTimes(int32_t k) {
    CMacroValue data;
    data.MakeArray();
    SetTextValue(data.GetArray()->Slot(MacroArray::Key{1}), kPasteTimesDialog);
    data.GetArray()->Slot(MacroArray::Key{2}).SetLong(1);
    // The third element is an array of its own: ResetPasteTimes(0) sends {1: "貼付回数", 2: 1, 3: {1:
    // 0}}.
    CMacroValue& further = data.GetArray()->Slot(MacroArray::Key{3});
    further.MakeArray();
    further.GetArray()->Slot(MacroArray::Key{1}).SetLong(k);
    CallProcedure(u"SetDialogData", nullptr, CMacroArgSpec().SetValueRef(&data));
    if (const plat::ComPtr<kelto::CDispatchPart> setup = ObjectOnGlobal(u"Document", u"PasteSetup")) {
        static_cast<void>(PutPropertyByName(*setup, u"Times", CMacroArgSpec().SetLong(1)));
    }
}

void PasteAtCursor(bool replace) {
    DisplayWaitGuidance(1);
    try {
        const int32_t error = LongResultOnGlobal(u"Edit", replace ? u"xvlReplacePaste" : u"Paste");
        // Taken down before the error box opens, so the wait message does not stand behind it; the
        // handler below does the same when the paste itself throws.
        HideWaitGuidance();
        if (error != 0) CallProcedure(u"ErrorMsgBoxEx", nullptr, CMacroArgSpec().SetLong(error), CMacroArgSpec());
    } catch (...) {
        HideWaitGuidance();
        throw;
    }
}

void EditPaste(std::u16string_view commandName, int32_t pointFirst) {
    DisplayComHistory(commandName);
    CallOnGlobal(u"Document", u"GroupUndoStorage", nullptr, CMacroArgSpec().SetBool(1));
    try {
        EditPasteSteps(pointFirst);
    } catch (...) {
        // A ruled-line paste may have set the cursor type to 2 before the error. The type, the
        // paste count and the undo group are put back before the error is shown and passed on.
        PutOnGlobal(u"Cursor", u"Type", CMacroArgSpec().SetLong(1));
        ResetPasteTimes(0);
        CallOnGlobal(u"Document", u"GroupUndoStorage", nullptr, CMacroArgSpec().SetBool(0));
        HideComHistoryEx();
        ShowLastWindowError();
        throw;
    }
    CallOnGlobal(u"Document", u"GroupUndoStorage", nullptr, CMacroArgSpec().SetBool(0));
    HideComHistoryEx();
}

void EditPasteProcedure(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    EditPaste(TextOf(kelto::Dereferenced(*args.GetItem(0))), kelto::Dereferenced(*args.GetItem(1)).ToLong());
}

void ExecuteSelFormPasteProcedure(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    // The dialog's values are in element 3 of its data. If that is missing, value() gives null for
    // each number, so link and icon are off and the other arguments stay empty.
    const CMacroValue* values = ArrayElement(*args.GetItem(0), 3);
    const auto value = [&](int32_t k) -> const CMacroValue* { return values ? ArrayElement(*values, k) : nullptr; };
    const auto given = [&](int32_t k) {
        CMacroArgSpec spec;
        // The cast is there because SetValueRef takes a non-const pointer.
        if (const CMacroValue* v = value(k)) spec.SetValueRef(const_cast<CMacroValue*>(v));
        return spec;
    };
    const bool icon = value(2) && value(2)->ToBool();
    const bool link = value(1) && value(1)->ToLong() == 2;
    CMacroValue result;
    // Values 3 to 5 are passed on just for an icon. With value 1 equal to 2 and value 2 false, the
    // call gets link 1, icon 0, three empty arguments and then value 6.
    CallOnGlobal(u"Edit", u"PasteSpecial", &result, CMacroArgSpec(), CMacroArgSpec().SetBool(link ? 1 : 0),
                 CMacroArgSpec().SetBool(icon ? 1 : 0), icon ? given(3) : CMacroArgSpec(), icon ? given(4) : CMacroArgSpec(),
                 icon ? given(5) : CMacroArgSpec(), given(6));
    const int32_t error = kelto::Dereferenced(result).ToLong();
    if (error != 0) ShowErrorByCode(error, kSpecialPasteErrorButtons);
}

void PasteTimesFunctionProcedure(kelto::CMacroArgs&, kelto::CMacroValue&) {
    // While the range unit is the block, the command does nothing and the paste count stays as it
    // is.
    if (SelectionState().rangeUnit == kBlockRangeUnit) return;
    OpenPasteTimesDialog();
}

void OpenPasteTimesDialogProcedure(kelto::CMacroArgs&, kelto::CMacroValue&) { OpenPasteTimesDialog(); }

}  // namespace klib
