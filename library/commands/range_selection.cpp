/*
 * Runs the dialogue in which a command gets its ranges from the user. PluralRangeCore copies the
 * query into the shared selection state, takes ranges that already exist or puts the document in
 * range mode, and then calls OneRange for as long as the answer is "another range follows".
 * OneRange reaches the start and end waits through their procedure names, and these turn the
 * user's answers into calls on the host's Document and Ranges. Because the steps talk through the
 * shared state, it must be filled before a wait runs. PluralRangeEnd has to follow, since it
 * closes the undo group that the core opened.
 */
#include "library/commands/range_selection.h"

#include <algorithm>

#include "common/runtime/macro_array.h"
#include "library/commands/host_calls.h"
#include "library/commands/range_selection_state.h"
#include "library/commands/range_units.h"
#include "library/file/load_services.h"
#include "library/file/macro_value_reading.h"
#include "library/frame/macro_recording.h"
#include "library/frame/macro_text_value.h"
#include "library/frame/procedure_call.h"

namespace klib {
namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;

constexpr int32_t kPlainSelectionRangeKind = 11;
constexpr int32_t kAttributeCommandKind = 263;
constexpr int32_t kChartFunctionMode = 11;
constexpr int32_t kRangeStartGrayout = 203;
constexpr int32_t kRangeEndGrayout = 204;
constexpr int32_t kFirstFunctionKeyAnswer = 301;
constexpr int32_t kLastFunctionKeyAnswer = 310;
// From this key on, WaitForRangeEnd takes the range before it returns the key: 307 goes through
// the range check and Ranges.Add, while 303 returns at once with nothing added.
constexpr int32_t kEndFunctionKeyAnswer = 306;
// Under key assignment 1 a range taken from the selection becomes the selection again.
constexpr int32_t kRestoringKeyAssignment = 1;

namespace record {
constexpr int32_t kCancel = 22;
constexpr int32_t kRangeEnd = 1135;
constexpr int32_t kRangeStart = 1137;
constexpr int32_t kStartUnit = 1699;
}  // namespace record

// Entry 0 is the start text and entry 1 the end text, the same order as rangeMessages, because
// SetEditionMessages copies by position.
constexpr const char16_t* kRangeMessagesStandard[2] = {u"始点を指定してください　　　　(Escｷｰ：ｷｬﾝｾﾙ)",
                                                       u"終点を指定してください　　　　(Escｷｰ：ｷｬﾝｾﾙ)"};
constexpr const char16_t* kRangeMessagesSchool[2] = {u"始点をきめてください　　　　(Escｷｰ：ｷｬﾝｾﾙ)",
                                                     u"終点をきめてください　　　　(Escｷｰ：ｷｬﾝｾﾙ)"};

bool IsFunctionKeyAnswer(int32_t answer) {
    return answer >= kFirstFunctionKeyAnswer && answer <= kLastFunctionKeyAnswer;
}

void SetEditionMessages() {
    const auto& texts = EditionIndex() == 1 ? kRangeMessagesStandard : kRangeMessagesSchool;
    SelectionState().rangeMessages[0] = texts[0];
    SelectionState().rangeMessages[1] = texts[1];
}

// Filled on demand: an empty entry loads both edition texts. The reference points into the shared
// state, so a later change of the texts shows through it.
const std::u16string& RangeMessage(int32_t index) {
    RangeSelectionState& state = SelectionState();
    if (state.rangeMessages[index].empty()) SetEditionMessages();
    return state.rangeMessages[index];
}

// The host's array is keyed from 1, so the units {2, 5} become slot 1 = 2 and slot 2 = 5. The list
// also stays in the state, where PluralRangeCore looks up the start unit.
void SetUnitList(std::vector<int32_t> units) {
    SelectionState().rangeUnitList = std::move(units);
    CMacroValue list;
    list.MakeArray();
    int32_t k = 1;
    for (const int32_t unit : SelectionState().rangeUnitList) list.GetArray()->Slot(kelto::MacroArray::Key{k++}).SetLong(unit);
    PutOnGlobal(u"Document", u"EnableUnitRange", CMacroArgSpec().SetArray(list.GetArray()));
}

// An empty value clears the units.
void ClearEnabledUnits() {
    CMacroValue none;
    PutOnGlobal(u"Document", u"EnableUnitRange", CMacroArgSpec().SetValueRef(&none));
}

// The selection's end, also when an error ends it: the library back in normal editing and the
// document out of range mode (unless a chart took the window), so that no notice answers a wait
// that is over.
void LeaveRangeMode() {
    // Reset ahead of the host calls, so the mode is back to normal even if one of them throws.
    SelectionState().parbFunctionMode = parb_mode::kNormal;
    if (WindowFunctionMode() != kChartFunctionMode) {
        PutOnGlobal(u"Document", u"RangeMode", CMacroArgSpec().SetShort(0));
        ClearEnabledUnits();
    }
}

// Keeps the unit for OneRange's macro record and hands it to SetRangeUnit in one step, so the two
// agree when the core replaces the requested unit.
void SetStartUnit(int32_t unit) {
    SelectionState().startRangeUnit = unit;
    SetRangeUnit(unit);
}

}  // namespace

