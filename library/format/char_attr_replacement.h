#pragma once
// The character attribute dialog's data turned back into the attributes that SetCharAttribute
// takes, element by element: a choice that stands for "unchanged" becomes an empty element, any
// other the attribute code. Line kinds: choice 1 unchanged, 17 none (0), c another kind c - 1;
// patterns: 1 unchanged, 2 to 8 the codes 101 to 107, 19 none, c another (c - 8) x 10; emphasis
// dots: 1 unchanged, 4 none, c another c - 1; check boxes: 2 unchanged.
// A missing dialog element raises the runtime's missing-element error; the elements written
// before it stay in the result.

#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

void ReplaceCharAttr(const kelto::CMacroValue& dialog, kelto::CMacroValue& result);
// __REPLACECHARATTR(dialog data).
void ReplaceCharAttrProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
