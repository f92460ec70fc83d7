#pragma once
// The toolbox's font-name boxes: each lists "標準", the Japanese fonts and the Latin fonts, and
// its font career (the faces used last) is carried over, or taken from the edition's font
// history in the registry when the career is empty. The boxes are filled once after each
// toolbox start, when a list is first opened.

#include "common/dispatch/dispatch_part.h"
#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

// Fills one font-name box and brings its career back. A history that cannot be read ends the
// fill after the font lists.
void FillFontNameCombo(kelto::CDispatchPart& control);

// SETTBXCTRLTABLE_FONTNAME(): every font-name box of the control table is filled.
void SetTbxCtrlTableFontNameProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// TBX_DOFONTPREOPEN(control): the font-name boxes are filled unless they were since the last
// toolbox start.
void TbxDoFontPreOpenProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
