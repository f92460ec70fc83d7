#pragma once
// The state of the interactive selections: what the running range or point selection was asked
// for (its units, flags, guidance and command kind), how far it has got, the library's own
// function mode and range unit, which tell the notice procedures which wait is running, the
// rectangle-width commands' state and a few words other command families keep here. One
// instance for the library; the selection procedures write it, the accessor procedures read it.

#include <cstdint>
#include <string>
#include <vector>

#include "common/dispatch/dispatch_part.h"
#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

// The library's command function modes that the notices tell apart.
namespace parb_mode {
inline constexpr int32_t kNormal = 1;
inline constexpr int32_t kRangeSelection = 4;
inline constexpr int32_t kPointSelection = 5;
inline constexpr int32_t kFrameSelection = 6;
inline constexpr int32_t kRectSelection = 13;
// A point wait of another command family: its notices are passed on unchanged.
inline constexpr int32_t kForeignPointWait = 402;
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
    // A point selection: its guidance ("#." shows none), whether "PointStart?" waits, whether
    // Backspace ends the wait, whether its steps are recorded, and the cursor type it found.
    std::u16string pointMessage;
    int32_t executePointFlag = 0;
    int32_t bsKeyEnabled = 0;
    int32_t recordingForPointing = 0;
    int32_t savedCursorType = 0;
    // Words the commands of other families set and read.
    int32_t commandStatus = 0;
    int32_t currentRangeNumber = 0;
    int32_t modalFlag = 0;
    // A rectangle-width command: its width manager, kind (1 even spacing, 2 variable space,
    // 3 field), reported width, whether the user confirmed on screen, whether its dialog was
    // reached through the shortcut, the last width given (kind 0: none) and the standard width.
    plat::ComPtr<kelto::CDispatchPart> rectObject;
    int32_t rectCommand = 0;
    int32_t rectWidth = 0;
    int32_t rectUI = 0;
    int32_t shortcutSelected = 0;
    int32_t rectInfoKind = 0;
    double rectInfoWidth = 0.0;
    double stdRectSize = 0.0;
};

RangeSelectionState& SelectionState();
// The command kind handed to the control's executability tests: a copy of the value given, the
// number 0 when none is. It is tested when it is an array or a number above 0.
void SetCommandType(const kelto::CMacroValue* type);
bool IsCommandTypeTested();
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
// GETCOMMANDSTATUS and SETCOMMANDSTATUS, GETCURRENTRANGENUMBER, XVLGETMODALFLAG and
// XVLSETMODALFLAG: words the commands of other families keep here.
void GetCommandStatusProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void SetCommandStatusProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void GetCurrentRangeNumberProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void GetModalFlagProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void SetModalFlagProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
