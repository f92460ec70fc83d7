#pragma once
// The status bar's texts that the commands show while they run: the guidance of the running
// command ("ComHistory"), the wait message ("Guidance2"), the guidance line ("Guidance") and the
// insert mode ("InputMode"), all written through the slot writer (status_slots.h).
// The guidance line and the insert mode pass the display test; the command history is quiet
// while a macro runs; wait messages show always. The last guidance shown is kept as the current
// guidance text, for the toolbox's hints to restore.

#include <cstdint>
#include <string_view>

#include "common/macro_args.h"
#include "common/macro_value.h"
#include "library/commands/status_slots.h"

namespace klib {

void DisplayComHistory(std::u16string_view commandName);
void HideComHistory();
// Hides the command history whether or not a macro runs, and pops the help id.
void HideComHistoryEx();
// 1 "しばらくお待ちください", 2 "[ESC]で中止します", 5000 "文書を解析中です...",
// 5001 "自動バックアップ中です"; another type hides the wait message. The guidance line is
// hidden meanwhile and, outside function mode 16, the insert mode, whose visibility
// HideWaitGuidance gives back.
void DisplayWaitGuidance(int32_t type);
void HideWaitGuidance();
// Without a refresh while the guidance refresh hold is non-zero.
void DisplayGuidance(std::u16string_view text);
// Hides the guidance line and empties the current guidance text (also under the deactivation
// hold, which keeps the slot).
void HideGuidance();
// The text in "Guidance" without the display test, a refresh or a change of the current text.
void ShowGuidanceText(std::u16string_view text);
void SetGuidanceRefreshHold(int32_t hold);
// The document's insert mode in "InputMode" ("挿入", "上書", "入力禁止"; the school texts in the
// school editions; empty for another mode) and the overwrite buttons (command 35) pressed in
// overwrite mode.
void DisplayModeInputMode();
void HideModeInputMode();
// Back to the values as loaded; the library object does it when it goes.
void ClearStatusGuidanceState();

// DISPLAYCOMHISTORY(name), HIDECOMHISTORY(), HIDECOMHISTORYEX(), DISPLAYWAITGUIDANCE(type),
// HIDEWAITGUIDANCE(), DISPLAYGUIDANCE(text), HIDEGUIDANCE(), DISPLAYMODE_INPUTMODE(),
// HIDEMODE_INPUTMODE(), HIDEINFORMATION_STBAR() (the menu help and the character information
// emptied and hidden).
void DisplayComHistoryProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void HideComHistoryProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void HideComHistoryExProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void DisplayWaitGuidanceProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void HideWaitGuidanceProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void DisplayGuidanceProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void HideGuidanceProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void DisplayModeInputModeProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void HideModeInputModeProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void HideInformationStatusBarProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