// Answers "fixed" at once for ranges that are already there, otherwise with the answer that ended
// the loop. With noUndo 0 the undo group is still open on return, also after a cancel, and the
// caller must end it with PluralRangeEnd.
int32_t PluralRangeCore(const RangeQuery& query) {
    RangeSelectionState& state = SelectionState();
    StartWaitBudget();
    int32_t unit = query.startUnit;
    SetStartUnit(unit);
    SetUnitList(query.allowedUnits);
    // A start unit outside the allowed list gives way to the list's first unit, or to 1 when the
    // list is empty: unit 7 with {2, 3} becomes 2.
    if (std::find(state.rangeUnitList.begin(), state.rangeUnitList.end(), unit) == state.rangeUnitList.end()) {
        unit = state.rangeUnitList.empty() ? 1 : state.rangeUnitList.front();
        SetStartUnit(unit);
    }
    // Makes OneRange record the start unit once for the whole selection instead of once per range.
    state.recordUnitPending = 1;
    state.invalidateContinuation = query.continuationRule;
    state.delKeyEnabled = query.deleteKeyMode;
    SetCommandType(query.commandType);
    state.forcedRangeMode = query.forced;
    state.noUndo = query.noUndo;
    state.outOfDocumentAllowed = query.outOfDocumentAllowed;
    state.keisenLineEnabled = query.ruledLineEnabled;
    // 1 makes the start wait ask the user; 0 lets the first start go ahead without reading an
    // answer. Modes 1 and 2 decide this outright, and other values, such as the default 0, leave
    // it to the setting.
    state.rangeStartPointFlag = query.startPointMode == 1   ? 1
                                : query.startPointMode == 2 ? 0
                                                            : (RangeStartTypeSetting() == 1 ? 1 : 0);
    if (state.noUndo == 0) CallOnGlobal(u"Document", u"GroupUndoStorage", nullptr, CMacroArgSpec().SetBool(1));
    state.selectRangeTaken = 0;
    // Existing ranges are dropped or kept. Only when they are kept does a selection at the cursor
    // become a range, and selectRangeTaken notes it so that PluralRangeEnd can bring the selection
    // back.
    if (query.releaseExisting != 0) {
        CallOnGlobal(u"Ranges", u"Release", nullptr);
    } else if (BoolOnGlobal(u"Cursor", u"AsSelectRange")) {
        state.selectRangeTaken = 1;
        const CMacroValue& type = state.commandType;
        const bool plainKind = type.GetType() != kelto::macro_type::kArray && type.ToLong() == kAttributeCommandKind;
        if (plainKind) {
            CallOnGlobal(u"Ranges", u"Add", nullptr, CMacroArgSpec().SetShort(kPlainSelectionRangeKind));
        } else {
            CallOnGlobal(u"Ranges", u"Add", nullptr);
        }
    }
    PutOnGlobal(u"Document", u"UnitRange", CMacroArgSpec().SetShort(static_cast<int16_t>(unit)));
    // The count includes a selection added just above. Unless the query is forced, these ranges
    // are the answer: no wait runs and advancedRange stays 1 for PluralRangeEnd. A forced query
    // goes on to the interactive selection and sets it back to 0.
    if (LongOnGlobal(u"Ranges", u"Count") > 0) {
        state.advancedRange = 1;
        if (state.forcedRangeMode == 0) {
            SetCommandType(nullptr);
            ClearEnabledUnits();
            return kRangeAnswerFixed;
        }
    }
    RunRangeFunction(unit);
    state.advancedRange = 0;
    if (!query.disableStageName.empty()) SetCursorDisableStage(query.disableStageName);
    CallProcedure(u"KeltoBeginOperation", nullptr);
    state.parbFunctionMode = parb_mode::kRangeSelection;
    int32_t answer = kRangeAnswerCancel;
    // The waits can throw, and the document must not stay in range mode then, so both ways out
    // pass through LeaveRangeMode before the error goes on to the caller.
    try {
        PutOnGlobal(u"Document", u"RangeMode", CMacroArgSpec().SetShort(1));
        state.savedModal = LongOnGlobal(u"Window", u"Modal");
        // The waits tell the first range from later ones by this count. It rises only after
        // OneRange returns, so it is 0 while the first range is marked and 1 during the second.
        state.rangeCount = 0;
        do {
            answer = OneRange();
            ++state.rangeCount;
        } while (answer == kRangeAnswerContinue);
    } catch (...) {
        LeaveRangeMode();
        throw;
    }
    LeaveRangeMode();
    CallProcedure(u"KeltoEndOperation", nullptr);
    CallProcedure(u"HideGuidance", nullptr);
    if (state.delKeyEnabled != 0) CallProcedure(u"HideMode_Right", nullptr);
    if (answer == kRangeAnswerCancel) {
        CallProcedure(u"SETXVLQFUNCRESULT", nullptr, CMacroArgSpec().SetLong(1));
        CallOnGlobal(u"Ranges", u"Release", nullptr, CMacroArgSpec().SetShort(2));
    } else if (answer == kRangeAnswerFixed && LongOnGlobal(u"Ranges", u"Count") == 0) {
        answer = kRangeAnswerNoRange;
    }
    ResetGrayout(kRangeStartGrayout);
    ResetGrayout(kRangeEndGrayout);
    CallProcedure(u"ForbidChangeDocument", nullptr, CMacroArgSpec().SetLong(0));
    if (!query.disableStageName.empty()) {
        CMacroValue none;
        PutOnGlobal(u"Cursor", u"DisableStage", CMacroArgSpec().SetValueRef(&none));
    }
    return answer;
}

