#pragma once
// The notices through which the host's event handlers pass the user's answer to a running
// selection: each puts its answer into WorkPlace.Revolve, which ends the wait, and does nothing
// outside its selection (the library's function mode: 4 ranges, 5 a point, 13 a rectangle).
// Range status: 0 and 7 cancel (0); 1, 2, 6, 8 and 51 fix the point (1); 3 fixes the end with
// another range to follow (2); 4 is Backspace (100, not while recording); 5 is the Delete key
// (101 when it ends ranges and the start is fixed); 20 records the position function.
// Point status: 0 cancels, 1 and 2 fix the point (1, 2), 3 is Backspace (100, not while the
// pointing is recorded), 20 records the position function; a point wait of another command
// family (mode 402) takes the status as it comes. Rectangle status: 0 cancels, 1 confirms the
// rectangle on screen (the rectangle state's RectUI becomes 1).

#include <cstdint>
#include <optional>

#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

// The answer a range status gives, or none.
std::optional<int32_t> RangeStatusAnswer(int32_t status);
void NoticeRangeStatusChanged(int32_t status);
std::optional<int32_t> PointStatusAnswer(int32_t status);
void NoticePointStatusChanged(int32_t status);
void NoticeRectStatusChanged(int32_t status);
// While a recording runs, records the position function of the current command: the mark that
// deletes back to the mark, then the command's macro function when the host names one.
void RecordPositionFunction();

// NOTICERANGESTATUSCHANGED(status), NOTICEPOINTSTATUSCHANGED(status),
// NOTICERECTSTATUSCHANGED(status), POS_RECORDFUNC(), FUNCTIONPRESSFORRANGE(code), the F7, F8
// and F10 presses (307, 308, 310).
void NoticeRangeStatusChangedProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void NoticePointStatusChangedProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void NoticeRectStatusChangedProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void RecordPositionFunctionProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void FunctionPressForRangeProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

void FunctionPressForRange(int32_t code);
template <int32_t Code>
void FunctionKeyPressForRangeProcedure(kelto::CMacroArgs&, kelto::CMacroValue&) {
    FunctionPressForRange(Code);
}
inline constexpr auto& FunctionF7PressForRangeProcedure = FunctionKeyPressForRangeProcedure<307>;
inline constexpr auto& FunctionF8PressForRangeProcedure = FunctionKeyPressForRangeProcedure<308>;
inline constexpr auto& FunctionF10PressForRangeProcedure = FunctionKeyPressForRangeProcedure<310>;

}  // namespace klib
