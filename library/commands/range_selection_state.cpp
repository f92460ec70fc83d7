/*
 * Holds the one selection state that the range commands share and opens parts of it to macros
 * through small get and set procedures. PluralRangeCore fills it at the start of a query, and the
 * waits read and change it while the user marks ranges. The command type is kept as a copy, always
 * through SetCommandType when a query sets it, so it outlives the caller's arguments.
 */
#include "library/commands/range_selection_state.h"

#include <string>

#include "library/commands/host_calls.h"

namespace klib {
namespace {

// A single object for all commands: a query started inside another one overwrites the outer
// query's settings.
RangeSelectionState g_selectionState;

}  // namespace

RangeSelectionState& SelectionState() { return g_selectionState; }

// Null and empty both become the number 0, which IsCommandTypeTested reads as "no check". The old
// value is cleared first, so the pointer must not lead to the kept value itself.
void SetCommandType(const kelto::CMacroValue* type) {
    kelto::CMacroValue& kept = g_selectionState.commandType;
    kept.Clear();
    if (type && !kelto::IsEmptyValue(kelto::Dereferenced(*type))) {
        kept.Copy(kelto::Dereferenced(*type));
    } else {
        kept.SetLong(0);
    }
}

// An array is tested whatever it contains, and it is sorted out before ToLong is reached. Of the
// numbers only positive ones count, so 263 is tested and 0 is not.
bool IsCommandTypeTested() {
    const kelto::CMacroValue& type = kelto::Dereferenced(g_selectionState.commandType);
    if (type.GetType() == kelto::macro_type::kArray) return true;
    return !kelto::IsEmptyValue(type) && type.ToLong() > 0;
}

// Gives plain zeros, not the defaults of a query: outOfDocumentAllowed and keisenLineEnabled
// become 0 here, while a RangeQuery starts them at 1. PluralRangeCore sets both before its waits
// run.
void ResetSelectionState() {
    RangeSelectionState& state = g_selectionState;
    state.rangeCount = state.advancedRange = state.selectRangeTaken = state.startRangeUnit = 0;
    state.rangeUnitList.clear();
    // The exception to the zeros: 1 means that the start unit has still to be recorded.
    state.recordUnitPending = 1;
    state.invalidateContinuation = state.delKeyEnabled = state.forcedRangeMode = state.noUndo = 0;
    state.commandType.Clear();
    state.outOfDocumentAllowed = state.keisenLineEnabled = state.rangeStartPointFlag = state.savedModal = 0;
    // Empty texts make the next request for a guidance load those of the edition.
    state.rangeMessages[0].clear();
    state.rangeMessages[1].clear();
    state.parbFunctionMode = state.rangeUnit = 0;
    state.pointMessage.clear();
    state.executePointFlag = state.bsKeyEnabled = state.recordingForPointing = state.savedCursorType = 0;
    state.commandStatus = state.currentRangeNumber = state.modalFlag = 0;
    state.rectObject = nullptr;
    state.rectCommand = state.rectWidth = state.rectUI = state.shortcutSelected = state.rectInfoKind = 0;
    state.rectInfoWidth = state.stdRectSize = 0.0;
}

void SetParbFunctionModeProcedure(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    g_selectionState.parbFunctionMode = LongArgumentAt(args, 0);
}
void GetParbFunctionModeProcedure(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    result.SetLong(g_selectionState.parbFunctionMode);
}
void SetRangeUnitProcedure(kelto::CMacroArgs& args, kelto::CMacroValue&) { g_selectionState.rangeUnit = LongArgumentAt(args, 0); }
void GetRangeUnitProcedure(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetLong(g_selectionState.rangeUnit); }

// While a range is being marked this is the number finished before it, so 0 during the first.
void GetRangeCountProcedure(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetLong(g_selectionState.rangeCount); }
void GetAdvancedRangeProcedure(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    result.SetLong(g_selectionState.advancedRange);
}
void GetDelKeyEnabledProcedure(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    result.SetLong(g_selectionState.delKeyEnabled);
}
void GetInvalidateContinuationProcedure(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    result.SetLong(g_selectionState.invalidateContinuation);
}
void GetForcedRangeModeProcedure(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    result.SetLong(g_selectionState.forcedRangeMode);
}
void GetNoUndoProcedure(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetLong(g_selectionState.noUndo); }
void GetOutOfDocumentProcedure(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    result.SetLong(g_selectionState.outOfDocumentAllowed);
}
void GetKeisenLineEnabledProcedure(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    result.SetLong(g_selectionState.keisenLineEnabled);
}
void GetRangeStartPointFlagProcedure(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    result.SetLong(g_selectionState.rangeStartPointFlag);
}
// Setting 0 lets the next start wait go ahead without asking; that wait puts the flag back to 1
// when it returns.
void SetRangeStartPointFlagProcedure(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    g_selectionState.rangeStartPointFlag = LongArgumentAt(args, 0);
}
void GetCommandTypeProcedure(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    // The macro gets its own copy, array or number, as the type was stored.
    result.Copy(g_selectionState.commandType);
}

void GetCommandStatusProcedure(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    result.SetLong(g_selectionState.commandStatus);
}
void SetCommandStatusProcedure(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    g_selectionState.commandStatus = LongArgumentAt(args, 0);
}
void GetCurrentRangeNumberProcedure(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    result.SetLong(g_selectionState.currentRangeNumber);
}
void GetModalFlagProcedure(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    result.SetBool(g_selectionState.modalFlag != 0 ? 1 : 0);
}
void SetModalFlagProcedure(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    // Any value is reduced to 0 or 1 here.
    g_selectionState.modalFlag = kelto::Dereferenced(*args.GetItem(0)).ToBool() ? 1 : 0;
}

}  // namespace klib
