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
inline constexpr int32_t kHyperlinkBackId = 684;
inline constexpr int32_t kHyperlinkForwardId = 686;
inline constexpr const char16_t* kHyperlinkForwardGrayed = u"ﾊｲﾊﾟｰﾘﾝｸ進むｸﾞﾚｲ";
inline constexpr const char16_t* kHyperlinkBackGrayed = u"ﾊｲﾊﾟｰﾘﾝｸ戻るｸﾞﾚｲ";

// The controls of the id get `Value` 1 or 0; a given control then gets `Value` 0.
void ChangeTBXCtrlTable_BmpBtn(int32_t commandId, bool value, kelto::CDispatchPart* control);
// The controls of the id show the text, the caret at its start.
void SetToolboxControlText(int32_t commandId, std::u16string_view text);
// The controls of the id take the command's icon (unless it is a cascade mark) and its hint.
void ChangeCascadeButton(int32_t commandId, std::u16string_view commandName);

// The hyperlink forward and back buttons show their grayed forms.
void GrayHyperlinkButtons();
// The 122 bitmap buttons of the toolbox (decorations, drawing, screen, zoom...) all get `Value`
// 1 or 0.
void ChangeAllBmpButtons(bool value);
// The boxes show what a new document starts with: the default Japanese font with "(標準)",
// "標準" and "10.5(標準)"; the address box is emptied and the hyperlink buttons grayed.
void ShowStandardBoxTexts();
// The character-size boxes show the text.
void SetCharSizeBoxText(std::u16string_view text);

// Named procedures: CHANGETBXCTRLTABLE_ALLBMPBTN(value), APLEND_TBXCOMBFONTNAME(),
// CHANGETBXCTRLTABLE_BMPBTN(command id, value, control?),
// CHANGETBXCTRLTABLE_INPUTURL(text), CHANGECASCADEBUTTON(command id, command name).
void ChangeAllBmpBtnProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void ShowStandardBoxTextsProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void ChangeBmpBtnProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void ChangeInputUrlProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void ChangeCascadeButtonProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
