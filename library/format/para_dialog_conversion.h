#pragma once
// The paragraph attribute dialog's data ("属性02") turned into the arguments of SetParaAttribute:
// a one-based array whose elements 1-24 are the 24 arguments in parameter order and element 25
// the paragraph's character size. Every element from 1 to 25 is there; one the dialog leaves
// unchanged is empty. Codes: alignment, line end and base position choice 1 unchanged, c the
// code c - 2; content line 1 unchanged, 8 none (0), c the code c - 1; chained and comment line 2
// unchanged, else the value as an integer; line-spacing type 1-6 the codes 5-0, 7 an amount (unit
// 4 relative, else absolute), any other type the code 6. Amounts go to the relative arguments
// under unit 4 and to the absolute ones otherwise; the tab list is taken as it is when it is an
// array, else left empty.
// A missing dialog element raises the runtime's missing-element error.

#include "common/macro_value.h"

namespace klib {

void ReplaceParaAttrList(const kelto::CMacroValue& dialog, kelto::CMacroValue& result);

}  // namespace klib
