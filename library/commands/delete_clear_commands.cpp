/*
 * Runs the commands that delete or clear selected ranges, asking the user for a range through the
 * shared range query. Both show their name in the command history, release the Ranges object, run
 * the query, act if the range was fixed, and then end the selection and hide the history. Delete
 * cuts the ranges through the transfer steps, while clear calls Clear on the first range with a
 * kind taken from the clear dialog's stored data. That stored kind is shared state: the dialog,
 * the status slot and the command all read it again when they need it. An exception takes down the
 * wait guidance, shows the window's error and goes on to the caller.
 */
#include "library/commands/delete_clear_commands.h"

#include <array>
#include <utility>
#include <vector>
#include <string>

#include "common/runtime/macro_array.h"
#include "library/commands/error_messages.h"
#include "library/commands/host_calls.h"
#include "library/commands/key_table.h"
#include "library/commands/mode_gadgets.h"
#include "library/commands/range_selection.h"
#include "library/commands/range_selection_state.h"
#include "library/commands/range_units.h"
#include "library/commands/range_transfer_steps.h"
#include "library/commands/status_guidance.h"
#include "library/file/macro_value_reading.h"
#include "library/format/attribute_command_frame.h"
#include "library/frame/macro_recording.h"
#include "library/frame/macro_text_value.h"
#include "library/frame/procedure_call.h"

namespace klib {
namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;
using kelto::MacroArray;

constexpr const char16_t* kClearDialog = u"消去";
constexpr const char16_t* kClearKindSlot = u"FUNC2_1";
// Indexed by kind minus one: kind 1 is the first text and kind 4 the last.
constexpr std::array<const char16_t*, 4> kClearKindTexts{u"全部", u"文字", u"罫線", u"作図"};
constexpr int32_t kDeleteKeyMode = 529;
constexpr int32_t kClearKeyMode = 530;
constexpr int32_t kDeleteRecord = 1223;
constexpr int32_t kClearRecord = 1216;

// The range unit each command last ended with.
int32_t g_deleteRangeUnit = 0;
int32_t g_clearRangeUnit = 0;

void ShowCodeWithEmptyPlaceholder(int32_t error) {
    const CMacroValue empty;
    static_cast<void>(ErrorMsgBoxEx(error, &empty));
}

// The clear kind kept in the dialog data: the first of its values, 0 when there is none.
int32_t StoredClearKind() {
    CMacroValue data;
    GetDialogData(kClearDialog, data);
    // Dialog data holds the dialog's name under key 1 and its values under key 2; the kind is
    // value 1 inside that. StoreClearKind writes the same layout, so the two must change together.
    const CMacroValue* values = ArrayElement(data, 2);
    const CMacroValue* first = values ? ArrayElement(*values, 1) : nullptr;
    return first ? kelto::Dereferenced(*first).ToLong() : 0;
}

void StoreClearKind(int32_t kind) {
    CMacroValue data;
    data.MakeArray();
    SetTextValue(data.GetArray()->Slot(MacroArray::Key{1}), kClearDialog);
    CMacroValue& values = data.GetArray()->Slot(MacroArray::Key{2});
    values.MakeArray();
    values.GetArray()->Slot(MacroArray::Key{1}).SetLong(kind);
    // Passed by reference, so the local array must outlive the call.
    CallProcedure(u"SetDialogData", nullptr, CMacroArgSpec().SetValueRef(&data));
}

void ShowClearKind() {
    const int32_t kind = StoredClearKind();
    HideMode(kClearKindSlot);
    // Kinds outside 1 to 4, including the 0 of missing data, show an empty text instead of reading
    // past the table.
    const bool known = kind >= 1 && kind <= static_cast<int32_t>(kClearKindTexts.size());
    xvlTLDisplayMode(kClearKindSlot, known ? kClearKindTexts[static_cast<size_t>(kind - 1)] : u"");
}

// The range query of both commands: from the cursor's place or a pointed start, the ranges kept,
// the Delete key taken as the end of a range.
int32_t AskForRangesToRemove(int32_t startUnit, std::vector<int32_t> allowed, int32_t continuation) {
    TransferRangeQuery query(startUnit, std::move(allowed));
    query.startPointMode = 0;
    query.releaseExisting = 0;
    query.continuationRule = continuation;
    query.deleteKeyMode = 1;
    return AskForTransferRanges(query);
}

void DeleteSteps(int32_t unit) {
    CallOnGlobal(u"Ranges", u"Release", nullptr);
    // The key table is switched only when no range exists yet, since only then must the user point
    // one out.
    if (!ExistRange()) SetKeyTableAssign(kDeleteKeyMode);
    g_deleteRangeUnit = unit;
    // A block selection takes one range only.
    const int32_t answer = AskForRangesToRemove(g_deleteRangeUnit, {1, 2, 3, 4, 5}, unit == kBlockRangeUnit ? 1 : 0);
    // The user may change the unit during the query, so the one it ended with is remembered.
    g_deleteRangeUnit = SelectionState().rangeUnit;
    if (answer == kRangeAnswerFixed) {
        // Lives until this block closes, so the wait indication covers the cut and any error
        // message but is gone before the selection is ended.
        const WaitIndication waiting;
        const int32_t error = TransferRanges(kTransferCut, 2);
        if (error != 0) ShowCodeWithEmptyPlaceholder(error);
        if (IsRecording()) RecordLongs(kDeleteRecord, {});
    }
    // Reached for a cancelled query too, so the selection and the history are tidied up either
    // way.
    CallProcedure(u"PluralRangeEnd", nullptr, CMacroArgSpec().SetLong(1));
    HideComHistory();
}

void ClearSteps(int32_t kind) {
    // Kind 0 means no choice by the caller and keeps the kind stored earlier.
    if (kind != 0) StoreClearKind(kind);
    CallOnGlobal(u"Ranges", u"Release", nullptr);
    int32_t nothingSelected = 0;
    if (!ExistRange()) {
        ShowClearKind();
        SetKeyTableAssign(kClearKeyMode);
        nothingSelected = 1;
    }
    g_clearRangeUnit = kBlockRangeUnit;
    // Clearing allows block ranges only. The last argument is the continuation rule, 1 when the
    // user starts without a range and 0 when one already exists.
    const int32_t answer = AskForRangesToRemove(g_clearRangeUnit, {kBlockRangeUnit}, nothingSelected);
    g_clearRangeUnit = SelectionState().rangeUnit;
    // The dialog may have changed the kind while the range was chosen.
    const int32_t chosen = StoredClearKind();
    if (answer == kRangeAnswerFixed) {
        const WaitIndication waiting;
        CMacroValue first;
        if (const plat::ComPtr<kelto::CDispatchPart> ranges = GetGlobalObject(u"Ranges")) {
            static_cast<void>(CallMethodByName(*ranges, u"Item", &first, CMacroArgSpec().SetLong(1)));
        }
        // Stays 0 when there is no Ranges object or no first range; then nothing is cleared and no
        // error is shown.
        int32_t error = 0;
        if (const plat::ComPtr<kelto::CDispatchPart> range = ObjectOf(first)) {
            CMacroValue result;
            static_cast<void>(CallMethodByName(*range, u"Clear", &result, CMacroArgSpec().SetLong(chosen)));
            error = kelto::Dereferenced(result).ToLong();
        }
        if (error != 0) ShowCodeWithEmptyPlaceholder(error);
        if (IsRecording()) RecordLongs(kClearRecord, {chosen});
    }
    CallProcedure(u"PluralRangeEnd", nullptr, CMacroArgSpec().SetLong(1));
    HideComHistory();
    // Done even when the slot was not shown by this run, since the dialog can also have filled it.
    HideMode(kClearKindSlot);
}

}  // namespace

