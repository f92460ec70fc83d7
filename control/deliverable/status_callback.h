#pragma once
// The status callback that the host calls to ask a control for its state, exported as "QWERTY"
// and "_StatusCallback@16": (control, code, input address, output address). The control word is
// what the host received in the open block of its session; it is looked for among the live
// controls and never followed otherwise.

#include <cstdint>
#include <span>

#include "platform/modules/module_table.h"

namespace vlk {

// 1 for a code the control answers (the answer written through output, or the input taken),
// 0 for any other code, for a control word that names no live control and for a missing input
// or output that the code needs.
//   1  i32: whether the clipboard can be pasted (0: no edit object or an empty clipboard)
//   2  i32: 1 when an item of the container document is in the class library's item state 1
//      (blank items aside), else 0
//   3  input UTF-16 text: nothing written when no embedded object is at the caret
//   4  the caret is placed again and shown
//   10 input u32 capacity (set to the length copied), output UTF-16 buffer: the user type name
//      of the embedded object at the caret when shorter than the capacity, else empty
//   11 i32: the embedded object at the caret, -1 without one
//   12 input {u32 capacity, i32 index}, output UTF-16 buffer: as 10 for the object's texts
//   13 i32: the value of a kind-2 object at the caret, -1 without one
//   20 i32: the function mode
//   21, 24 i32: ruled-line cursor values in function mode 2, else 0
//   22 i32: the edit setup's insert-mode word (1 overwrite)
//   25 i32: the in-place figure editor's state, 0 without one
//   40 i32: the active tile's screen type + 1; 46 its full-screen value
//   43, 44, 45, 47, 48, 63 i32 0/1: bits 4, 8, 7, 6, 14, 10 of the active tile's mark word
//   61, 64, 66, 68 i32 0/1: bits 6, 5, 2, 0 of its line word
//   80, 90 i32: the number of pages shown side by side
//   23, 26, 41, 42, 49, 50, 51, 52, 60, 67, 81, 82, 85, 95 i32: 0 (settings this control does
//      not keep); every view code answers 0 without an active tile
//   100 input i32: kept as the answer to the running inquiry
[[nodiscard]] int32_t StatusCallback(plat::ModuleWord control, int32_t code, plat::ModuleWord input,
                                     plat::ModuleWord output);

// The two exports of the callback, for the control module's entry table.
std::span<const plat::ModuleEntry> StatusCallbackEntries();

}  // namespace vlk
