#pragma once
// The toolbox's combos with fixed lists: the 62 standard character sizes of the size boxes, the
// line-size and arrow combos, and the shown choice of the line-size, arrow and line-style
// controls and of the simple drawing's cascade buttons, kept in step with the saved values of
// the simple-drawing dialog through the control table once start-up is complete.

#include <cstdint>
#include <span>

#include "common/dispatch/dispatch_part.h"
#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

inline constexpr int32_t kLineStyleControlId = 427;
inline constexpr int32_t kLineSizeControlId = 428;
inline constexpr int32_t kArrowControlId = 429;

// The 62 standard character sizes as texts, in one unit: 0 millimetres, 1 inches, 2 points; an
// empty list for any other unit.
std::span<const char16_t* const> CharSizeTexts(int32_t unit);
// The same list as an array from index 1; an empty value for any other unit.
void GetCharSizeList(int32_t unit, kelto::CMacroValue& list);
// A size box gets "標準" and then each point size.
void FillCharSizeCombo(kelto::CDispatchPart& control);

// The line-size, arrow and line-style controls show the simple-drawing dialog's saved values.
void SyncSimpleDrawingControls();
// The four cascade buttons of the simple drawing show the shapes last chosen, then
// SyncSimpleDrawingControls.
void GetCascadeData();

// The controls of the slot of that id show the value: the line-style control as its LineStyle,
// the others as their focus index. Nothing before start-up is complete or for an id without a
// slot.
void ChangeControlListCaption(int32_t commandId, int16_t value);

// Named procedures: SETTBOXCOMBO_DRAWLINESIZE(control) and SETTBOXCOMBO_DRAWSETARROW(control)
// fill the combo with its fixed list (the arrow combo is then refreshed);
// DIZEZ_TBXCHANGECTRLTABLE_LISTCAPTION(list id, value) -> true: list 548 is the arrow-side list,
// control 796, and any other list changes nothing; CHANGETBXCTRLTABLE_LINESIZE,
// CHANGETBXCTRLTABLE_ARROW and CHANGETBXCTRLTABLE_LINESTYLE(index) for their controls.
void SetLineSizeCombo(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void SetArrowCombo(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void ChangeListCaptionProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void ChangeLineSizeControls(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void ChangeArrowControls(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void ChangeLineStyleControls(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// GETCASCADEDATA().
void GetCascadeDataProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