// Repeats until a start is usable. Cancel, Backspace and the function keys leave the loop
// unchanged, while answers 1 and 2 both go on to StartRange and come out as 1.
int32_t WaitForRangeStart() {
    RangeSelectionState& state = SelectionState();
    ResetGrayout(kRangeEndGrayout);
    SetGrayout(kRangeStartGrayout);
    int32_t answer = kRangeAnswerFixed;
    for (;;) {
        if (state.rangeStartPointFlag == 1) {
            ShowGuidance(RangeMessage(0));
            answer = ReadRevolve();
        } else {
            answer = kRangeAnswerFixed;
        }
        // Closing and reopening keeps the groups balanced and begins a fresh one at this answer.
        // It is done for the first range only, so that later ranges share the group of the earlier
        // ones.
        if (state.noUndo == 0 && state.rangeCount == 0) {
            CallOnGlobal(u"Document", u"GroupUndoStorage", nullptr, CMacroArgSpec().SetBool(0));
            CallOnGlobal(u"Document", u"GroupUndoStorage", nullptr, CMacroArgSpec().SetBool(1));
        }
        if (answer != kRangeAnswerFixed && answer != kRangeAnswerContinue) break;
        if (state.outOfDocumentAllowed == 0 && BoolOnGlobal(u"Cursor", u"OutOfDocument")) {
            // With the flag at 0 the next pass would test the same cursor again without waiting
            // and never end; 1 makes it ask the user.
            state.rangeStartPointFlag = 1;
            continue;
        }
        answer = kRangeAnswerFixed;
        CallOnGlobal(u"Document", u"StartRange", nullptr);
        const int32_t rangeState = LongOnGlobal(u"Document", u"RangeState");
        if (rangeState == range_state::kStartOpen) {
            state.rangeStartPointFlag = 1;
            continue;
        }
        // State 0 after StartRange means cancelled for a forced query; without the force the
        // answer stays 1.
        if (rangeState == 0 && state.forcedRangeMode != 0) answer = kRangeAnswerCancel;
        break;
    }
    // Skipping the question holds for one start only; the next range asks again.
    state.rangeStartPointFlag = 1;
    return answer;
}

