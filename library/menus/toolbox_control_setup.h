#pragma once
// The set-up that a toolbox's special control gets when its toolbar makes it: the hint of its
// toolbox name and the macros of its element of the system project; the set-up procedures of
// plain toolbox buttons and of the format toolbar's three boxes (paragraph style, font name,
// font size). A control that is no object is left alone.

#include <string_view>

#include "common/dispatch/dispatch_part.h"
#include "common/macro_args.h"
#include "common/macro_value.h"
#include "platform/com/unknown.h"

namespace klib {

// The control's `HintText`: `GetToolHint`(toolbox name) of "KeltoStatus".
void PutToolHint(kelto::CDispatchPart& control, std::u16string_view toolboxName);

// The control's hint, then its `Macros` read from the element. A control (a reference followed)
// that is no object is left alone: null comes back and nothing is asked.
plat::ComPtr<kelto::CDispatchPart> SetUpToolboxControl(const kelto::CMacroValue& toolboxName,
                                                       const kelto::CMacroValue& control, const char16_t* element);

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
