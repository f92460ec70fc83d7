#pragma once
// The toolbox's macro buttons: the W buttons (split buttons whose icon part toggles a character
// decoration and whose button part runs the decoration's command) and the hyperlink back and
// forward buttons: their set-up, whether a press may run, and what each part runs.

#include <cstdint>

#include "common/dispatch/dispatch_part.h"
#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

// W-button ids 588 to 598 stand for the decorations whose commands are 241 to 251; any other id
// is itself.
int32_t MapWButtonCommandID(int32_t id);

// A press of the W button's part: part 1 the decoration itself, part 2 its base command; any
// other part is refused. A refusal beeps.
bool WButtonRefused(kelto::CDispatchPart& button, int32_t part);
// The hyperlink buttons: refused while greyed; the first also for the icons "BAL" and "BAJ", the
// second unless the current window's document is the current place of a history of at least two
// places. Each puts the answer into `CancelPush` and beeps on a refusal.
bool HyperlinkButton1Refused(kelto::CDispatchPart& button);
bool HyperlinkButton2Refused(kelto::CDispatchPart& button);

// The W button's command id (KeltoStatus.GetCommandID of its Name); the icon part toggles the
// decoration of that id (library/format's RunWButtonCharStyle).
int32_t WButtonCommandId(kelto::CDispatchPart& button);
// The W button's part: the base command run by name.
void RunWButtonCommand(kelto::CDispatchPart& button);

// ADDTOOLBOXMACROSWBUTTON, ADDTOOLBOXMACROSHLINKBTN1, ADDTOOLBOXMACROSHLINKBTN2 (toolbox name,
// button): the button's hint and macros. A button that is no object is left alone.
void AddWButtonMacrosProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void AddHyperlinkButton1MacrosProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void AddHyperlinkButton2MacrosProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// TBX_ONREQEXEWBTN(button, part), TBX_ONREQEXEHLINKBTN1(button), TBX_ONREQEXEHLINKBTN2(button)
// -> bool refused; a button that is no object is not refused and nothing happens.
void TbxOnReqExeWButtonProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void TbxOnReqExeHyperlinkButton1Procedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void TbxOnReqExeHyperlinkButton2Procedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
