#pragma once
// The set-up procedures of plain toolbox buttons and of the format toolbar's three boxes
// (paragraph style, font name, font size), run when the host makes the control: the hint the
// command-status object keeps for the toolbox name, and the macros of the control's element of
// the system project. A control that is no object is left alone.

#include <string_view>

#include "common/dispatch/dispatch_part.h"
#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

// The control's `HintText`: `GetToolHint`(toolbox name) of "KeltoStatus".
void PutToolHint(kelto::CDispatchPart& control, std::u16string_view toolboxName);

// ADDTOOLBOXMACROS(toolbox name, control): only the hint.
void AddToolboxMacrosProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// TBX_ADDTBXSTDMAC(control): the macros of "Tbstd".
void TbxAddTbxStdMacProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// ADDTOOLBOXMACROSCOMBO1, 2, 3(toolbox name, control): the hint and the macros of "Combo1",
// "Combo2" or "Combo3"; the font-name box (2) also gets the shared font career as `CareerTable`.
void AddParaStyleComboMacrosProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void AddFontNameComboMacrosProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void AddFontSizeComboMacrosProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
