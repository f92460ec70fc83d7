#pragma once
// The interactive choice of one point: a command asks for it (XVLTLPOINTQQ), the wait
// "PointStart?" (called by name, so that a macro library may replace it) runs until the user
// fixes a point, cancels or goes back, and a fixed point is checked against the command's kind
// (CHECKPOINTERROR). The answers are those of the range selection (range_selection.h); the
// notices answer the waits (range_notices.h). Also the executability checks of a marked range
// and of the edit at the cursor, and the accessors of the point selection's state.

#include <cstdint>
#include <string>
#include <string_view>

#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

// The guidance that shows none.
inline constexpr std::u16string_view kNoPointGuidance = u"#.";
inline constexpr const char16_t* kDefaultPointGuidance = u"実行位置を指定してください　　　　(Escｷｰ：ｷｬﾝｾﾙ)";

// The arguments of a point query after their defaults.
struct PointQuery {
    std::u16string guidance = kDefaultPointGuidance;
    // 1: wait for the user; 2: take the cursor's place at once; else as the user's setting.
    int32_t executePointMode = 0;
    int32_t backspaceEnabled = 0;
    const kelto::CMacroValue* commandType = nullptr;  // null: the number 0
    std::u16string disableStageName;
    int32_t recordPointing = 1;
};

// The query: the library's function mode 5 and the document's point mode while it waits. 0
// cancelled (the last query result becomes 1), 1 or 2 fixed, 100 Backspace, or the code of an
// error that the check did not show.
int32_t WaitForPoint(const PointQuery& query);
// One wait for the point.
int32_t PointStart();
// The edit's test of the command kind at the point: 0, 200 (choose again) or 201 (cancelled).
int32_t CheckPointError();
// The test of marked range `index` (error box kind 2) and of the edit at the cursor (kind 1);
// the error code, shown when `show` is non-zero.
int32_t CheckRange(int32_t kind, int32_t index, int32_t show);
int32_t CheckEditExecutable(int32_t kind, int32_t show);
// A recording runs and the point query asked for its steps to be recorded.
bool IsRecordingForPointing();

// XVLTLPOINTQQ(guidance, execute-point mode, Backspace, command kind, disable-stage name,
// record), all optional; POINTSTART?(), CHECKPOINTERROR(), CHECKRANGE(kind, index, show).
void PointQueryProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void PointStartQProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void CheckPointErrorProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void CheckRangeProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// GETPOINTMESSAGE, GETEXECUTEPOINTFLAG and SETEXECUTEPOINTFLAG, GETBSKEYENABLED,
// ISRECORDINGFORPOINTING.
void GetPointMessageProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void GetExecutePointFlagProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void SetExecutePointFlagProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void GetBSKeyEnabledProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void IsRecordingForPointingProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
