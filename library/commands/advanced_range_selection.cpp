/*
 * Runs the selection of several ranges and acts on the key that ended it. AdvancedSelectRange
 * shows the command's history entry around the work, SelectionSteps asks for the ranges and sorts
 * the answer, and TransferAtOnce cuts or copies. The ranges themselves are held by the global
 * Ranges object, which passes them from one step to the next.
 */
#include "library/commands/advanced_range_selection.h"

#include "library/commands/error_messages.h"
#include "library/commands/host_calls.h"
#include "library/commands/key_table.h"
#include "library/commands/mode_gadgets.h"
#include "library/commands/range_selection.h"
#include "library/commands/range_transfer_steps.h"
#include "library/commands/status_guidance.h"
#include "library/format/advanced_range.h"
#include "library/frame/macro_recording.h"
#include "library/frame/macro_text_value.h"
#include "library/frame/procedure_call.h"

namespace klib {
namespace {

using kelto::CMacroArgSpec;

constexpr int32_t kAdvanceKeyMode = 527;
constexpr int32_t kCursorStartPoint = 2;
constexpr int32_t kDeleteKeyEndsSelection = 2;
// The function keys that end the selection: F7 cut, F8 copy, F10 release.
constexpr int32_t kCutKeyAnswer = 307;
constexpr int32_t kCopyKeyAnswer = 308;
constexpr int32_t kReleaseKeyAnswer = 310;
constexpr int32_t kSelectionRecord = 1124;
constexpr int32_t kCutRecord = 1223;
constexpr int32_t kCopyRecord = 1218;

// The chosen ranges cut or copied at once and released, in one undo group.
void TransferAtOnce(int32_t kind) {
    // Declared outside the block so that the message below appears after the undo group is closed
    // and the wait indication has ended.
    int32_t error = 0;
    {
        const WaitIndication waiting;
        GroupUndo(true);
        try {
            // A failed transfer comes back as a number, so the ranges are released in that case
            // too.
            error = LongResultOnGlobal(u"Ranges", kind == kTransferCut ? u"Cut" : u"Copy");
            CallOnGlobal(u"Ranges", u"Release", nullptr);
        } catch (...) {
            // The group is closed on this path as well; otherwise later actions would fall into
            // the same undo group.
            GroupUndo(false);
            throw;
        }
        GroupUndo(false);
    }
    if (error != 0) {
        static_cast<void>(ErrorMsgBoxEx(error, nullptr));
    } else if (IsRecording()) {
        RecordLongs(kind == kTransferCut ? kCutRecord : kCopyRecord, {});
    }
}

void SelectionSteps(int32_t unit) {
    HideMode(u"Bef_Range1");
    HideMode(u"Bef_Range2");
    SetKeyTableAssign(kAdvanceKeyMode);
    TransferRangeQuery query(unit, {1, 2, 3, 4, 6});
    query.startPointMode = kCursorStartPoint;
    query.deleteKeyMode = kDeleteKeyEndsSelection;
    query.forced = true;
    const int32_t answer = AskForTransferRanges(query);
    // Ends the plural range mode before the answer is acted on, whichever key was pressed.
    CallProcedure(u"PluralRangeEnd", nullptr, CMacroArgSpec().SetLong(0));
    // The selection is recorded before the cut or copy adds its own record, so a recorded macro
    // selects first. A release is not recorded.
    if (IsRecording() && (answer == kRangeAnswerFixed || answer == kCutKeyAnswer || answer == kCopyKeyAnswer)) {
        RecordLongs(kSelectionRecord, {});
    }
    if (answer == kCutKeyAnswer) TransferAtOnce(kTransferCut);
    if (answer == kCopyKeyAnswer) TransferAtOnce(kTransferCopy);
    if (answer == kReleaseKeyAnswer) CallOnGlobal(u"Ranges", u"Release", nullptr);
    // The mode display was hidden at the start and comes back only if the advanced range is still
    // in force.
    if (IsAdvancedRange()) xvlTLDisplayMode(u"Bef_Range1", u"範囲");
}

}  // namespace

void AdvancedSelectRange(std::u16string_view commandName, int32_t unit) {
    DisplayComHistory(commandName);
    try {
        // On an error the history entry is taken down before the message is shown, and the error
        // then goes on to the caller.
        SelectionSteps(unit);
    } catch (...) {
        HideComHistory();
        ShowLastWindowError();
        throw;
    }
    HideComHistory();
}

// Argument 0 is the command name for the history, argument 1 the unit.
void AdvancedSelectRangeProcedure(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    AdvancedSelectRange(TextOf(kelto::Dereferenced(*args.GetItem(0))), LongArgumentAt(args, 1));
}

}  // namespace klib