// The range is added only once the answer, the continuation rule and the cursor position have all
// been accepted. A failed check afterwards replaces the user's answer with cancel or "wait again".
int32_t WaitForRangeEnd() {
    RangeSelectionState& state = SelectionState();
    ResetGrayout(kRangeStartGrayout);
    SetGrayout(kRangeEndGrayout);
    ShowGuidance(RangeMessage(1));
    int32_t answer = ReadRevolve();
    if (answer == kRangeAnswerContinue) {
        const int32_t unit = LongOnGlobal(u"Document", u"UnitRange");
        // Rule 1 refuses a continuation for every unit, rule 2 only for the block unit. The answer
        // 2 then becomes 200, which takes no range, so OneRange waits for the end once more.
        if (state.invalidateContinuation == 1 || (state.invalidateContinuation == 2 && unit == kBlockRangeUnit)) {
            answer = kRangeAnswerAgain;
        }
    }
    const bool taken = answer == kRangeAnswerFixed || answer == kRangeAnswerContinue ||
                       (answer >= kEndFunctionKeyAnswer && answer <= kLastFunctionKeyAnswer);
    if (!taken) return answer;
    if (state.outOfDocumentAllowed == 0 && BoolOnGlobal(u"Cursor", u"OutOfDocument")) return kRangeAnswerAgain;
    CMacroValue range;
    CallOnGlobal(u"Ranges", u"Add", &range, CMacroArgSpec().SetShort(2));
    // Tested when the command type is an array or a positive number, and also from the second
    // range on when keisenLineEnabled is 0.
    const bool tested = IsCommandTypeTested() || (state.rangeCount > 0 && state.keisenLineEnabled == 0);
    const plat::ComPtr<kelto::CDispatchPart> rangeObject = tested ? ObjectOf(range) : nullptr;
    if (rangeObject) {
        const int32_t error = CheckRangeError(*rangeObject);
        if (error != 0) return error == kRangeAnswerErrorShown ? kRangeAnswerCancel : kRangeAnswerAgain;
    }
    // A continuing answer skips this further Add; the fixed answer and the keys 306 to 310 make
    // it.
    if (answer != kRangeAnswerContinue) CallOnGlobal(u"Ranges", u"Add", nullptr);
    return answer;
}

// Asks the whole collection first, from the second range on and only for a numeric type, and then
// the range itself if that gave 0. The first non-zero code is shown; an answer of 2 to the message
// steps the range back for another try, while others end in 201.
int32_t CheckRangeError(kelto::CDispatchPart& range) {
    RangeSelectionState& state = SelectionState();
    const CMacroValue& type = kelto::Dereferenced(state.commandType);
    int32_t error = 0;
    if (state.rangeCount > 0 && state.keisenLineEnabled == 0 && type.GetType() != kelto::macro_type::kArray &&
        type.ToLong() > 0) {
        error = LongResultOnGlobal(u"Ranges", u"IsExecutable", CMacroArgSpec().SetLong(type.ToLong()),
                                   CMacroArgSpec().SetLong(2));
    }
    if (error == 0) {
        CMacroValue result;
        // Passed by reference, so the callee gets a copy and cannot change the type kept for later
        // ranges.
        CMacroValue typeCopy;
        typeCopy.Copy(type);
        static_cast<void>(CallMethodByName(range, u"IsExecutable", &result, CMacroArgSpec().SetValueRef(&typeCopy)));
        error = kelto::Dereferenced(result).ToLong();
        if (error == 0) return 0;
    }
    if (ShowErrorByCode(error, 1) == 2) {
        CallOnGlobal(u"Document", u"BackRange", nullptr);
        return kRangeAnswerAgain;
    }
    return kRangeAnswerErrorShown;
}

