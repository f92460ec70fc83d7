#pragma once
// The notices through which the host's event handlers pass the user's answer to a running range
// selection: each puts its answer into WorkPlace.Revolve, which ends the wait, and does nothing
// outside range selection (the library's function mode 4).
// Range status: 0 and 7 cancel (0); 1, 2, 6, 8 and 51 fix the point (1); 3 fixes the end with
// another range to follow (2); 4 is Backspace (100, not while recording); 5 is the Delete key
// (101 when it ends ranges and the start is fixed); 20 records the position function while a
// recording runs (not built: no recording runs in this build).

#include <cstdint>
#include <optional>

#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

// The answer a range status gives, or none.
std::optional<int32_t> RangeStatusAnswer(int32_t status);
void NoticeRangeStatusChanged(int32_t status);

// NOTICERANGESTATUSCHANGED(status), FUNCTIONPRESSFORRANGE(code), the F7, F8 and F10 presses
// (307, 308, 310).
void NoticeRangeStatusChangedProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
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
