/*
 * Takes a frame command from its call to its end: checks the selection, lets the user choose
 * frames when needed, runs the command and returns the window to normal editing. SelectFrames
 * frames the work with error handling, and ChooseAndRun holds the sequence. The checks answer with
 * a Decision, and the loop repeats the wait while that is kChoose. The event procedures further
 * down pass on status numbers while frames are being chosen. The function mode and the document's
 * frame select mode are shared state and are reset on the normal and the failing path.
 */
#include "library/frames/frame_selection_command.h"

#include "common/runtime/macro_error.h"
#include "library/commands/command_state.h"
#include "library/commands/error_messages.h"
#include "library/commands/host_calls.h"
#include "library/commands/range_selection_state.h"
#include "library/commands/status_guidance.h"
#include "library/file/macro_value_reading.h"
#include "library/frame/macro_recording.h"
#include "library/frame/procedure_call.h"
#include "library/frames/frame_command_table.h"
#include "library/frames/frame_dialog_values.h"
#include "library/frames/frame_selection_waits.h"

namespace klib {
namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;

constexpr int32_t kNormalKeyMode = 1;
// Not a table command of its own: it is turned into command 29 with the photo flag set.
constexpr int32_t kPhotoCommand = 69;
constexpr int32_t kAlbumCommand = 33;

namespace select_record {
constexpr int32_t kCancelled = 22;
constexpr int32_t kBoxAtCursor = 783;
}  // namespace select_record

// What the checks of a selection decide: refused, go on with the command, let the user choose.
enum class Decision { kRefused, kGoOn, kChoose };

int32_t SelectedCount(kelto::CDispatchPart& selections) { return LongMemberOf(selections, u"Count"); }

void ReleaseSelection(kelto::CDispatchPart& selections) {
    static_cast<void>(CallMethodByName(selections, u"Release", nullptr));
}

// Returns the selection's own verdict on the command: 0 allows it, any other number is the message
// to show.
int32_t ExecutableRefusal(kelto::CDispatchPart& selections, int32_t command) {
    CMacroValue answer;
    static_cast<void>(CallMethodByName(selections, u"IsExecutable", &answer, CMacroArgSpec().SetLong(command)));
    return kelto::Dereferenced(answer).ToLong();
}

// Shows the message and gives the matching decision, so a check can refuse in one return
// statement.
Decision Refuse(int32_t code) {
    ShowFrameError(code);
    return Decision::kRefused;
}

// Commands 1 to 28 on the selection as it stands: its refusal shown, and when the user chooses
// again the selection released for a new choice.
Decision CheckExecutable(kelto::CDispatchPart& selections, int32_t command) {
    // Commands outside 1 to 28 have no such check and go on at once.
    if (!CommandBetween(command, 1, 28)) return Decision::kGoOn;
    int32_t refusal = ExecutableRefusal(selections, command);
    // Asked only when the selection has not refused already, so at most one message appears.
    if (refusal == 0) refusal = CheckDuplicateCount(selections, command);
    if (refusal == 0) return Decision::kGoOn;
    // The message's answer decides: kFrameWaitMore asks for another choice, anything else ends the
    // command. The old selection is released first so that the new choice starts empty.
    if (ShowFrameError(refusal) != kFrameWaitMore) return Decision::kRefused;
    ReleaseSelection(selections);
    return Decision::kChoose;
}

// Commands 30 to 32 without a selection work on the layout box at the cursor, as 20, 23 and 19.
Decision TakeLayoutBoxAtCursor(kelto::CDispatchPart& selections, int32_t& command) {
    const FrameObject present = ObjectOnGlobal(u"Document", u"Present");
    const FrameObject box = present ? ObjectMemberOf(*present, u"LayoutBox") : nullptr;
    if (!box) return Refuse(frame_message::kNoLayoutBoxAtCursor);
    // The box must be selected before the check below, which judges the selection as it then
    // stands.
    static_cast<void>(CallMethodByName(*box, u"Select", nullptr, CMacroArgSpec().SetBool(0)));
    if (IsRecording()) RecordLongs(select_record::kBoxAtCursor, {2});
    // Changes the caller's variable, so the rest of the run sees the new number: 31, for example,
    // is checked and carried out as 23.
    command = command == 30 ? 20 : command == 31 ? 23 : 19;
    const int32_t refusal = ExecutableRefusal(selections, command);
    return refusal == 0 ? Decision::kGoOn : Refuse(refusal);
}

FrameObject FirstSelected(kelto::CDispatchPart& selections) {
    CMacroValue first;
    static_cast<void>(CallMethodByName(selections, u"Item", &first, CMacroArgSpec().SetLong(1)));
    return ObjectOf(first);
}

// An empty selection passes, since the loop then has nothing to test; the count is the caller's
// concern.
bool EverySelectedIsObject(kelto::CDispatchPart& selections, int32_t count) {
    for (int32_t place = 1; place <= count; ++place) {
        CMacroValue item;
        static_cast<void>(CallMethodByName(selections, u"Item", &item, CMacroArgSpec().SetLong(place)));
        if (!ObjectOf(item)) return false;
    }
    return true;
}

// The checks of a selection the user has made: the commands of one frame, the layout-box
// commands' object type, then the command's executability.
Decision CheckChosen(kelto::CDispatchPart& selections, int32_t command, int32_t kind) {
    // Counted anew, because the user may have changed the selection during a wait.
    const int32_t count = SelectedCount(selections);
    if ((CommandBetween(command, 29, 32) || CommandBetween(command, 34, 39)) && count != 1)
        return Refuse(frame_message::kOnlyOneFrame);
    if (CommandBetween(command, 30, 32) && kind == frame_kind::kLayoutBox) {
        const FrameObject first = FirstSelected(selections);
        if (!first || LongMemberOf(*first, u"ObjectType") != kLayoutBoxObjectType)
            return Refuse(frame_message::kNotLayoutBox);
    }
    // One item that is not an object refuses the whole command, before any album leaf has been
    // made.
    if (command == kAlbumCommand && !EverySelectedIsObject(selections, count)) {
        return Refuse(frame_message::kNotEmbeddedObject);
    }
    return CheckExecutable(selections, command);
}

// The checks of the frames selected before the command.
Decision CheckSelected(kelto::CDispatchPart& selections, int32_t& command, int32_t kind) {
    // Splits by count. Nothing selected leads to a choice, the box at the cursor or a refusal.
    // Several frames are first tested against commands that take one. A single frame may still
    // lead to a new choice for the link commands. What remains goes on to CheckChosen.
    const int32_t count = SelectedCount(selections);
    if (count <= 0) {
        if (CommandBetween(command, 30, 32) && kind == frame_kind::kLayoutBox)
            return TakeLayoutBoxAtCursor(selections, command);
        // These commands do not start a choice from an empty selection. Command 39 is the highest
        // that does, and 18 also goes on to the choice.
        if (command < 1 || CommandBetween(command, 30, 32) || command == 38 || command > 39) {
            return Refuse(frame_message::kNotUsableHere);
        }
        return Decision::kChoose;
    }
    if (count > 1) {
        // Refused without a message: commands 4 to 6 need the layout-box kind and 7 to 9 the
        // merge-box kind.
        if (CommandBetween(command, 4, 6) && kind != frame_kind::kLayoutBox) return Decision::kRefused;
        if (CommandBetween(command, 7, 9) && kind != frame_kind::kMergeBox) return Decision::kRefused;
        // Commands 25 and 26 are not in these ranges, so they may continue with several frames.
        if (CommandBetween(command, 19, 24) || CommandBetween(command, 27, 29))
            return Refuse(frame_message::kOnlyOneFrame);
        return CheckChosen(selections, command, kind);
    }
    // With one frame selected these three link commands do not run on it directly but ask the user
    // to choose first.
    if ((command == 1 && kind == frame_kind::kAny) || (command == 4 && kind == frame_kind::kLayoutBox) ||
        (command == 7 && kind == frame_kind::kMergeBox)) {
        return Decision::kChoose;
    }
    if ((command == 29 || CommandBetween(command, 34, 39)) && kind == frame_kind::kEmbedded) {
        const FrameObject first = FirstSelected(selections);
        // A failed control check ends the command here without a further message from this
        // function.
        if (!first || !CheckEmbeddedControl(*first, command)) return Decision::kRefused;
    }
    if (CommandBetween(command, 30, 32)) return Refuse(frame_message::kNotUsableHere);
    return CheckChosen(selections, command, kind);
}

// Null when there is no current page; callers pass it on as a pointer and test it before use.
FrameObject ImageSetup() {
    const FrameObject page = ObjectOnGlobal(u"Panes", u"CurrentPage");
    return page ? ObjectMemberOf(*page, u"ImageSetup") : nullptr;
}

bool FrameSelectModeOn() { return LongOnGlobal(u"Document", u"FrameSelectMode") != 0; }

void SetFrameSelectMode(int32_t mode) { PutOnGlobal(u"Document", u"FrameSelectMode", CMacroArgSpec().SetShort(mode)); }

// The window's state after the command: guidance hidden, normal editing, no frame select mode,
// the frame links no longer shown and the window redrawn.
void LeaveFrameMode(kelto::CDispatchPart* imageSetup) {
    SetFrameSelectMode(0);
    SelectionState().parbFunctionMode = parb_mode::kNormal;
    HideGuidance();
    // Matches the condition under which ChooseAndRun switches the automatic redraw off, so it is
    // switched on again after the links are hidden and not before.
    if (imageSetup != nullptr && BoolMemberOf(*imageSetup, u"DisplayFrameLink")) {
        PutBoolMember(*imageSetup, u"DisplayFrameLink", false);
        PutOnGlobal(u"Window", u"AutoRedraw", CMacroArgSpec().SetBool(1));
    }
}

// The order is check, wait, run, then restore. `command` is a local copy that CheckSelected may
// rewrite, and RunFrameCommand receives the rewritten number.
int32_t ChooseAndRun(kelto::CDispatchPart& selections, int32_t command, int32_t kind, bool photo,
                     kelto::CDispatchPart* imageSetup) {
    // Emptying the selection makes the check below see a count of 0, so command 18 starts with a
    // choice by the user.
    if (command == 18) ReleaseSelection(selections);
    Decision decision = CheckSelected(selections, command, kind);
    bool waited = false;
    // A fixed choice is checked again and may itself ask for another one, so this can run several
    // times; every other answer refuses and ends the loop.
    while (decision == Decision::kChoose) {
        waited = true;
        const int32_t answer = WaitFrameSelection(selections, command, kind, imageSetup);
        decision = answer == kFrameWaitFixed ? CheckChosen(selections, command, kind) : Decision::kRefused;
    }
    // Needs a wait to have happened: a refusal straight from the first check records no
    // cancellation.
    if (waited && decision == Decision::kRefused && IsRecording()) RecordLongs(select_record::kCancelled, {});
    // Remembered before the mode is cleared, because it decides after the command whether the
    // selection is released.
    const bool selectMode = FrameSelectModeOn();
    if (selectMode) SetFrameSelectMode(0);
    int32_t result = 0;
    if (decision == Decision::kGoOn) {
        // Redrawing is held back while the command runs with the links displayed; LeaveFrameMode
        // switches it on again.
        if (imageSetup != nullptr && BoolMemberOf(*imageSetup, u"DisplayFrameLink")) {
            PutOnGlobal(u"Window", u"AutoRedraw", CMacroArgSpec().SetBool(0));
        }
        result = RunFrameCommand(selections, command, photo);
    }
    if (selectMode) ReleaseSelection(selections);
    // Counted after the command and the release, so the keys fit what is still selected: nothing
    // left gives the normal table.
    const int32_t keyMode = SelectedCount(selections) <= 0 ? kNormalKeyMode : kFrameKeyMode;
    CallProcedure(u"SetKeyTableAssign", nullptr, CMacroArgSpec().SetLong(keyMode));
    LeaveFrameMode(imageSetup);
    return result;
}

// The mode restored after a failure; a second failure while restoring gives way to the first.
void RestoreAfterFailure(kelto::CDispatchPart& selections, kelto::CDispatchPart* imageSetup) {
    // Runs inside the handler of the first error, so another macro error must not leave this
    // function; it would take the first one's place.
    try {
        LeaveFrameMode(imageSetup);
        ReleaseSelection(selections);
    } catch (const kelto::CMacroException&) {
        kelto::ResetMacroError();
    }
}

int32_t SelectFrames(int32_t command, int32_t kind, bool photo) {
    StartWaitBudget();
    SelectionState().parbFunctionMode = parb_mode::kFrameSelection;
    const FrameObject selections = ObjectOnGlobal(u"Document", u"FrameSelections");
    if (!selections) {
        ShowFrameError(frame_message::kNoSelectionOrWrongObject);
        // The mode was set just above, so this early return has to put it back itself.
        SelectionState().parbFunctionMode = parb_mode::kNormal;
        return 0;
    }
    const FrameObject imageSetup = ImageSetup();
    try {
        return ChooseAndRun(*selections, command, kind, photo, imageSetup.Get());
    } catch (const kelto::CMacroException& error) {
        // Two outcomes for an error: kNotImplemented is passed on to the caller, any other is
        // shown and answered with 0. In both cases the window state is restored first.
        const bool notBuilt = error.GetError().code == kelto::MacroErrorCode::kNotImplemented;
        if (!notBuilt) kelto::ResetMacroError();
        RestoreAfterFailure(*selections, imageSetup.Get());
        // Rethrows the first error, as one caught during the restoring has been dealt with by
        // then.
        if (notBuilt) throw;
        ShowLastWindowError();
        return 0;
    }
}

}  // namespace

