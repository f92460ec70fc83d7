#pragma once
// The toolbox's drawing combos: the fixed lists of the line-size and arrow combos, and the shown
// choice of the line-size, arrow and line-style controls of every toolbar, kept in step through
// the control table once start-up is complete.

#include <cstdint>

#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

inline constexpr int32_t kLineStyleControlId = 427;
inline constexpr int32_t kLineSizeControlId = 428;
inline constexpr int32_t kArrowControlId = 429;

// The controls of the slot of that id show the value: the line-style control as its LineStyle,
// the others as their focus index. Nothing before start-up is complete or for an id without a
// slot.
void ChangeControlListCaption(int32_t commandId, int16_t value);

// Named procedures: SETTBOXCOMBO_DRAWLINESIZE(control) and SETTBOXCOMBO_DRAWSETARROW(control)
// fill the combo with its fixed list (the arrow combo is then refreshed);
// DIZEZ_TBXCHANGECTRLTABLE_LISTCAPTION(command id, value); CHANGETBXCTRLTABLE_LINESIZE,
// CHANGETBXCTRLTABLE_ARROW and CHANGETBXCTRLTABLE_LINESTYLE(index) for their controls.
void SetLineSizeCombo(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void SetArrowCombo(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void ChangeListCaptionProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void ChangeLineSizeControls(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void ChangeArrowControls(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void ChangeLineStyleControls(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
