#include "library/commands/range_selection_state.h"

#include <string>

#include "library/commands/host_calls.h"

namespace klib {
namespace {

RangeSelectionState g_selectionState;

}  // namespace

RangeSelectionState& SelectionState() { return g_selectionState; }

void ResetSelectionState() {
    RangeSelectionState& state = g_selectionState;
    state.rangeCount = state.advancedRange = state.selectRangeTaken = state.startRangeUnit = 0;
    state.rangeUnitList.clear();
    state.recordUnitPending = 1;
    state.invalidateContinuation = state.delKeyEnabled = state.forcedRangeMode = state.noUndo = 0;
    state.commandType.Clear();
    state.outOfDocumentAllowed = state.keisenLineEnabled = state.rangeStartPointFlag = state.savedModal = 0;
    state.rangeMessages[0].clear();
    state.rangeMessages[1].clear();
    state.parbFunctionMode = state.rangeUnit = 0;
}

void SetParbFunctionModeProcedure(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    g_selectionState.parbFunctionMode = LongArgumentAt(args, 0);
}
void GetParbFunctionModeProcedure(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    result.SetLong(g_selectionState.parbFunctionMode);
}
void SetRangeUnitProcedure(kelto::CMacroArgs& args, kelto::CMacroValue&) { g_selectionState.rangeUnit = LongArgumentAt(args, 0); }
void GetRangeUnitProcedure(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetLong(g_selectionState.rangeUnit); }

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
void SetRangeStartPointFlagProcedure(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    g_selectionState.rangeStartPointFlag = LongArgumentAt(args, 0);
}
void GetCommandTypeProcedure(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    result.Copy(g_selectionState.commandType);
}

}  // namespace klib
