/*
 * Runs the hyphenation command from its dialog to the restored selection. The choices travel
 * through the shared hyphenation state: the range mode is preset before the dialog, and both modes
 * are read back from the state after it. The engine objects are put in that state before the
 * chosen procedure runs and let go afterwards. Everything happens inside one undo group, which is
 * closed on the normal path and on failure alike.
 */
#include "library/file/macro_value_reading.h"
#include "library/format/attribute_command_frame.h"
#include "library/frame/late_bound_call.h"
#include "library/frame/macro_recording.h"
#include "library/frame/procedure_call.h"
#include "library/proofing/hyphenation_engine.h"
#include "library/proofing/hyphenation_messages.h"
#include "library/proofing/hyphenation_procedures.h"
#include "library/proofing/hyphenation_state.h"

namespace klib {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;

namespace {

constexpr int32_t kHyphenationRecord = 738;
constexpr int32_t kDialogCancelled = 1;
constexpr int32_t kRangeKeyTable = 529;
constexpr int32_t kPointKeyTable = 704;
// The values of runningMode, which pick the kind of work.
constexpr int32_t kAutomatic = 1;
constexpr int32_t kManual = 2;
constexpr int32_t kClear = 3;
// The values of rangeMode, which pick where the work is done. RunWithEngine tests them as one span
// from 1 to 3, so they must stay consecutive.
constexpr int32_t kChosenRanges = 1;
constexpr int32_t kAskedRanges = 2;
constexpr int32_t kWordAtCursor = 3;

struct CursorPlace {
    int32_t page = 0;
    int32_t row = 0;
    int32_t column = 0;
};

// Every opening call needs a closing one; CommandSteps pairs them.
void GroupUndo(kelto::CDispatchPart& document, bool open) {
    RequireMember(CallMethodByName(document, u"GroupUndoStorage", nullptr, CMacroArgSpec().SetLong(open ? 1 : 0)));
}

void EndRangeSelection() { CallProcedure(u"PluralRangeEnd", nullptr, CMacroArgSpec().SetLong(1)); }

void SetKeyTable(int32_t table) { CallProcedure(u"SetKeyTableAssign", nullptr, CMacroArgSpec().SetLong(table)); }

// Asks for the ranges (mode 2 without ranges) or the point (mode 3); false when the user
// cancelled (a range selection is then ended).
bool AskWhatToWorkOn(bool rangesExisted) {
    const int32_t mode = Hyphenation().rangeMode;
    // Ranges that existed before the command are used as they are, so nothing is asked for them.
    if (mode == kAskedRanges && !rangesExisted) {
        SetKeyTable(kRangeKeyTable);
        CMacroValue units;
        SetLongArray(units, {1, 2, 3, 4, 5, 6});
        CMacroValue answer;
        CallProcedure(u"PluralRangeQ", &answer, CMacroArgSpec().SetLong(1), CMacroArgSpec().SetArray(units.GetArray()),
                      CMacroArgSpec().SetLong(0), CMacroArgSpec().SetLong(0), CMacroArgSpec().SetLong(0),
                      CMacroArgSpec().SetLong(0));
        if (kelto::Dereferenced(answer).ToLong() == 0) {
            EndRangeSelection();
            return false;
        }
    } else if (mode == kWordAtCursor) {
        SetKeyTable(kPointKeyTable);
        CMacroValue answer;
        CallProcedure(u"XVLTLPOINTQQ", &answer);
        if (kelto::Dereferenced(answer).ToLong() == 0) return false;
    }
    return true;
}

// A range mode outside 1 to 3 runs nothing. The results of the range procedures are dropped, so a
// pass that ended early is still followed by the recording and the cleanup in RunWithEngine.
void RunChosenProcedure() {
    const int32_t running = Hyphenation().runningMode;
    const int32_t mode = Hyphenation().rangeMode;
    const bool ranges = mode == kChosenRanges || mode == kAskedRanges;
    if (!ranges && mode != kWordAtCursor) return;
    if (running == kAutomatic) {
        if (ranges) {
            static_cast<void>(HyphenateRangesAutomatically());
        } else {
            HyphenateWordAutomatically();
        }
    } else if (running == kManual) {
        if (ranges) {
            static_cast<void>(HyphenateRangesManually());
        } else {
            HyphenateWordManually();
        }
    } else if (running == kClear) {
        if (ranges) {
            ClearRangeHyphenation();
        } else {
            ClearWordHyphenation();
        }
    }
}

void RecordHyphenation() {
    if (!IsRecording()) return;
    const HyphenationState& state = Hyphenation();
    // Clearing is recorded as 0 and not as its own number: running mode 3 with range mode 2 and
    // oomoji 1 is written as 0, 2, 1.
    RecordLongs(kHyphenationRecord, {state.runningMode == kClear ? 0 : state.runningMode, state.rangeMode, state.oomoji});
}

// Steps 7 to 10: the engine objects made, the procedure run, recorded, the objects let go and
// the cursor put back.
void RunWithEngine(kelto::CDispatchPart& document, bool rangesExisted) {
    HyphenationState& state = Hyphenation();
    const HyphenationObject cursor = RequireObjectProperty(document, u"Cursor");
    // Taken before the run, since the procedures may move the cursor.
    const CursorPlace kept{ReadLongMember(*cursor, u"Page"), ReadLongMember(*cursor, u"Row"),
                           ReadLongMember(*cursor, u"Column")};
    // From here on the cursor is hidden; the last line shows it again, or the catch block in
    // CommandSteps when something throws in between.
    RequireMember(PutPropertyByName(*cursor, u"Visible", CMacroArgSpec().SetBool(0)));
    state.proofread = RequireObjectProperty(document, u"Proofread");
    state.spellControl = CreateSpellControl();
    state.hyphenation = RequireObjectProperty(*state.spellControl, u"Hyphenation");
    // When the engine does not get ready, only the procedure is skipped; recording, Term and the
    // cleanup still follow.
    if (InitializeHyphenationEngine()) RunChosenProcedure();
    RecordHyphenation();
    // Term needs the live object, so it comes before the pointer is dropped. The hyphenation
    // object goes first, then the control it was obtained from.
    CallPlainMethod(*state.hyphenation, u"Term");
    state.hyphenation = nullptr;
    state.spellControl = nullptr;
    const int32_t mode = state.rangeMode;
    if (mode >= kChosenRanges && mode <= kWordAtCursor) {
        RequireMember(CallMethodByName(*state.proofread, u"Delete", nullptr, CMacroArgSpec().SetBool(mode == kAskedRanges ? 1 : 0)));
        state.proofread = nullptr;
        // Only a range selection made for this command is ended; ranges the user already had are
        // left alone.
        if (mode == kAskedRanges && !rangesExisted) EndRangeSelection();
    }
    const HyphenationObject after = RequireObjectProperty(document, u"Cursor");
    // After a manual run the cursor stays where the run left it; the automatic and clearing runs
    // put it back to the kept page, row and column.
    if (state.runningMode != kManual) {
        RequireMember(CallMethodByName(*after, u"Jump", nullptr, CMacroArgSpec().SetLong(kept.page),
                                       CMacroArgSpec().SetLong(kept.row), CMacroArgSpec().SetLong(kept.column)));
    }
    RequireMember(PutPropertyByName(*after, u"Visible", CMacroArgSpec().SetBool(1)));
}

void ChosenSteps(kelto::CDispatchPart& document, kelto::CDispatchPart& ranges) {
    RequireMember(CallMethodByName(ranges, u"Add", nullptr, CMacroArgSpec()));
    const bool rangesExisted = ReadLongMember(ranges, u"Count") > 0;
    // A preset for the dialog. If the mode is still 0 afterwards, nothing is asked and
    // RunChosenProcedure does nothing.
    Hyphenation().rangeMode = rangesExisted ? kAskedRanges : 0;
    CMacroValue answer;
    CallProcedure(u"OpenDialog", &answer, CMacroArgSpec().SetWide(u"Hyphen1"), CMacroArgSpec().SetBool(1));
    // The order matters: a cancelled dialog ends the command before any range or point is asked
    // for.
    if (kelto::Dereferenced(answer).ToLong() == kDialogCancelled || !AskWhatToWorkOn(rangesExisted)) return;
    if (ReadBoolMember(document, u"IsEmpty")) {
        ShowHyphenationCommandMessage(kHyphenationNothingFound);
        return;
    }
    // The question appears for clearing only, and any answer except the go-on answer leaves the
    // document unchanged.
    if (Hyphenation().runningMode == kClear && ShowHyphenationCommandMessage(kHyphenationClearQuestion) != kHyphenationGoOnAnswer) {
        if (!rangesExisted) EndRangeSelection();
        return;
    }
    RunWithEngine(document, rangesExisted);
}

// The whole command in one undo group. After a failure the engine objects are let go, the cursor
// is shown again, and the selection and the undo group are closed as after a normal end.
void CommandSteps() {
    const HyphenationObject document = RequireGlobal(u"Document");
    const HyphenationObject ranges = RequireGlobal(u"Ranges");
    // Shared by the normal and the failing path. The selection is restored while the undo group is
    // still open.
    const auto restore = [&] {
        CallPlainMethod(*ranges, u"RestoreSelectRange");
        GroupUndo(*document, false);
    };
    // Opened outside the try block, so a failure to open the group does not lead to an attempt to
    // close it.
    GroupUndo(*document, true);
    try {
        ChosenSteps(*document, *ranges);
    } catch (...) {
        HyphenationState& state = Hyphenation();
        state.hyphenation = nullptr;
        state.spellControl = nullptr;
        state.proofread = nullptr;
        // Each cleanup step has its own error guard: a host error while showing the cursor must
        // not prevent the selection and the undo group from being restored.
        static_cast<void>(RunReportingHostErrors([&] {
            const HyphenationObject cursor = RequireObjectProperty(*document, u"Cursor");
            RequireMember(PutPropertyByName(*cursor, u"Visible", CMacroArgSpec().SetBool(1)));
        }));
        static_cast<void>(RunReportingHostErrors(restore));
        // Passed on so that RunHyphenationStep, which called these steps, learns of the failure.
        throw;
    }
    restore();
}

}  // namespace

// Asks the macro engine for a new control; a result that is no object counts as an error, so
// callers need no null check.
HyphenationObject CreateSpellControl() {
    const HyphenationObject engine = RequireGlobal(u"MacroEngine");
    CMacroValue control;
    RequireMember(CallMethodByName(*engine, u"CreateObject", &control, CMacroArgSpec().SetWide(u"VL.Spell.2")));
    return RequireObject(control);
}

void CommandHyphenationProcedure(kelto::CMacroArgs&, kelto::CMacroValue&) {
    static_cast<void>(RunHyphenationStep(CommandSteps));
}

}  // namespace klib
