#pragma once
// The toolbox controls kept in step with the document through the control table: button states,
// the text of a box and the icon and hint of a cascade button. Each does nothing before start-up
// is complete or for a command id without controls.

#include <cstdint>
#include <string_view>

#include "common/dispatch/dispatch_part.h"
#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

inline constexpr int32_t kUrlBoxControlId = 689;
inline constexpr int32_t kCharSizeBoxControlId = 222;

// The controls of the id get `Value` 1 or 0; a given control then gets `Value` 0.
void ChangeTBXCtrlTable_BmpBtn(int32_t commandId, bool value, kelto::CDispatchPart* control);
// The controls of the id show the text, the caret at its start.
void SetToolboxControlText(int32_t commandId, std::u16string_view text);
// The controls of the id take the command's icon (unless it is a cascade mark) and its hint.
void ChangeCascadeButton(int32_t commandId, std::u16string_view commandName);

// Named procedures: CHANGETBXCTRLTABLE_BMPBTN(command id, value, control?),
// CHANGETBXCTRLTABLE_INPUTURL(text), CHANGECASCADEBUTTON(command id, command name).
void ChangeBmpBtnProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void ChangeInputUrlProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void ChangeCascadeButtonProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// SETCHARSIZEBOXTEXT(text): the character-size boxes show the text.
void SetCharSizeBoxTextProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
