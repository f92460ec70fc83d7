#pragma once
// The status bar's texts that the commands show while they run: the guidance of the running
// command ("ComHistory"), the wait message ("Guidance2"), the range and point guidance
// ("Guidance"), the named mode slots ("RANGE" ...) and the Delete key's text ("RIGHT"). The host's
// StatusBar shows a text in a named slot (ShowSlot) or hides it (HideSlot).
// Guidance and mode texts are not shown while a macro runs ("KELTO_IsMacroExecute" above 0); wait
// messages are. While a window is being left in a pointing mode (the deactivation hold) no slot is
// shown or hidden, so that leaving the mode keeps the status bar of the window being left.

#include <cstdint>
#include <string_view>

#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

void ShowStatusBarSlot(std::u16string_view slot, std::u16string_view text);
void HideStatusBarSlot(std::u16string_view slot);

void DisplayComHistory(std::u16string_view commandName);
void HideComHistory();
// Hides the command history whether or not a macro runs, and pops the help id.
void HideComHistoryEx();
// 1 "しばらくお待ちください", 2 "[ESC]で中止します", 5000 "文書を解析中です...",
// 5001 "自動バックアップ中です"; another type hides the wait message.
void DisplayWaitGuidance(int32_t type);
void HideWaitGuidance();
void DisplayGuidance(std::u16string_view text);
// The document's insert mode in "InputMode" ("挿入", "上書", "入力禁止"; the school texts in the
// school editions; empty for another mode) and the overwrite buttons (command 35) pressed in
// overwrite mode.
void DisplayModeInputMode();
void HideModeInputMode();
void HideGuidance();

// DISPLAYCOMHISTORY(name), HIDECOMHISTORY(), HIDECOMHISTORYEX(), DISPLAYWAITGUIDANCE(type),
// HIDEWAITGUIDANCE(), DISPLAYGUIDANCE(text), HIDEGUIDANCE(), XVLTLDISPLAYMODE(slot, text),
// HIDEMODE(slot), DISPLAYMODE_INPUTMODE(), HIDEMODE_INPUTMODE(), DISPLAYMODE_RIGHT(text), HIDEMODE_RIGHT(), HIDEINFORMATION_STBAR(),
// DISPLAYINFORMATION_STBAR(font, size, style): the character information is shown only while
// the window's memo asks for it, which this build does not show (not implemented then).
void DisplayComHistoryProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void HideComHistoryProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void HideComHistoryExProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void DisplayWaitGuidanceProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void HideWaitGuidanceProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void DisplayGuidanceProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void HideGuidanceProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void DisplayModeProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void HideModeProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void DisplayModeInputModeProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void HideModeInputModeProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void DisplayModeRightProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void HideModeRightProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void HideInformationStatusBarProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void DisplayInformationStatusBarProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// GETDISPLAYCHARINFORMATION(): the window's memo's DisplayCharInformation; false without one.
void GetDisplayCharInformationProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