// A pass of the outer loop is one start followed by one end, and Backspace moves between the two.
// Whether to record is read once, so a range is recorded under the same setting from start to end.
int32_t OneRange() {
    RangeSelectionState& state = SelectionState();
    const bool recording = IsRecording();
    if (recording && state.recordUnitPending == 1) {
        RecordLongs(record::kStartUnit, {state.startRangeUnit});
        state.recordUnitPending = 0;
    }
    for (;;) {
        if (state.rangeCount == 0 && state.savedModal == 0) {
            CallProcedure(u"ForbidChangeDocument", nullptr, CMacroArgSpec().SetLong(0));
        }
        bool endPending = false;
        while (!endPending) {
            const int32_t start = LongProcedureResult(u"RangeStart?");
            if (start == kRangeAnswerCancel) {
                if (recording) RecordMark(record::kCancel);
                return kRangeAnswerCancel;
            }
            if (IsFunctionKeyAnswer(start)) return start;
            if (start == kRangeAnswerBack) {
                // While recording, Backspace is ignored and the wait repeated, so the marks
                // already recorded stay in step with the ranges.
                if (recording) continue;
                CallOnGlobal(u"Document", u"BackRange", nullptr);
                // Stepping back from an open start can reopen the range before it, whose start is
                // fixed and whose end is missing. The count drops with it: during the second range
                // it goes from 1 to 0, and the core's increment makes it 1 again once the new end
                // is set.
                if (LongOnGlobal(u"Document", u"RangeState") == range_state::kStartFixed) {
                    --state.rangeCount;
                    endPending = true;
                }
                continue;
            }
            if (recording) RecordMark(record::kRangeStart);
            endPending = true;
        }
        // Applies until the first range is stored; PluralRangeCore calls the same procedure with 0
        // after the loop.
        if (LongOnGlobal(u"Ranges", u"Count") == 0) {
            CallProcedure(u"ForbidChangeDocument", nullptr, CMacroArgSpec().SetLong(1));
        }
        if (state.delKeyEnabled != 0) {
            const char16_t* text = EditionIndex() == 1 ? u"Delete:解除" : u"Delete:やめる";
            CallProcedure(u"DisplayMode_Right", nullptr, CMacroArgSpec().SetWide(text));
        }
        bool restart = false;
        int32_t answer = kRangeAnswerCancel;
        for (bool ended = false; !ended;) {
            answer = LongProcedureResult(u"RangeEnd?");
            if (answer == kRangeAnswerCancel || answer == kRangeAnswerErrorShown) {
                if (recording) RecordMark(record::kCancel);
                return kRangeAnswerCancel;
            }
            if (answer == kRangeAnswerDelete) {
                // Mode 1 adds the range at Delete and mode 2 releases instead; either way 101 ends
                // the core's loop.
                if (state.delKeyEnabled == 1) CallOnGlobal(u"Ranges", u"Add", nullptr);
                if (state.delKeyEnabled == 2) CallOnGlobal(u"Ranges", u"Release", nullptr, CMacroArgSpec().SetShort(2));
                if (recording) RecordLongs(record::kRangeEnd, {1, 0});
                return kRangeAnswerDelete;
            }
            if (IsFunctionKeyAnswer(answer)) {
                if (recording) RecordLongs(record::kRangeEnd, {1, 1});
                return answer;
            }
            if (answer == kRangeAnswerBack) {
                if (recording) continue;
                CallOnGlobal(u"Document", u"BackRange", nullptr);
                // The start is open again, so the outer loop begins anew with the start wait. In
                // other states only the end is asked for again.
                if (LongOnGlobal(u"Document", u"RangeState") == range_state::kStartOpen) {
                    restart = true;
                    ended = true;
                }
                continue;
            }
            if (answer == kRangeAnswerAgain) continue;
            // Reached for accepted ends only: a fixed end is recorded as {1, 1} and a continuing
            // one as {2, 1}, while Delete above uses {1, 0}.
            if (recording) RecordLongs(record::kRangeEnd, {answer == kRangeAnswerFixed ? 1 : 2, 1});
            ended = true;
        }
        if (state.delKeyEnabled != 0) CallProcedure(u"HideMode_Right", nullptr);
        if (!restart) return answer;
    }
}

