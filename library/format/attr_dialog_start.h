#pragma once
// The start values of the character and paragraph attribute dialogs, keyed arrays in which every
// attribute stands unchanged, and the refusal of a style command on a first range of unit 5
// that the document control will not take.

#include <cstdint>

#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

void InitDlgCharAttr(kelto::CMacroValue& result);
void InitDlgParaAttr(kelto::CMacroValue& result);
// Kind 1 character style, 2 paragraph style, 0 or 3 neither: true when the ranges' first range
// has unit 5 and refuses the kind's command (its message shown, none for kinds 0 and 3).
bool ExistEmptyRange(int32_t kind);

void InitDlgCharAttrProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void InitDlgParaAttrProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// EXIST_ENPTYRANGEQ(kind?), also reached as "Exist_ENPTYRANGE?".
void ExistEmptyRangeProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
