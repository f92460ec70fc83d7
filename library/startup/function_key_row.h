#pragma once
// The function-key row of the host's status bar: its size by the key table's mode (5 or 10 keys,
// or none), showing it with the captions the key table gives each key, hiding it, and the
// function-key display setting, which makes the status bar one or two rows high.

#include <array>
#include <cstdint>
#include <string>

#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

// The keys the row shows for the current Keys.Mode: 10, 5 or 0 (also when the mode cannot be
// read; the host's error is reported).
int32_t FunctionKeyRowSize();
// The four captions of function key `key` (plain, Shift, Ctrl, Shift+Ctrl) as the key table
// holds them: a key without a caption gives a single space, a key the table lacks the empty text.
std::u16string FunctionKeyCaption(int32_t key, const char16_t* prefix);
// The four captions of function key `key` in that order, each as FunctionKeyCaption gives it.
std::array<std::u16string, 4> FunctionKeyCaptions(int32_t key);
// Shows the row of the current size (hides it for size 0), setting the key captions first when
// `refresh` is nonzero.
void ShowFunctionKey(int32_t refresh);
void HideFunctionKey();

// The function-key display setting: the status bar two rows high with the row shown, or one row
// high without it; KeltoStatus is told. The setting is false when the library is loaded.
void SetFunctionKeyDisplay(bool show);
bool IsFunctionKeyDisplayOn();
// The height of one status row, recorded when the status line is built (0 until then).
void SetStatusRowHeight(int32_t height);
// Back to the state of a library just loaded (tests).
void ResetFunctionKeyDisplay();

// SHOWFUNCTIONKEY(refresh), HIDEFUNCTIONKEY().
void ShowFunctionKeyProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void HideFunctionKeyProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