void DeleteAllRanges(std::u16string_view commandName, int32_t unit) {
    DisplayComHistory(commandName);
    try {
        DeleteSteps(unit);
    } catch (...) {
        // A throw skips the normal ending, so this path sets Lump to 0 and turns redrawing on
        // itself; otherwise the window could be left not repainting.
        HideWaitGuidance();
        PutOnGlobal(u"Ranges", u"Lump", CMacroArgSpec().SetLong(0));
        PutOnGlobal(u"Window", u"AutoRedraw", CMacroArgSpec().SetBool(1));
        ShowLastWindowError();
        throw;
    }
}

void ClearAll(std::u16string_view commandName, int32_t kind) {
    DisplayComHistory(commandName);
    try {
        ClearSteps(kind);
    } catch (...) {
        HideWaitGuidance();
        ShowLastWindowError();
        throw;
    }
}

void OpenClearDialog() {
    CMacroValue none;
    CMacroValue answer;
    CallProcedure(u"OpenDialog", &answer, CMacroArgSpec().SetWide(kClearDialog), CMacroArgSpec().SetValueRef(&none));
    // Answer 0 refreshes the kind in the slot; any other answer leaves the slot as it was.
    if (kelto::Dereferenced(answer).ToLong() == 0) ShowClearKind();
}

void DeleteAllProcedure(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    DeleteAllRanges(TextOf(kelto::Dereferenced(*args.GetItem(0))), LongArgumentAt(args, 1));
}

void ClearAllProcedure(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    ClearAll(TextOf(kelto::Dereferenced(*args.GetItem(0))), LongArgumentAt(args, 1));
}

void OpenClearDialogProcedure(kelto::CMacroArgs&, kelto::CMacroValue&) { OpenClearDialog(); }

}  // namespace klib
