#pragma once
// The search dialogs and their controls as the search procedures reach them: the default
// member of "Dialogs" with the dialog's name, then "Controls" with the control's name. A dialog
// that is not open (the lookup raises) or a missing control gives null, and the caller does
// nothing with it.

#include <cstdint>
#include <string>
#include <string_view>

#include "common/dispatch/dispatch_part.h"
#include "common/macro_args.h"
#include "platform/com/unknown.h"

namespace klib {

using SearchDispatch = plat::ComPtr<kelto::CDispatchPart>;

SearchDispatch OpenSearchDialog(std::u16string_view dialogName);
SearchDispatch ControlOfDialog(kelto::CDispatchPart& dialog, std::u16string_view controlName);
SearchDispatch ControlOfOpenDialog(std::u16string_view dialogName, std::u16string_view controlName);

// Argument k of a procedure's frame (a reference followed) as a text; empty past the last one.
std::u16string TextArgumentAt(kelto::CMacroArgs& args, uint32_t k);

// A text control's caret offset (the second value "GetCaretPosition" gives back) and the caret
// put with "SetCaretPosition"(0, offset).
int32_t CaretOffsetOf(kelto::CDispatchPart& control);
void PutCaret(kelto::CDispatchPart& control, int32_t offset);
// "GetUnicodeText" and "SetUnicodeText" of a text control.
std::u16string UnicodeTextOf(kelto::CDispatchPart& control);
void PutUnicodeText(kelto::CDispatchPart& control, std::u16string_view text);

}  // namespace klib
