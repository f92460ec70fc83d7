#pragma once
// The state of an interactive range selection: what the running selection was asked for (its
// units, flags and command kind), how far it has got, and the library's own function mode and
// range unit, which tell the notice procedures which wait is running. One instance for the
// library; the selection procedures write it, the accessor procedures read it.

#include <cstdint>
#include <string>
#include <vector>

#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

// The library's command function modes that the notices tell apart.
namespace parb_mode {
inline constexpr int32_t kNormal = 1;
inline constexpr int32_t kRangeSelection = 4;
inline constexpr int32_t kPointSelection = 5;
}  // namespace parb_mode

// Document.RangeState: no range selection, its start not fixed, its start fixed.
namespace range_state {
inline constexpr int32_t kNone = 0;
inline constexpr int32_t kStartOpen = 1;
inline constexpr int32_t kStartFixed = 2;
}  // namespace range_state

inline constexpr int32_t kBlockRangeUnit = 5;

struct RangeSelectionState {
    int32_t rangeCount = 0;
    int32_t advancedRange = 0;
    int32_t selectRangeTaken = 0;
    int32_t startRangeUnit = 0;
    std::vector<int32_t> rangeUnitList;
    int32_t recordUnitPending = 1;
    int32_t invalidateContinuation = 0;
    int32_t delKeyEnabled = 0;
    kelto::CMacroValue commandType;
    int32_t forcedRangeMode = 0;
    int32_t noUndo = 0;
    int32_t outOfDocumentAllowed = 0;
    int32_t keisenLineEnabled = 0;
    int32_t rangeStartPointFlag = 0;
    std::u16string rangeMessages[2];
    int32_t savedModal = 0;
    // The library's command function mode (1 normal editing) and the current range unit.
    int32_t parbFunctionMode = 0;
    int32_t rangeUnit = 0;
};

RangeSelectionState& SelectionState();
// Back to the values as loaded; the library object does it when it goes.
void ResetSelectionState();

// SETPARBFUNCTIONMODE(mode), GETPARBFUNCTIONMODE().
void SetParbFunctionModeProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void GetParbFunctionModeProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// SETRANGEUNIT(unit), GETRANGEUNIT().
void SetRangeUnitProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void GetRangeUnitProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// The accessors of the selection state: GETRANGECOUNT, GetAdvancedRange, GETDELKEYENABLED,
// GETINVALIDATECONTINUATION, GETFORCEDRANGEMODE, GETNOUNDO, GETOUTOFDOCUMENT,
// GETKEISENLINEENABLED, GETRANGESTARTPOINTFLAG and SETRANGESTARTPOINTFLAG, GETCOMMANDTYPE.
void GetRangeCountProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void GetAdvancedRangeProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void GetDelKeyEnabledProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void GetInvalidateContinuationProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void GetForcedRangeModeProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void GetNoUndoProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void GetOutOfDocumentProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void GetKeisenLineEnabledProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void GetRangeStartPointFlagProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void SetRangeStartPointFlagProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void GetCommandTypeProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
