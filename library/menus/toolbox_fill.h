#pragma once
// Filling the toolbox's boxes with their lists through the control table: the font names, the
// character sizes and the paragraph styles by command id, everything the toolbox shows after its
// start (SETTBXCTRLTABLEDATA), and the address box's list when it opens.

#include <cstdint>

#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

// Every box bound to the id gets its list: 221 the font names, 222 the character sizes, 209 the
// paragraph styles; other ids nothing.
void FillControlsById(int32_t commandId);

// SETTBXCTRLTABLEDATA(): the font-name, size and paragraph-style boxes filled, the cascade
// buttons and drawing combos, the screen buttons, the address box and hyperlink buttons, and
// the boxes that follow the input style brought in line.
void SetTbxCtrlTableDataProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// TBXPREOPEN_INPUTURL(box?): the box the toolbox opens may be given; every address box lists the
// addresses of the hyperlink library's input history, in reverse of the history's order.
void TbxPreOpenInputUrlProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
