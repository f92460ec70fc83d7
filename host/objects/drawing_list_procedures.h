#pragma once
// The drawing command library's procedures behind the drawing toolbox's three drop-down lists
// (line kinds, line sizes, arrow kinds): whether a list may go on to the figures, and the entry
// a list was closed on put into the figures.
//
// The entries count from 1; 0 is a list closed without an entry and changes nothing. An entry
// goes to the selected figures when figures are selected, else to the held drawing object's own
// attributes, which the next figures take (as SETLINESIZE does). Without a held drawing object,
// or for an entry the list does not have, the call is refused (invalid-call) before any change.
// The flag (the entry chosen by the keyboard) asks nothing of this host.
//
// Line kinds: entry n is the line style n (1 solid, 2 dashed, 3 dotted, 4 dash-dot, 5
// dash-dot-dot). Line sizes: the four fixed weights 0.0, 0.2, 0.4 and 0.8 mm, through SETLINESIZE.
// Arrow kinds: 1 no head, 2 a head at the end, 3 at the start, 4 at both ends (HeadStyle and
// ArrowSide; the head's length and angles are kept).

#include "common/macro_args.h"
#include "common/macro_value.h"

namespace khost {

// SetLineStyleInfo(index, flag), SetLineSizeInfo(index, flag), SetArrowInfo(index, flag).
void SetLineStyleInfo(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void SetLineSizeInfo(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void SetArrowInfo(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// ChangeBoxToLine() -> bool, outside the figure mode: true when the active window holds a
// document whose figures the lists can act on (the figure mode is then started by the caller's
// start check); false without one.
void ChangeBoxToLine(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// BoxRangeCountCheck() -> bool, after the start check: true (the list stays shut) when no
// drawing object is held, so an entry would have nothing to go to.
void BoxRangeCountCheck(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace khost
