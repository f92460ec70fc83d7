#pragma once
// The drawing toolbox's drop-down lists of line kinds, line sizes and arrow kinds: their set-up
// when the toolbar makes them, whether one may open, and the entry it was closed on handed to
// the drawing command library.

#include "common/dispatch/dispatch_part.h"
#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

// Whether the list may open. With Alt held or while the toolbox is customised it may not,
// and nothing else happens. A greyed list opens after a beep. Otherwise the drawing library
// is loaded and outside the figure mode its "ChangeBoxToLine" runs; when that allows it and
// drawing may start, "BoxRangeCountCheck" decides: the list opens when it answers false.
bool DrawingListMayOpen(kelto::CDispatchPart& list);

// ADDTOOLBOXMACROSDRAW1, ADDTOOLBOXMACROSDRAW2, ADDTOOLBOXMACROSDRAW3(toolbox name, list): the
// line-kind, line-size and arrow-kind lists' hint and macros.
void AddLineKindListMacrosProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void AddLineSizeListMacrosProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void AddArrowListMacrosProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// TBX_DOLINEKINDCLOSELIST, TBX_DOLINESIZECLOSELIST, TBX_DOARWCLOSELIST(index, flag): unless
// another close-list is under way, the drawing library's "SetLineStyleInfo", "SetLineSizeInfo"
// or "SetArrowInfo"(index, flag). The close-list guard is clear afterwards in every case.
void LineKindCloseListProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void LineSizeCloseListProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void ArrowCloseListProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// TBX_ONREQEXEDDLST(list) -> bool: DrawingListMayOpen; False, with nothing asked, for a list
// that is no object.
void DrawingListOpenRequestProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
