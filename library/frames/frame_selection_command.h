#pragma once
// The frame commands that work on selected frames, run through one procedure: the frames already
// selected are checked, the user selects frames with the mouse when needed, the command runs on
// the selection and is recorded while a macro is recorded. While it waits the library's function
// mode is 6 (frame selection). Commands (the first argument; 69 is 29 with the photo dialog):
// 1-9 link, split link, release link (4-6 for layout boxes, 7-9 for merge boxes); 10-15 the
// order; 16-18 cut, copy, delete; 19 and 32 the layout-box dialog ("挿入02" then
// EXECUTECHANGELAYOUTBOX with its values); 20-22 and 30 "Styl変更"; 23 and 31 "枠飾り"; 24 the
// merge-box dialog ("挿入05" then EXECUTECHANGEMERGEBOX); 25-28 move, duplicate, resize and zoom
// trackers; 29 the picture dialog; 33 every selected frame's content into the album, then the
// album dialog; 34-37 the embedded controls' change procedures; 38 nothing; 39 the object's verb.
// Kinds (the second argument): 0 any frame, 1 layout box, 2 merge box, 3 embedded object.
//
// SELECTFRAMEQ(command, kind, guidance?) -> 1 done, 0 cancelled or refused.
// ONSELECTFRAMEPOINT(status): answers the selection wait with 1 or 2, any other status with 0.
// ONFRAMERECTSTATUSCHANGED(status): answers the tracker wait with 0 or 1; another status, while
//   a macro is recorded, drops what the command recorded since its mark and records the
//   command's own statement.
// GETFRAMECOPYCOUNT() / SETFRAMECOPYCOUNT(count): the duplicating count (1 as loaded).
// GETLAYDOCCOPY() / SETLAYDOCCOPY(flag): whether a layout box's text is duplicated with it (true
//   as loaded).

#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

void SelectFrameQProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void OnSelectFramePointProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void OnFrameRectStatusChangedProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void GetFrameCopyCountProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void SetFrameCopyCountProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void GetLayDocCopyProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void SetLayDocCopyProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