// Interactively marked ranges are released. Ranges that existed beforehand are released too,
// except under key assignment 1, where a range taken from the selection is restored and others are
// left alone. With restore 0 the ranges are not touched, but the undo group is still closed.
void PluralRangeEnd(int32_t restore) {
    RangeSelectionState& state = SelectionState();
    enum class Action { kNone, kRestore, kRelease } action = Action::kRelease;
    if (state.advancedRange == 0) {
        CallProcedure(u"HideMode", nullptr, CMacroArgSpec().SetWide(u"RANGE"));
    } else if (KeyAssignmentSetting() == kRestoringKeyAssignment) {
        action = state.selectRangeTaken == 1 ? Action::kRestore : Action::kNone;
    }
    if (restore != 0 && action == Action::kRestore) CallOnGlobal(u"Ranges", u"RestoreSelectRange", nullptr);
    if (restore != 0 && action == Action::kRelease) CallOnGlobal(u"Ranges", u"Release", nullptr);
    if (state.noUndo == 0) CallOnGlobal(u"Document", u"GroupUndoStorage", nullptr, CMacroArgSpec().SetBool(0));
}

void PluralRangeQProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    // An argument with an empty value counts as not given, so a caller can skip one in the middle
    // and still get its default.
    const auto given = [&](uint32_t k) -> const CMacroValue* {
        const CMacroValue& value = kelto::Dereferenced(*args.GetItem(k));
        return kelto::IsEmptyValue(value) ? nullptr : &value;
    };
    const auto number = [&](uint32_t k, int32_t absent) {
        const CMacroValue* value = given(k);
        return value ? value->ToLong() : absent;
    };
    RangeQuery query;
    query.startUnit = number(0, 1);
    if (const CMacroValue* units = given(1)) query.allowedUnits = LongsOfArray(*units);
    query.startPointMode = number(2, 0);
    query.releaseExisting = number(3, 0);
    query.continuationRule = number(4, 0);
    query.deleteKeyMode = number(5, 0);
    // Points into the arguments without copying; SetCommandType makes the lasting copy during the
    // call below.
    query.commandType = given(6);
    query.forced = number(7, 0);
    query.noUndo = number(8, 0);
    if (const CMacroValue* name = given(9)) query.disableStageName = TextOf(*name);
    query.outOfDocumentAllowed = number(10, 1);
    query.ruledLineEnabled = number(11, 1);
    if (const CMacroValue* texts = given(12)) {
        const std::vector<std::u16string> messages = TextsOfArray(*texts);
        // A missing text is stored as empty, which RangeMessage later takes as the request for the
        // edition's texts.
        for (size_t k = 0; k < 2; ++k) SelectionState().rangeMessages[k] = k < messages.size() ? messages[k] : u"";
    } else {
        SetEditionMessages();
    }
    result.SetLong(PluralRangeCore(query));
}

void OneRangeQProcedure(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetLong(OneRange()); }
void RangeStartQProcedure(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetLong(WaitForRangeStart()); }
void RangeEndQProcedure(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetLong(WaitForRangeEnd()); }

void CheckRangeErrorProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    // A value that holds no object answers 0, the same as a range without an error.
    const plat::ComPtr<kelto::CDispatchPart> range = ObjectOf(*args.GetItem(0));
    result.SetLong(range ? CheckRangeError(*range) : 0);
}

void PluralRangeEndProcedure(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    const CMacroValue& flag = kelto::Dereferenced(*args.GetItem(0));
    PluralRangeEnd(kelto::IsEmptyValue(flag) ? 0 : flag.ToLong());
}

void GetRangeMessageProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    // Macro numbers 1 and 2 become indexes 0 and 1; other numbers give an empty text and never
    // reach the two-entry array.
    const int32_t index = kelto::Dereferenced(*args.GetItem(0)).ToLong() - 1;
    SetTextValue(result, index == 0 || index == 1 ? std::u16string_view(RangeMessage(index)) : std::u16string_view());
}

}  // namespace klib