void SelectFrameQProcedure(kelto::CMacroArgs& args, CMacroValue& result) {
    int32_t command = LongArgumentAt(args, 0);
    const int32_t kind = LongArgumentAt(args, 1);
    // Taken before the number is replaced; afterwards a photo call could not be told from a plain
    // command 29.
    const bool photo = command == kPhotoCommand;
    if (photo) command = 29;
    result.SetLong(SelectFrames(command, kind, photo));
}

void OnSelectFramePointProcedure(kelto::CMacroArgs& args, CMacroValue&) {
    const int32_t status = LongArgumentAt(args, 0);
    SetGrayout(kFrameGrayout);
    // Any status other than the two named ones is passed on as a cancellation, so an unexpected
    // number does not count as a choice.
    PutRevolve(status == kFrameWaitFixed || status == kFrameWaitMore ? status : kFrameWaitCancelled);
    ResetGrayout(kFrameGrayout);
}

void OnFrameRectStatusChangedProcedure(kelto::CMacroArgs& args, CMacroValue&) {
    const int32_t status = LongArgumentAt(args, 0);
    SetGrayout(kFrameGrayout);
    if (status == 0 || status == 1) {
        // Only 0 and 1 are passed on. Another status reaches the recording branch, which runs only
        // while a macro is recorded under a command id of 0 or more.
        PutRevolve(status);
    } else if (IsRecording() && GetCommandId() >= 0) {
        RecordMark(record_mark::kDeleteToMark);
        const int32_t statement = LongResultOnGlobal(
            u"KeltoStatus", u"GetMacroFuncNo", CMacroArgSpec().SetLong(GetCommandId()), CMacroArgSpec().SetLong(3));
        // A looked-up number of 0 means there is no statement to mark, though the deletion mark
        // above has been recorded by then.
        if (statement != 0) RecordMark(statement);
    }
    ResetGrayout(kFrameGrayout);
}

void GetFrameCopyCountProcedure(kelto::CMacroArgs&, CMacroValue& result) { result.SetLong(FrameCopyCount()); }
// Writes through the returned reference; RunTracker passes the same count to CreateDuplicateFrame
// for command 26.
void SetFrameCopyCountProcedure(kelto::CMacroArgs& args, CMacroValue&) { FrameCopyCount() = LongArgumentAt(args, 0); }
void GetLayDocCopyProcedure(kelto::CMacroArgs&, CMacroValue& result) { result.SetBool(LayoutDocumentCopy() ? 1 : 0); }
void SetLayDocCopyProcedure(kelto::CMacroArgs& args, CMacroValue&) {
    LayoutDocumentCopy() = kelto::Dereferenced(*args.GetItem(0)).ToBool();
}

}  // namespace klib
