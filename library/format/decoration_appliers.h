#pragma once
// The decoration appliers: the last step of the decoration commands. Each takes the dialog-data
// array of a decoration's dialog (element 1 its dialog-data name, element 2 the dialog's values
// from 1), walks the selected ranges of the host's "Ranges" in order and sets or cancels its
// attribute on each range's character style. Whether it sets or cancels is the cancel flag's
// alone, never the text's present attributes, so running one twice gives what running it once
// does. When a macro is being recorded the command is recorded once, also over no range.
// The wait message shows while the ranges are walked. Errors of the host or the control pass to
// the caller, with the wait message hidden; ranges already changed keep their change. A
// dialog-data name that the line or colour applier does not know is an invalid call that
// changes nothing.

#include "common/macro_value.h"

namespace klib {

// Bold and italic: the value 3 is the cancel flag; the style's `Bold` (`Italic`) becomes its
// negation. Recorded as 792 (823) with element 2 = 1 or 0.
void ApplyBoldAttribute(const kelto::CMacroValue& data);
void ApplyItalicAttribute(const kelto::CMacroValue& data);
// Upper line, underline, strike-through, border, pattern and rotation, told apart by the
// dialog-data name: value 1 the kind, 2 the colour (empty: unchanged), 3 the decoration mode,
// 4 the cancel flag. A cancel puts the attribute's property with mode 2 (rotation also its
// colour).
void ApplyLineAttribute(const kelto::CMacroValue& data);
// Open face, reverse, shadow, colour and aside dots, told apart by the name: value 1 the colour
// or dot kind (empty: unchanged), 3 the decoration mode, 4 the cancel flag.
void ApplyColorAttribute(const kelto::CMacroValue& data);

}  // namespace klib
