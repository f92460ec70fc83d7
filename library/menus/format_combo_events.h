#pragma once
// What the format toolbar's boxes do when their list closes on a choice or a key is pressed in
// them: the paragraph-style box, the font-name box (whose pick also moves the font to the top of
// the font career) and the size box pick the text and hand it to the format commands, which
// apply it ("ApplyStyleFromCombo", "ApplyToolboxFontName", "ApplyToolboxFontSize", reached by
// name); Escape has the box show the current setting again ("RestoreToolboxComboDisplay").
// A format command the library does not have yet raises the not-implemented error.
//
// The close-list procedures share the toolbox's close-list guard: a call that finds it set only
// clears it; otherwise the guard is set while the call works and cleared on every way out.
// A box argument that is no object picks nothing from the box.

#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

// TBX_DOPARASTYLCLOSELIST(index, flag, combo), TBX_DOFONTSIZECLOSELIST(index, flag, combo):
// for index > 0 the `Caption` of the box's `Cells`(index) is applied with the flag.
void TbxDoParaStylCloseListProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void TbxDoFontSizeCloseListProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// TBX_DOFONTNAMECLOSELIST(index, text, flag, combo): with flag True the focused font moves to
// the top of the box's career first and the focused index replaces index; then, for index > 0,
// "標準" (index 1) or the text is applied.
void TbxDoFontNameCloseListProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// TBX_TBOXCOMBOKEYPRESS1, 2, 3(key, combo): Enter (13) applies the box's text, Escape (27)
// restores the box's display (paragraph style 3, font name 1, size 2); other keys do nothing.
void TbxParaStyleComboKeyPressProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void TbxFontNameComboKeyPressProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void TbxFontSizeComboKeyPressProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
